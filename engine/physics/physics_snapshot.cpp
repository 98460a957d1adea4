// Saving and restoring a world. What a step reads besides the bodies is the set of contact points
// that the manifolds carry (with the impulses the solver warm-starts from) and which pairs the contact
// tracker counts as touching; the order in which Bullet's caches hold pairs and manifolds is not read
// (StepWorld fixes it), and a pair the broadphase keeps without points is inert. So a restore puts
// back the bodies, the points of every manifold that had some, the predictive contacts of the last
// step and the touching pairs, and clears the points of every other manifold.
#include <algorithm>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/access.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/rigidbody.h"

namespace eng {

using physics_detail::Access;
using physics_detail::BodyKind;
using physics_detail::BodyRec;

namespace {
// Rigidbody::Pending is private to the component; the snapshot stores it through Access.
using Pending = std::remove_reference_t<decltype(Access::Pending(std::declval<Rigidbody&>()))>;
}  // namespace

struct PhysicsSnapshot::Data {
    struct Body {
        uint32_t serial = 0;
        HandleId rigidbody;
        BodyKind kind = BodyKind::Dynamic;
        btTransform world, interpolation;
        btVector3 linear, angular, interpolationLinear, interpolationAngular;
        int activation = ACTIVE_TAG;
        btScalar deactivationTime = 0;
        btScalar hitFraction = 1;
        // The engine's side: the object's pose as the transform holds it, and the step bookkeeping.
        Vec3 localPosition{0, 0, 0};
        Quat localRotation{1, 0, 0, 0};
        Vec3 lastPos{0, 0, 0};
        Quat lastRot{1, 0, 0, 0};
        btVector3 preVelocity{0, 0, 0};
        bool wasActive = false;
        int restSteps = 0;
        // Settings the game changes while a body moves (a stone brakes after its first hit).
        float drag = 0, angularDrag = 0;
        Pending pending;
    };
    struct Manifold {
        uint32_t serial0 = 0, serial1 = 0;
        bool predicted = false;
        int count = 0;
        btManifoldPoint points[MANIFOLD_CACHE_SIZE];
        btScalar breaking = 0, processing = 0;
    };
    std::vector<uint32_t> serials;  ///< every body in the world, sorted
    std::vector<Body> bodies;       ///< the moving ones, in the world's body order
    std::vector<Manifold> manifolds;
    std::vector<uint64_t> touching;
};

int PhysicsSnapshot::bodyCount() const { return data_ ? static_cast<int>(data_->bodies.size()) : 0; }
int PhysicsSnapshot::contactCount() const { return data_ ? static_cast<int>(data_->manifolds.size()) : 0; }

PhysicsSnapshot PhysicsWorld::Impl::Save() {
    // The same preparation as a step, so the snapshot holds the world the next step would see.
    DropDying();
    DetectChanges();
    Sync();
    auto d = std::make_shared<PhysicsSnapshot::Data>();
    for (auto& up : bodies) {
        BodyRec* b = up.get();
        if (!b->inWorld) continue;
        d->serials.push_back(b->serial);
        if (!b->moving() || !b->rb) continue;
        const btRigidBody* body = b->body.get();
        PhysicsSnapshot::Data::Body s;
        s.serial = b->serial;
        s.rigidbody = b->rb->id();
        s.kind = b->kind;
        s.world = body->getWorldTransform();
        s.interpolation = body->getInterpolationWorldTransform();
        s.linear = body->getLinearVelocity();
        s.angular = body->getAngularVelocity();
        s.interpolationLinear = body->getInterpolationLinearVelocity();
        s.interpolationAngular = body->getInterpolationAngularVelocity();
        s.activation = body->getActivationState();
        s.deactivationTime = body->getDeactivationTime();
        s.hitFraction = body->getHitFraction();
        const Transform& t = b->object->transform();
        s.localPosition = t.localPosition;
        s.localRotation = t.localRotation;
        s.lastPos = b->lastPos;
        s.lastRot = b->lastRot;
        s.preVelocity = b->preVelocity;
        s.wasActive = b->wasActive;
        s.restSteps = b->restSteps;
        s.drag = b->rb->drag;
        s.angularDrag = b->rb->angularDrag;
        s.pending = Access::Pending(*b->rb);
        d->bodies.push_back(s);
    }
    std::sort(d->serials.begin(), d->serials.end());
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const BodyRec* r0 = physics_detail::RecOf(m->getBody0());
        const BodyRec* r1 = physics_detail::RecOf(m->getBody1());
        if (m->getNumContacts() == 0 || !r0 || !r1) continue;
        PhysicsSnapshot::Data::Manifold s;
        s.serial0 = r0->serial;
        s.serial1 = r1->serial;
        s.count = m->getNumContacts();
        s.predicted = (m->getContactPoint(0).m_contactPointFlags & physics_detail::kPredictedContact) != 0;
        for (int p = 0; p < s.count; ++p) s.points[p] = m->getContactPoint(p);
        s.breaking = m->getContactBreakingThreshold();
        s.processing = m->getContactProcessingThreshold();
        d->manifolds.push_back(s);
    }
    d->touching = contacts.touching();
    return PhysicsSnapshot(std::move(d));
}

namespace {

/// The manifold of an algorithm that stands for saved manifold `s` between `a` and `b`.
btPersistentManifold* MatchManifold(btManifoldArray& list, const btCollisionObject* a,
                                    const btCollisionObject* b, const PhysicsSnapshot::Data::Manifold& s) {
    btPersistentManifold* loose = nullptr;
    for (int i = 0; i < list.size(); ++i) {
        btPersistentManifold* m = list[i];
        if (m->getBody0() != a || m->getBody1() != b) continue;
        if (m->getNumContacts() == 0) {
            if (!loose) loose = m;
            continue;
        }
        // A compound pair has a manifold per pair of children: the points tell which.
        const btManifoldPoint& p = m->getContactPoint(0);
        if (p.m_index0 == s.points[0].m_index0 && p.m_index1 == s.points[0].m_index1) return m;
    }
    return loose;
}

}  // namespace

bool PhysicsWorld::Impl::Restore(const PhysicsSnapshot& snapshot) {
    const PhysicsSnapshot::Data* d = snapshot.data();
    if (!d) {
        Log::Error("physics: an empty snapshot cannot be restored");
        return false;
    }
    DropDying();
    DetectChanges();
    Sync();
    std::vector<uint32_t> serials;
    std::unordered_map<uint32_t, BodyRec*> bySerial;
    for (auto& up : bodies) {
        if (!up->inWorld) continue;
        serials.push_back(up->serial);
        bySerial[up->serial] = up.get();
    }
    std::sort(serials.begin(), serials.end());
    bool same = serials == d->serials;
    for (size_t i = 0; same && i < d->bodies.size(); ++i) {
        const auto& s = d->bodies[i];
        const BodyRec* b = bySerial[s.serial];
        same = b && b->kind == s.kind && b->rb && b->rb->id() == s.rigidbody;
    }
    if (!same) {
        Log::Error("physics: the snapshot holds other bodies than the world (" +
                   std::to_string(d->serials.size()) + " saved, " + std::to_string(serials.size()) +
                   " now); not restored");
        return false;
    }

    world.ReleasePredictiveContacts();
    world.ForgetResting();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
        dispatcher.getManifoldByIndexInternal(i)->clearManifold();

    for (const auto& s : d->bodies) {
        BodyRec* b = bySerial[s.serial];
        btRigidBody* body = b->body.get();
        body->setWorldTransform(s.world);
        body->setInterpolationWorldTransform(s.interpolation);
        body->setLinearVelocity(s.linear);
        body->setAngularVelocity(s.angular);
        body->setInterpolationLinearVelocity(s.interpolationLinear);
        body->setInterpolationAngularVelocity(s.interpolationAngular);
        body->forceActivationState(s.activation);
        body->setDeactivationTime(s.deactivationTime);
        body->setHitFraction(s.hitFraction);
        body->clearForces();
        body->updateInertiaTensor();
        Transform& t = b->object->transform();
        t.localPosition = s.localPosition;
        t.localRotation = s.localRotation;
        b->lastPos = s.lastPos;
        b->lastRot = s.lastRot;
        b->preVelocity = s.preVelocity;
        b->wasActive = s.wasActive;
        b->restSteps = s.restSteps;
        b->rb->drag = s.drag;
        b->rb->angularDrag = s.angularDrag;
        Access::Pending(*b->rb) = s.pending;
        world.updateSingleAabb(body);
    }

    btOverlappingPairCache* cache = world.getPairCache();
    int lost = 0;
    for (const auto& s : d->manifolds) {
        BodyRec* r0 = bySerial[s.serial0];
        BodyRec* r1 = bySerial[s.serial1];
        btCollisionObject* o0 = r0->body.get();
        btCollisionObject* o1 = r1->body.get();
        btPersistentManifold* target = nullptr;
        if (s.predicted) {
            target = dispatcher.getNewManifold(o0, o1);
            world.AdoptPredictive(target);
        } else {
            btBroadphaseProxy* p0 = o0->getBroadphaseHandle();
            btBroadphaseProxy* p1 = o1->getBroadphaseHandle();
            btBroadphasePair* pair = cache->findPair(p0, p1);
            if (!pair) pair = cache->addOverlappingPair(p0, p1);
            if (!pair) {
                ++lost;
                continue;
            }
            auto* a = static_cast<btCollisionObject*>(pair->m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pair->m_pProxy1->m_clientObject);
            // Algorithms make their manifolds only for pairs that need collision: wake both for that.
            const int stateA = a->getActivationState(), stateB = b->getActivationState();
            a->forceActivationState(ACTIVE_TAG);
            b->forceActivationState(ACTIVE_TAG);
            btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
            btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
            if (!pair->m_algorithm)
                pair->m_algorithm = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
            if (pair->m_algorithm) {
                btManifoldArray list;
                pair->m_algorithm->getAllContactManifolds(list);
                target = MatchManifold(list, o0, o1, s);
                if (!target) {
                    btManifoldResult result(&wa, &wb);
                    pair->m_algorithm->processCollision(&wa, &wb, world.getDispatchInfo(), &result);
                    list.clear();
                    pair->m_algorithm->getAllContactManifolds(list);
                    target = MatchManifold(list, o0, o1, s);
                }
            }
            a->forceActivationState(stateA);
            b->forceActivationState(stateB);
        }
        if (!target) {
            ++lost;
            continue;
        }
        target->setNumContacts(s.count);
        for (int p = 0; p < s.count; ++p) target->getContactPoint(p) = s.points[p];
        for (int p = s.count; p < MANIFOLD_CACHE_SIZE; ++p) target->getContactPoint(p) = btManifoldPoint();
        target->setContactBreakingThreshold(s.breaking);
        target->setContactProcessingThreshold(s.processing);
    }
    if (lost > 0)
        Log::Warning("physics: " + std::to_string(lost) +
                     " contact(s) of the snapshot could not be put back; they start afresh");
    contacts.SetTouching(d->touching);
    world.SortManifolds();
    return true;
}

}  // namespace eng
