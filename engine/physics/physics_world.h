#pragma once
// The physics world of one Engine: a Bullet dynamics world stepped once per fixed step, with the bodies
// and colliders of the scene's active objects in it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ray.h"
#include "engine/core/subsystem.h"
#include "engine/physics/collision.h"

namespace eng {

/// Tuning of a world; the defaults suit the stone game's scale (a stone under a unit across, flicks up to
/// about 20 m/s, 0.02 s steps).
struct PhysicsWorldDesc {
    Vec3 gravity{0, -9.81f, 0};  ///< m/s^2
    int solverIterations = 10;   ///< contact solver passes per step, >= 1
    /// A dynamic body slower than both thresholds for `restSteps` consecutive steps is put to sleep with
    /// zero velocity, so resting reads exactly zero within a step of stopping.
    float sleepLinearVelocity = 0.05f;  ///< m/s
    float sleepAngularVelocity = 0.5f;  ///< rad/s
    int restSteps = 2;
};

/// How the scene maps onto the world:
/// - A Rigidbody and the colliders on its object and its children are one body; a collider with no
///   Rigidbody above it is static. Triggers get objects of their own that follow their transforms.
/// - Each step, static colliders and kinematic bodies take their objects' world poses, and a dynamic body
///   whose transform was moved by code is placed there (keeping its velocity); after the step, dynamic
///   bodies write their poses back. Scale applies to shapes.
/// - Enabling a component adds it before the next step or query; disabling or destroying it removes it
///   at once (a destroyed object's bodies leave at the next step or query, before anything can see them).
/// - A contact begins when a pair of colliders first pushes on or overlaps each other, and lasts while
///   Bullet keeps points for the pair; OnCollisionEnter and OnTriggerEnter then go to every enabled
///   component of each collider's object (and of its Rigidbody's object, when that is another one), in
///   the order the colliders were registered. A side that is destroyed by a callback gets no further
///   calls and is reported to nobody after that.
class PhysicsWorld : public Subsystem {
  public:
    struct Impl;
    explicit PhysicsWorld(const PhysicsWorldDesc& desc = PhysicsWorldDesc());
    ~PhysicsWorld() override;

    /// The world of the current engine, or nullptr when it has none.
    static PhysicsWorld* Get();

    /// One simulation step of `dt` seconds, then that step's contact-begin and trigger-enter callbacks.
    void OnFixedStep(float dt) override;

    Vec3 gravity() const;
    /// Applies to every body at once and wakes the sleeping ones.
    void SetGravity(const Vec3& g);

    /// Nearest hit along the ray within maxDistance, on a collider whose object's layer is in layerMask.
    /// Triggers count; a collider that contains the ray's origin is not hit.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask);
    /// One hit per collider, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask);

    /// Collision objects in the world (bodies and static colliders), once pending changes are applied.
    int objectCount();
    /// Fixed steps simulated so far.
    long long stepCount() const;

    /// The backend, for the physics module's own files.
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
