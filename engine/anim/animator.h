#pragma once
// The animation controller of an object: named clips, triggers that pick clips ("Show" -> "PopupIn"),
// a default clip that plays whenever the object becomes active, and clip events (animation_events.h).
// Advances in Update, on scaled or unscaled time.
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"

namespace eng {

struct AnimatorTrigger {
    std::string trigger;
    std::string clip;
    template <class V>
    void Fields(V& v) {
        v("trigger", trigger);
        v("clip", clip);
    }
};

class Animator : public ComponentT<Animator> {
    SF_COMPONENT(Animator)
  public:
    std::vector<AnimationClip> clips;
    /// Plays from its start each time the object becomes active; empty = none.
    std::string defaultClip;
    std::vector<AnimatorTrigger> triggers;
    /// true: runs while the game is paused (time scale 0).
    bool unscaledTime = false;
    /// Playback speed, >= 0.
    float speed = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("clips", clips);
        v("defaultClip", defaultClip);
        v("triggers", triggers);
        v("unscaledTime", unscaledTime);
        v("speed", speed);
    }

    /// Adds (or replaces) a clip; returns it for chaining keys.
    AnimationClip& AddClip(AnimationClip clip);
    void AddTrigger(const std::string& trigger, const std::string& clip) {
        triggers.push_back({trigger, clip});
    }
    [[nodiscard]] const AnimationClip* FindClip(const std::string& name) const;

    /// Plays a clip from `startTime` seconds, showing its pose at once. False (logged) for an unknown clip.
    bool Play(const std::string& clip, float startTime = 0);
    /// Plays the clip bound to the trigger (or a clip of that name). False (logged) when there is none.
    bool SetTrigger(const std::string& trigger);
    /// Stops where it is (the pose stays).
    void Stop() { playing_ = false; }

    [[nodiscard]] const std::string& currentClip() const { return current_; }
    /// Seconds into the current clip.
    [[nodiscard]] float time() const { return time_; }
    [[nodiscard]] bool isPlaying() const { return playing_; }

    /// Moves the clip on by dt seconds (times speed): events passed on the way fire, then the pose applies.
    void Advance(float dt);

    void OnEnable() override;
    void Update() override;

  private:
    void Apply(const AnimationClip& clip, float t);
    /// Fires events with time in (from, to] ([from, to] when inclusive); false when the clip changed.
    bool FireEvents(const AnimationClip& clip, float from, float to, bool inclusive);

    std::string current_;
    float time_ = 0;
    bool playing_ = false;
    bool fromStart_ = false;  // events at the start time are still due
    long long serial_ = 0;    // bumps on every Play, so an event that plays another clip stops this pass
    std::set<std::string> warned_;
};

/// Registers the animation component types with ComponentTypes (for prefab files).
void RegisterAnimTypes();

}  // namespace eng
