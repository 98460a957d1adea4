#pragma once
// Internal: the Bullet dynamics world we step. Never included by public headers.
#include <btBulletDynamicsCommon.h>

#include <unordered_map>
#include <vector>

namespace eng::physics_detail {

/// Surface values of one collider. Hung on each child shape of a compound (user pointer) so a contact
/// with a compound body uses the child it touched; single-shape bodies carry them on the collision object.
struct PartMaterial {
    float friction = 0.4f;
    float restitution = 0.3f;
    float rollingFriction = 0;
};

/// Convex pairs get up to four contact points in one step (by perturbing the shapes) rather than one
/// point a step building up: a stone sliding fast keeps a full footing on the board and does not tip or
/// sink. Three or five perturbations left sliding stones tipping more.
struct CollisionConfig : btDefaultCollisionConfiguration {
    CollisionConfig() { setConvexConvexMultipointIterations(4, 4); }
};

/// Marks the contact points made from swept motion (in btManifoldPoint::m_contactPointFlags, above
/// Bullet's own flags): their point on the moving body is its centre, the real contact is on the other.
constexpr int kPredictedContact = 1 << 12;

/// Share of a body's smallest half extent it may move in one step before its motion is swept.
constexpr float kCcdMotionFraction = 0.25f;
/// A swept hit only counts when the motion approaches the surface by more than this (m per step); Bullet's
/// default of 0.04 ignores slow contacts and lets thin stones pass through each other.
constexpr float kAllowedCcdPenetration = 0.001f;

/// Bullet's discrete world with these changes, each needed by thin stones at the 0.02 s step:
/// - Continuous collision sweeps the moving body's own convex shape rather than a small inner sphere. A
///   predicted hit becomes a contact ahead of time in the same step, so a thin stone meets a stone or a
///   thin wall where it first touches it and cannot tip through it (a small sphere only notices a wall
///   once the stone is half way in, where the shortest way out can be downwards); the bounce that Bullet
///   drops for contacts ahead of time is given back after the step.
/// - Manifolds lose their stale points before the narrowphase, not only after it, so a sliding stone
///   gets a full set of new points every step.
/// - Contact materials combine by average (friction, restitution) and maximum (rolling friction), per
///   compound child, instead of Bullet's product of whole-body values.
/// - A step depends on the bodies and the contacts they carry, never on the order in which Bullet's
///   caches happen to hold pairs and manifolds: islands are united over the pairs whose boxes overlap,
///   in body order, and the contacts are solved in body order. So a world put back from a snapshot
///   steps exactly as the world it was taken from (see PhysicsSnapshot).
/// The same class runs under the engine and in the bare-Bullet benchmark, so both simulate alike.
class StepWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    ~StepWorld() override;

    /// Solver and continuous-collision settings for thin stones at the 0.02 s step; the island manager
    /// that unites islands in a fixed order.
    void Tune(int solverIterations = 10);

    /// Puts the dispatcher's manifolds in their fixed order: by the two bodies' serials (the user
    /// pointer's record), then predicted after discrete, then by the touched compound children; empty
    /// manifolds last. Each manifold's index is kept in step with its place.
    void SortManifolds();
    /// Takes a predictive manifold made outside the step (a restored snapshot) into this step's list.
    void AdoptPredictive(btPersistentManifold* m) { m_predictiveManifolds.push_back(m); }
    /// Forgets what the step remembers of resting bodies and contacts (after manifolds were rewritten
    /// from outside, e.g. a restored snapshot): the next step works everything out again.
    void ForgetResting() {
        resting_.clear();
        restingContacts_.clear();
    }

    /// Drops the predictive contacts that refer to `obj`; call before it leaves the world.
    void ForgetObject(const btCollisionObject* obj);
    /// Drops every predictive contact (before tearing the world down).
    void ReleasePredictiveContacts() { releasePredictiveContacts(); }

    /// Material of the surface that contact side `index` (a compound child, or -1) of `obj` stands for.
    static const PartMaterial* ChildMaterial(const btCollisionObject* obj, int index);

  protected:
    void updateAabbs() override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;
    void solveConstraints(btContactSolverInfo& solverInfo) override;

  private:
    struct Hit {
        const btCollisionObject* object = nullptr;
        btVector3 point, normal;
        btScalar fraction = 1;
        int childIndex = -1;
    };
    /// Sweeps `body` from its pose to `to` (translation only); the first approaching hit, if any, on
    /// anything or only on static and kinematic objects.
    bool Sweep(btRigidBody* body, const btTransform& to, bool fixedOnly, Hit& hit);
    bool NeedsSweep(btRigidBody* body, btScalar timeStep, btTransform& predicted) const;
    void BouncePredicted();

    /// A predicted contact of this step and what its bounce needs.
    struct Predicted {
        btPersistentManifold* manifold;
        btRigidBody* mover;
        const btRigidBody* surface;  ///< what it hits, when that is a rigid body (its velocity counts)
        btRigidBody* other;          ///< the same, when it moves under impulses
        btVector3 normal;            ///< towards the mover
        btVector3 pointOnOther;
        btScalar approach;  ///< closing speed along the normal before the step
        btScalar restitution;
    };
    std::vector<Predicted> predicted_;

    // A body at rest gives the same box and the same predicted pose every step, and a contact between
    // two resting bodies the same points: what was worked out for them is kept while their poses (bit for
    // bit) stay, so a board of sleeping stones costs little. Every result is the one the work would give.
    struct Resting {
        const btCollisionObject* object = nullptr;
        btTransform world, interpolation;  ///< the poses the values below were made from
        const btCollisionShape* shape = nullptr;
        btVector3 scaling;
        btScalar margin = 0;
        bool boxKnown = false;
        btVector3 boxMin, boxMax;
        bool predicted = false;  ///< `interpolation` is what the motion prediction makes of `world`
    };
    /// Indexed by the object's place in the world's array.
    std::vector<Resting> resting_;
    struct RestingContact {
        const btCollisionObject *a = nullptr, *b = nullptr;
        btTransform worldA, worldB;
    };
    std::unordered_map<const btPersistentManifold*, RestingContact> restingContacts_;
};

}  // namespace eng::physics_detail
