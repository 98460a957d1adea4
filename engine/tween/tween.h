#pragma once
// Tweens: a value eased from where it is to a target over a duration, advanced once per frame after the
// routines (scaled or unscaled time). The tween module's public header.
//
//   Tweens::Scale(button->transform(), 0.95f, {.duration = 0.06f, .ease = Ease::OutQuad, .unscaledTime =
//   true}); auto h = Tweens::Float(this, [&] { return volume; }, [&](float v) { volume = v; }, 0.0f,
//   {.duration = 2}); Tweens::Kill(h);
//
// A tween reads its start value when it starts (after its delay), so chained tweens begin where the
// previous one left the value. A tween with a target object ends quietly (no callbacks) once the target
// is destroyed. Tweens of UI properties (anchored position, group opacity, colour) are declared in
// engine/ui/ui_tweens.h in the same Tweens namespace.
#include <functional>
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_system.h"

namespace eng {

class Transform;

enum class LoopType {
    Restart,  ///< each loop starts again from the start value
    Yoyo,     ///< every second loop runs backwards
};

/// How a tween runs. Zero-initialised fields mean the defaults noted here.
struct TweenDesc {
    float duration = 1.0f;      ///< seconds of one loop, >= 0 (0: jumps to the end at the first step)
    Ease ease = Ease::Linear;   ///< curve of each loop
    float delay = 0.0f;         ///< seconds before the start value is read and the first loop begins
    bool unscaledTime = false;  ///< true: runs on real time (popups while the game is paused)
    int loops = 1;              ///< loops to play, >= 1; -1 = endless
    LoopType loopType = LoopType::Restart;
    std::function<void()> onUpdate;    ///< after every step that changed the value
    std::function<void()> onComplete;  ///< once, after the last loop (not when killed or its target dies)
};

/// One running tween. Owned by the TweenSystem; code keeps a Handle<Tween>, which reads absent once the
/// tween completed or was killed.
class Tween : public Object {
  public:
    /// Seconds into the current loop (0 while the delay runs).
    [[nodiscard]] float elapsed() const { return time_; }
    /// Loops completed so far.
    [[nodiscard]] int completedLoops() const { return loopsDone_; }
    [[nodiscard]] bool isPaused() const { return paused_; }
    [[nodiscard]] const TweenDesc& desc() const { return desc_; }
    /// A paused tween keeps its value and its time until Play.
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

  private:
    friend class TweenSystem;
    TweenDesc desc_;
    std::function<void()> begin_;       // reads the start value
    std::function<void(float)> apply_;  // eased progress -> value
    HandleId target_{};
    float delayLeft_ = 0;
    float time_ = 0;
    int loopsDone_ = 0;
    bool started_ = false;
    bool paused_ = false;
    bool dead_ = false;
};

namespace Tweens {

/// The general form: `begin` runs when the tween starts (read start values there), `apply` receives the
/// eased progress (0 at the start, 1 at the end; beyond both for Back/Elastic curves) at every step.
/// `target`: the tween ends quietly when this object is destroyed, and KillTarget finds it (may be null).
Handle<Tween> Custom(std::function<void()> begin, std::function<void(float)> apply, const TweenDesc& desc,
                     const Object* target = nullptr);

namespace detail {
template <class T>
T Mix(const T& a, const T& b, float e) {
    if constexpr (std::is_same_v<T, Quat>)
        return glm::slerp(a, b, e);
    else
        return a + (b - a) * e;  // not clamped: Back and Elastic curves overshoot on purpose
}
}  // namespace detail

/// A value read through `get` and written through `set`, from its value at the start to `to`.
/// T: float, Vec2, Vec3, Vec4 (colours) or Quat (shortest-path rotation).
template <class T>
Handle<Tween> To(const Object* target, std::function<T()> get, std::function<void(const T&)> set, T to,
                 const TweenDesc& desc = {}) {
    auto from = std::make_shared<T>();
    return Custom([from, get] { *from = get(); },
                  [from, set, to](float e) { set(detail::Mix(*from, to, e)); }, desc, target);
}

/// A float through a getter and a setter.
Handle<Tween> Float(const Object* target, std::function<float()> get, std::function<void(float)> set,
                    float to, const TweenDesc& desc = {});
/// World position.
Handle<Tween> Move(Transform& t, const Vec3& to, const TweenDesc& desc = {});
/// Local position.
Handle<Tween> LocalMove(Transform& t, const Vec3& to, const TweenDesc& desc = {});
/// Local position z only (x and y stay free for other code).
Handle<Tween> LocalMoveZ(Transform& t, float z, const TweenDesc& desc = {});
/// Local scale.
Handle<Tween> Scale(Transform& t, const Vec3& to, const TweenDesc& desc = {});
Handle<Tween> Scale(Transform& t, float uniform, const TweenDesc& desc = {});
/// World rotation to Euler angles in degrees (shortest path).
Handle<Tween> Rotate(Transform& t, const Vec3& eulerDegrees, const TweenDesc& desc = {});
/// Local rotation to Euler angles in degrees (shortest path).
Handle<Tween> LocalRotate(Transform& t, const Vec3& eulerDegrees, const TweenDesc& desc = {});

/// Ends a tween now. complete = true: it first jumps to its end value and calls onComplete.
/// A stale handle is ignored. Returns whether a tween was ended.
bool Kill(const Handle<Tween>& tween, bool complete = false);
/// Ends every tween whose target is `target` (see Kill); returns how many.
int KillTarget(const Object& target, bool complete = false);
/// Ends every tween (scene changes, tests).
int KillAll();
/// Tweens alive (running, waiting out a delay or paused).
[[nodiscard]] int ActiveCount();
/// Tweens alive whose target is `target`.
[[nodiscard]] int CountTarget(const Object& target);

}  // namespace Tweens

}  // namespace eng
