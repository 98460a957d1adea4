#pragma once
// A moment of a physics world, to go back to: every moving body's pose, velocities and sleep state,
// and the contacts the world remembers (their points and the impulses the solver starts from). A
// world restored from it steps bit-identically to the world it was taken from, so a search can play
// shots ahead on the real physics and come back.
//   eng::PhysicsSnapshot before = world.Save();
//   ... world.StepQuietly(dt, listener) ...
//   if (!world.Restore(before)) { /* the bodies changed since the save: nothing was touched */ }
#include <memory>

namespace eng {

class PhysicsSnapshot {
  public:
    struct Data;
    PhysicsSnapshot() = default;
    explicit PhysicsSnapshot(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

    /// Nothing was saved into it.
    [[nodiscard]] bool empty() const { return !data_; }
    /// Moving (dynamic and kinematic) bodies it holds.
    [[nodiscard]] int bodyCount() const;
    /// Contact manifolds with points it holds.
    [[nodiscard]] int contactCount() const;
    const Data* data() const { return data_.get(); }

  private:
    std::shared_ptr<const Data> data_;  // shared: copies are cheap and a snapshot never changes
};

}  // namespace eng
