#pragma once
// Internal: the Bullet side of a PhysicsWorld. Only the physics module's .cpp files include this.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/body_rec.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/step_world.h"

namespace eng {

namespace physics_detail {

/// Which pairs of collision objects the broadphase keeps: anything with a dynamic body; a trigger with
/// anything carried by a Rigidbody; never two triggers, nor parts of the same Rigidbody, nor two
/// non-trigger objects of which neither is dynamic.
struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    using BodyRec = physics_detail::BodyRec;
    using ColliderRec = physics_detail::ColliderRec;
    using BodyKind = physics_detail::BodyKind;

    explicit Impl(const PhysicsWorldDesc& d);
    ~Impl();

    // Registration, from the components' OnEnable/OnDisable.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddRigidbody(Rigidbody* rb);
    void RemoveRigidbody(Rigidbody* rb);

    /// Lets go of what was destroyed since the last step (its OnDisable only comes at the end of the frame).
    void DropDying();
    /// Places waiting colliders and rebuilds changed bodies.
    void Sync();
    /// Takes poses from transforms: static and kinematic objects follow theirs, and a dynamic body whose
    /// transform was moved by code is placed there. `forStep` also applies pending MovePosition targets.
    void FollowTransforms(bool forStep);
    /// One step; `quiet` hands the contact news to `listener` (if any) instead of the components.
    void Step(float dt, ContactListener* listener, bool quiet);
    PhysicsSnapshot Save();
    bool Restore(const PhysicsSnapshot& snapshot);

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask);

    void SetGravity(const Vec3& g);
    /// Wakes every dynamic body with a contact with `obj`.
    void WakeTouching(const btCollisionObject* obj);

    PhysicsWorldDesc desc;
    physics_detail::OverlapFilter filter;  // before the broadphase, which calls it
    physics_detail::CollisionConfig config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    physics_detail::StepWorld world{&dispatcher, &broadphase, &solver, &config};
    physics_detail::ContactTracker contacts;

    std::vector<std::unique_ptr<ColliderRec>> colliders;  ///< registration order
    std::vector<std::unique_ptr<BodyRec>> bodies;         ///< creation order: the order bodies enter Bullet
    std::vector<Rigidbody*> rigidbodies;                  ///< registration order
    uint32_t nextSerial = 1;
    bool structureDirty = false;
    bool adopted = false;
    long long steps = 0;

  private:
    void AdoptExisting();
    void DetectChanges();
    BodyRec* NewBody(BodyKind kind, Rigidbody* rb, GameObject* object, uint32_t serial);
    void DeleteBody(BodyRec* b);
    void Attach(ColliderRec* r, BodyRec* b);
    void Detach(ColliderRec* r);
    void TakeOut(BodyRec* b);
    void Build(BodyRec* b);
    void Configure(BodyRec* b);
    void Place(ColliderRec* r) const;
    Rigidbody* OwnerOf(const Collider* c) const;
    void PlaceBodyAt(BodyRec* b, const Vec3& pos, const Quat& rot);
    void PoseOf(const BodyRec* b, Vec3& pos, Quat& rot) const;
    void ApplyPushes(BodyRec* b, float dt);
    void WriteBack(float dt);
};

}  // namespace eng
