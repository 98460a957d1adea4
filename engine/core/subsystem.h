#pragma once
// Engine modules plug into the frame loop through these hooks (called in order of `order`).

namespace eng {

class Subsystem {
  public:
    virtual ~Subsystem() = default;
    /// Step 1: platform events become this frame's input.
    virtual void OnBeginFrame() {}
    /// Step 3, after the components' FixedUpdate: one fixed step of `dt` seconds.
    virtual void OnFixedStep(float /*dt*/) {}
    /// Step 6: after routines (tweens advance here).
    virtual void OnAfterRoutines() {}
    /// Step 8.
    virtual void OnRender() {}
    /// Step 9, before deferred destroys.
    virtual void OnEndFrame() {}
    /// Lower runs first.
    int order = 0;
};

}  // namespace eng
