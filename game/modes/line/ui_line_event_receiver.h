#pragma once
// The end of an animation as a call: Common::AnimationEventReceiver sits on an animated object and turns
// the clip event "OnFinishedAnimation" into OnFinishedAnimation(); UILineEventReceiver, on the Line
// banner, starts the turn of the player the banner has just named.
#include <string>

#include "engine/anim/animation_events.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "game/core/derived_component.h"

namespace Common {

/// Abstract: derive through DerivedComponentT, which supplies the field plumbing.
class AnimationEventReceiver : public eng::Component, public eng::AnimationEventReceiver {
    SF_COMPONENT(AnimationEventReceiver)
  public:
    /// The clip event that marks the end of the animation.
    static constexpr const char* kFinishedEvent = "OnFinishedAnimation";

    template <class V>
    void Fields(V& v) {
        v("animator", animator);
    }

    /// Takes the animator of its own object when scene data left it empty.
    void Awake() override;
    /// The animation has ended.
    virtual void OnFinishedAnimation() = 0;
    void OnAnimationEvent(const std::string& name) override;

  protected:
    eng::Handle<eng::Animator> animator;
};

}  // namespace Common

namespace Line {

class UILineEventReceiver : public DerivedComponentT<UILineEventReceiver, Common::AnimationEventReceiver> {
    SF_COMPONENT(UILineEventReceiver)
  public:
    template <class V>
    void Fields(V& v) {
        Common::AnimationEventReceiver::Fields(v);
    }

    /// Starts the announced player's turn (nothing without a LineManager).
    void OnFinishedAnimation() override;
};

}  // namespace Line
