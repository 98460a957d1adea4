#pragma once
// Internal: which collider pairs touch after each step, and the begin/enter callbacks for new ones.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/body_rec.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"

namespace eng::physics_detail {

class ContactTracker {
  public:
    /// Reads the manifolds after a step and finds the pairs that began to touch or overlap in it. A pair
    /// begins with a resolving impulse or an overlap and lasts while its manifold keeps points, so resting
    /// contacts do not flicker in and out.
    void Collect(btCollisionDispatcher& dispatcher);
    /// Calls OnCollisionEnter, then OnTriggerEnter, on both sides of every pair found by Collect, in the
    /// order of the colliders' registration. Callbacks may destroy or deactivate anything.
    void Dispatch();
    /// Tells `listener` what Dispatch would tell the components, in the same order, and calls no
    /// component.
    void Deliver(ContactListener& listener);
    /// A collider left the world: forget its pairs, so coming back counts as a new contact.
    void Forget(uint32_t serial);
    void Clear();

    /// Pairs touching after the last step (for tests of the bookkeeping).
    size_t touchingCount() const { return touching_.size(); }
    /// The touching pairs themselves (sorted keys), for snapshots.
    const std::vector<uint64_t>& touching() const { return touching_; }
    void SetTouching(std::vector<uint64_t> keys) { touching_ = std::move(keys); }

  private:
    struct Entry {
        uint64_t key;
        ColliderRec* lo;
        ColliderRec* hi;
        bool trigger;
        bool strong;  ///< impulse or overlap this step
        btVector3 impulseOnLo;
    };
    struct Event {
        uint64_t key;
        HandleId lo, hi;
        bool trigger;
        Vec3 relativeVelocity;  ///< lo minus hi
        Vec3 impulseOnLo;
        size_t firstPoint, pointCount;  ///< into points_; normals point at lo
    };

    void GatherPoints(btCollisionDispatcher& dispatcher, Event& ev);
    template <class OnCollision, class OnTrigger>
    void Walk(OnCollision&& onCollision, OnTrigger&& onTrigger);

    std::vector<Entry> current_;
    std::vector<uint64_t> touching_;  ///< sorted
    std::vector<uint64_t> next_;
    std::vector<Event> events_;
    std::vector<ContactPoint> points_;
};

}  // namespace eng::physics_detail
