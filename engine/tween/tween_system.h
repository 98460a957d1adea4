#pragma once
// The subsystem that owns and advances every tween of an engine context (step 6 of the frame).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/subsystem.h"

namespace eng {

class Engine;
class Tween;
struct TweenDesc;
class Object;

class TweenSystem : public Subsystem {
  public:
    TweenSystem();
    ~TweenSystem() override;

    /// The context's tween system, or nullptr when InstallTweens was not called.
    static TweenSystem* Find();

    void OnAfterRoutines() override;

    /// Starts a tween (see Tweens::Custom).
    Handle<Tween> Create(const TweenDesc& desc, std::function<void()> begin, std::function<void(float)> apply,
                         HandleId target);
    bool Kill(Tween& tween, bool complete);
    int KillTarget(HandleId target, bool complete);
    int KillAll();
    [[nodiscard]] int ActiveCount() const;
    [[nodiscard]] int CountTarget(HandleId target) const;

    /// Advances every tween by these amounts of scaled and unscaled seconds (the frame's deltas).
    void Advance(float scaledDt, float unscaledDt);

  private:
    void Step(Tween& t, float dt);
    void Finish(Tween& t, bool callComplete);
    void Bury(Tween& t);
    void Sweep();

    std::vector<std::unique_ptr<Tween>> tweens_;
    bool advancing_ = false;
};

/// Adds the tween system to an engine (once; later calls return the same one). Call before the first
/// frame: subsystems cannot be added from inside a frame.
TweenSystem& InstallTweens(Engine& engine);

}  // namespace eng
