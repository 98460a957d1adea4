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
#include "engine/physics/physics_snapshot.h"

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

class Collider;

/// Receives what a quiet step would have told the components' OnCollisionEnter and OnTriggerEnter,
/// in the same order and with the same values.
class ContactListener {
  public:
    virtual ~ContactListener() = default;
    /// `self` is the receiving collider; `collision` describes the other side.
    virtual void OnCollision(Collider& /*self*/, const Collision& /*collision*/) {}
    virtual void OnTrigger(Collider& /*self*/, Collider& /*other*/) {}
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
    /// The same step, bit for bit, but the contact-begin and trigger-enter news go to `listener`
    /// (when given) instead of the components: for playing ahead without the game noticing.
    void StepQuietly(float dt, ContactListener* listener);

    /// The world as it is now (structure changes that wait for the next step are made first).
    [[nodiscard]] PhysicsSnapshot Save();
    /// Puts every moving body and the remembered contacts back as `snapshot` holds them, so the next
    /// steps are those the saved world would have made. Refused (false, a log line, nothing touched)
    /// when the world's bodies are not the ones saved: a body was added, removed or rebuilt since.
    [[nodiscard]] bool Restore(const PhysicsSnapshot& snapshot);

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
