#pragma once
// What the orbit camera needs of a component that steers its pivot automatically (the stage target
// follower): a way to let go when the player takes the view with two fingers.

namespace Common {

/// Implemented by a component that sits beside MultiTouchCamera on the camera object and feeds it pivot
/// positions (`class TargetFollow : public eng::ComponentT<TargetFollow>, public Common::IPivotFollower`).
/// The camera finds it with GetComponent<IPivotFollower>() and calls FreeTarget on every two-finger frame.
class IPivotFollower {
  public:
    virtual ~IPivotFollower() = default;
    /// Ends any automatic following; the pivot stays where the player's gesture puts it.
    virtual void FreeTarget() = 0;
};

}  // namespace Common
