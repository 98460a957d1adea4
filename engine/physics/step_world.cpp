#include "engine/physics/step_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/physics/body_rec.h"

namespace eng::physics_detail {
namespace {

struct Combined {
    float friction, restitution, rolling;
};

btVector3 VelocityAt(const btRigidBody* body, const btVector3& worldPoint) {
    return body ? body->getVelocityInLocalPoint(worldPoint - body->getCenterOfMassPosition())
                : btVector3(0, 0, 0);
}

void MaterialOf(const btCollisionObject* obj, int index, float& friction, float& restitution,
                float& rolling) {
    if (const PartMaterial* m = StepWorld::ChildMaterial(obj, index)) {
        friction = m->friction;
        restitution = m->restitution;
        rolling = m->rollingFriction;
    } else {
        friction = obj->getFriction();
        restitution = obj->getRestitution();
        rolling = obj->getRollingFriction();
    }
}

Combined Combine(const btCollisionObject* a, int ia, const btCollisionObject* b, int ib) {
    float fa, ra, rla, fb, rb, rlb;
    MaterialOf(a, ia, fa, ra, rla);
    MaterialOf(b, ib, fb, rb, rlb);
    return {0.5f * (fa + fb), 0.5f * (ra + rb), std::max(rla, rlb)};
}

void ApplyMaterial(btManifoldPoint& pt, const btCollisionObject* a, const btCollisionObject* b) {
    Combined c = Combine(a, pt.m_index0, b, pt.m_index1);
    pt.m_combinedFriction = c.friction;
    pt.m_combinedRestitution = c.restitution;
    pt.m_combinedRollingFriction = c.rolling;
    pt.m_combinedSpinningFriction = 0;
}

/// The first surface the swept shape reaches while moving towards it.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* me;
    btVector3 motion;
    btScalar allowedPenetration;
    btOverlapFilterCallback* filter;
    bool fixedOnly;
    int childIndex = -1;

    SweepCallback(const btCollisionObject* self, const btVector3& from, const btVector3& to, btScalar allowed,
                  btOverlapFilterCallback* f, bool onlyFixed)
        : ClosestConvexResultCallback(from, to),
          me(self),
          motion(to - from),
          allowedPenetration(allowed),
          filter(f),
          fixedOnly(onlyFixed) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == me || !other->hasContactResponse()) return false;
        if (fixedOnly && !other->isStaticOrKinematicObject()) return false;
        if (filter)
            return filter->needBroadphaseCollision(const_cast<btCollisionObject*>(me)->getBroadphaseHandle(),
                                                   proxy);
        return ClosestConvexResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitCollisionObject == me) return 1;
        // Touching at the start: the discrete contact of this step already handles that pair.
        if (r.m_hitFraction <= 0) return 1;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Sliding along or leaving a surface is not a hit.
        if (n.dot(motion) >= -allowedPenetration) return 1;
        btScalar f = ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        m_hitNormalWorld = n;
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return f;
    }
};

/// Where a collision object stands in the fixed order: its body record's serial under the engine, its
/// broadphase id where a bare world (the benchmark) has no records.
uint64_t OrderOf(const btCollisionObject* o) {
    if (!o) return 0;
    if (const BodyRec* r = RecOf(o)) return r->serial;
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    return p ? static_cast<uint64_t>(p->m_uniqueId) : 0;
}

bool Predicted(const btPersistentManifold* m) {
    return m->getNumContacts() > 0 && (m->getContactPoint(0).m_contactPointFlags & kPredictedContact) != 0;
}

auto ManifoldKey(const btPersistentManifold* m) {
    const bool empty = m->getNumContacts() == 0;
    // Contacts between moving bodies first, then those with static things, then those with kinematic
    // ones: the board's friction has the last word over stones resting side by side (they do not
    // creep), and what is moved by code over what stands still.
    auto rank = [](const btCollisionObject* o) {
        return o->isKinematicObject() ? 2 : o->isStaticObject() ? 1 : 0;
    };
    const int fixed = std::max(rank(m->getBody0()), rank(m->getBody1()));
    const int i0 = empty ? 0 : m->getContactPoint(0).m_index0;
    const int i1 = empty ? 0 : m->getContactPoint(0).m_index1;
    return std::make_tuple(empty, fixed, OrderOf(m->getBody0()), OrderOf(m->getBody1()), Predicted(m), i0,
                           i1);
}

/// Bullet unites islands over every pair its broadphase cache holds, in the cache's order, which
/// depends on the history of the cache (a pair lingers there for a while after its boxes part). This
/// one unites only the pairs whose boxes overlap now, in body order, so the islands (and which sleeping
/// bodies a step wakes) follow from the bodies alone.
class FixedOrderIslands : public btSimulationIslandManager {
  public:
    void updateActivationState(btCollisionWorld* world, btDispatcher*) override {
        // As Bullet's own (built with its static-island optimisation): the moving objects are numbered
        // in world order, and only they take part in the union-find.
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        int index = 0;
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1);
        }
        initUnionFind(index);
        unions_.clear();
        btOverlappingPairCache* cache = world->getPairCache();
        const int n = cache->getNumOverlappingPairs();
        const btBroadphasePair* pairs = n > 0 ? cache->getOverlappingPairArrayPtr() : nullptr;
        for (int i = 0; i < n; ++i) {
            const btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
            const btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
            auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
            if (!o0 || !o1 || !o0->mergesSimulationIslands() || !o1->mergesSimulationIslands()) continue;
            if (!TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) continue;
            const int a = o0->getIslandTag(), b = o1->getIslandTag();
            unions_.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(unions_.begin(), unions_.end());
        for (const auto& [a, b] : unions_) getUnionFind().unite(a, b);
    }

  private:
    std::vector<std::pair<int, int>> unions_;
};

bool Same(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, sizeof(btScalar) * 3) == 0; }
bool IsPositiveZero(const btVector3& v) {
    static const btVector3 zero(0, 0, 0);
    return Same(v, zero);
}

}  // namespace

StepWorld::~StepWorld() { releasePredictiveContacts(); }

void StepWorld::updateAabbs() {
    // As Bullet's, which (forced to) updates every object every step; a resting convex body's box is
    // the one worked out before, handed to the broadphase the same way.
    const int n = m_collisionObjects.size();
    if (static_cast<int>(resting_.size()) < n) resting_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        Resting& r = resting_[static_cast<size_t>(i)];
        const btCollisionShape* shape = o->getCollisionShape();
        const bool cacheable = !o->isActive() && shape && shape->isConvex() && o->getBroadphaseHandle();
        if (!cacheable) {
            if (r.object == o) r.boxKnown = false;
            updateSingleAabb(o);
            continue;
        }
        const bool same = r.object == o && r.boxKnown && r.shape == shape &&
                          Same(r.world, o->getWorldTransform()) &&
                          Same(r.interpolation, o->getInterpolationWorldTransform()) &&
                          Same(r.scaling, shape->getLocalScaling()) && r.margin == shape->getMargin();
        if (same) {
            m_broadphasePairCache->setAabb(o->getBroadphaseHandle(), r.boxMin, r.boxMax, m_dispatcher1);
            continue;
        }
        updateSingleAabb(o);
        if (r.object != o || !Same(r.world, o->getWorldTransform()) ||
            !Same(r.interpolation, o->getInterpolationWorldTransform()))
            r.predicted = false;
        r.object = o;
        r.world = o->getWorldTransform();
        r.interpolation = o->getInterpolationWorldTransform();
        r.shape = shape;
        r.scaling = shape->getLocalScaling();
        r.margin = shape->getMargin();
        // The box as the broadphase took it (Bullet takes none and stops the object if it is huge).
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        r.boxKnown = o->getActivationState() != DISABLE_SIMULATION;
        r.boxMin = proxy->m_aabbMin;
        r.boxMax = proxy->m_aabbMax;
    }
}

void StepWorld::predictUnconstraintMotion(btScalar timeStep) {
    // As Bullet's (damping, then the predicted pose into the interpolation pose), but a sleeping body
    // that stands still (no velocity at all) and was predicted from this same pose keeps its prediction.
    if (static_cast<int>(resting_.size()) < m_collisionObjects.size())
        resting_.resize(static_cast<size_t>(m_collisionObjects.size()));
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        const int at = body->getWorldArrayIndex();
        Resting* r =
            at >= 0 && at < static_cast<int>(resting_.size()) ? &resting_[static_cast<size_t>(at)] : nullptr;
        const bool still = !body->isActive() && IsPositiveZero(body->getLinearVelocity()) &&
                           IsPositiveZero(body->getAngularVelocity());
        if (still && r && r->object == body && r->predicted && Same(r->world, body->getWorldTransform()) &&
            Same(r->interpolation, body->getInterpolationWorldTransform()))
            continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        if (!r) continue;
        if (still && IsPositiveZero(body->getLinearVelocity()) &&
            IsPositiveZero(body->getAngularVelocity())) {
            // The box made from the old interpolation pose no longer holds.
            if (r->object != body || !Same(r->world, body->getWorldTransform()) ||
                !Same(r->interpolation, body->getInterpolationWorldTransform()))
                r->boxKnown = false;
            r->object = body;
            r->world = body->getWorldTransform();
            r->interpolation = body->getInterpolationWorldTransform();
            r->predicted = true;
        } else if (r->object == body) {
            r->predicted = false;
        }
    }
}

void StepWorld::Tune(int solverIterations) {
    btContactSolverInfo& info = getSolverInfo();
    info.m_numIterations = solverIterations;
    // Two friction directions per point: with one (along the sliding velocity) a stone that stops gets
    // its friction direction swapped for an arbitrary one and kicks.
    info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    // Correct contact penetration quickly: a stone braking on its front rim otherwise comes to rest tipped
    // and a millimetre or two into the board.
    info.m_erp2 = 0.8f;
    getDispatchInfo().m_allowedCcdPenetration = kAllowedCcdPenetration;
    // Pairs are dispatched, and contacts solved, in the order of the bodies' broadphase ids rather than
    // the order the pair cache happens to hold them in.
    getDispatchInfo().m_deterministicOverlappingPairs = true;
    if (!dynamic_cast<FixedOrderIslands*>(m_islandManager)) {
        // Allocated the way Bullet allocates its own, which the world's destructor frees.
        if (m_ownsIslandManager) {
            m_islandManager->~btSimulationIslandManager();
            btAlignedFree(m_islandManager);
        }
        void* mem = btAlignedAlloc(sizeof(FixedOrderIslands), 16);
        m_islandManager = new (mem) FixedOrderIslands();
        m_ownsIslandManager = true;
    }
}

void StepWorld::SortManifolds() {
    const int n = m_dispatcher1->getNumManifolds();
    if (n == 0) return;
    btPersistentManifold** all = m_dispatcher1->getInternalManifoldPointer();
    // Each key made once, not in every comparison; the keys travel with their manifolds, so the sort
    // makes the same comparisons and the same order as sorting the manifolds by key directly.
    using Keyed = std::pair<decltype(ManifoldKey(all[0])), btPersistentManifold*>;
    static thread_local std::vector<Keyed> keyed;
    keyed.clear();
    for (int i = 0; i < n; ++i) keyed.emplace_back(ManifoldKey(all[i]), all[i]);
    const auto byKey = [](const Keyed& a, const Keyed& b) { return a.first < b.first; };
    // Mostly the manifolds stand as the last step left them: keys that already rise strictly have one
    // order only, the one the sort would give, and need no sort.
    const bool rising = std::adjacent_find(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
                            return !(a.first < b.first);
                        }) == keyed.end();
    if (!rising) std::sort(keyed.begin(), keyed.end(), byKey);
    for (int i = 0; i < n; ++i) {
        all[i] = keyed[static_cast<size_t>(i)].second;
        all[i]->m_index1a = i;
    }
}

const PartMaterial* StepWorld::ChildMaterial(const btCollisionObject* obj, int index) {
    const btCollisionShape* s = obj->getCollisionShape();
    if (!s || !s->isCompound() || index < 0) return nullptr;
    auto* compound = static_cast<const btCompoundShape*>(s);
    if (index >= compound->getNumChildShapes()) return nullptr;
    return static_cast<const PartMaterial*>(compound->getChildShape(index)->getUserPointer());
}

void StepWorld::ForgetObject(const btCollisionObject* obj) {
    ForgetResting();
    for (int i = 0; i < m_predictiveManifolds.size();) {
        btPersistentManifold* m = m_predictiveManifolds[i];
        if (m->getBody0() == obj || m->getBody1() == obj) {
            m_dispatcher1->releaseManifold(m);
            m_predictiveManifolds.removeAtIndex(i);
        } else {
            ++i;
        }
    }
}

bool StepWorld::NeedsSweep(btRigidBody* body, btScalar timeStep, btTransform& predicted) const {
    if (!body->isActive() || body->isStaticOrKinematicObject()) return false;
    if (!getDispatchInfo().m_useContinuous || body->getCcdSquareMotionThreshold() <= 0) return false;
    if (!body->getCollisionShape()->isConvex()) return false;
    body->predictIntegratedTransform(timeStep, predicted);
    btScalar motion2 = (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2();
    return motion2 > body->getCcdSquareMotionThreshold();
}

bool StepWorld::Sweep(btRigidBody* body, const btTransform& to, bool fixedOnly, Hit& hit) {
    const btTransform& from = body->getWorldTransform();
    btTransform target(from.getBasis(), to.getOrigin());
    SweepCallback cb(body, from.getOrigin(), target.getOrigin(), getDispatchInfo().m_allowedCcdPenetration,
                     getPairCache()->getOverlapFilterCallback(), fixedOnly);
    cb.m_collisionFilterGroup = body->getBroadphaseHandle()->m_collisionFilterGroup;
    cb.m_collisionFilterMask = body->getBroadphaseHandle()->m_collisionFilterMask;
    convexSweepTest(static_cast<const btConvexShape*>(body->getCollisionShape()), from, target, cb, 0);
    if (!cb.hasHit() || cb.m_closestHitFraction >= 1) return false;
    hit.object = cb.m_hitCollisionObject;
    hit.point = cb.m_hitPointWorld;
    hit.normal = cb.m_hitNormalWorld;
    hit.fraction = cb.m_closestHitFraction;
    hit.childIndex = cb.childIndex;
    return true;
}

void StepWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    predicted_.clear();
    // Drop the points that no longer match the geometry before the narrowphase runs: Bullet refreshes
    // only afterwards, so a manifold still full of stale points gets no extra points that step, and a
    // sliding stone ends up on one point every other step, rocking and sinking into the board.
    // Between two resting bodies whose poses have not changed since their contact was last brought up
    // to date the points are already what a refresh would make of them.
    const int manifolds = m_dispatcher1->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const bool resting = !a->isActive() && !b->isActive();
        if (resting) {
            auto it = restingContacts_.find(m);
            if (it != restingContacts_.end() && it->second.a == a && it->second.b == b &&
                Same(it->second.worldA, a->getWorldTransform()) &&
                Same(it->second.worldB, b->getWorldTransform()))
                continue;
        }
        m->refreshContactPoints(a->getWorldTransform(), b->getWorldTransform());
        if (resting)
            restingContacts_[m] = {a, b, a->getWorldTransform(), b->getWorldTransform()};
        else
            restingContacts_.erase(m);
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        btTransform predicted;
        if (!NeedsSweep(body, timeStep, predicted)) continue;
        Hit hit;
        if (!Sweep(body, predicted, false, hit)) continue;
        // A contact ahead of time: the solve lets the mover close the gap and no more, so it meets the other
        // where it first touches it, this step. Its side acts through its centre of mass, as in Bullet: one
        // point at a rim would spin a flat stone instead of stopping it. The bounce is added after the step
        // (Bullet resolves such contacts without one).
        const btVector3 motion = predicted.getOrigin() - body->getWorldTransform().getOrigin();
        const btVector3 onA = body->getWorldTransform().getOrigin();
        const btVector3& onB = hit.point;
        const btScalar gap = std::max(btScalar(0), -motion.dot(hit.normal) * hit.fraction);
        btManifoldPoint pt(btVector3(0, 0, 0), hit.object->getWorldTransform().invXform(onB), hit.normal,
                           gap);
        pt.m_positionWorldOnA = onA;
        pt.m_positionWorldOnB = onB;
        pt.m_contactPointFlags |= kPredictedContact;
        pt.m_index0 = -1;
        pt.m_index1 = hit.childIndex;
        ApplyMaterial(pt, body, hit.object);
        btPersistentManifold* manifold = m_dispatcher1->getNewManifold(body, hit.object);
        m_predictiveManifolds.push_back(manifold);
        manifold->addManifoldPoint(pt, true);
        auto* other = btRigidBody::upcast(const_cast<btCollisionObject*>(hit.object));
        Predicted p;
        p.manifold = manifold;
        p.mover = body;
        p.surface = other;
        p.other = other && other->getInvMass() > 0 ? other : nullptr;
        p.normal = hit.normal;
        p.pointOnOther = onB;
        p.approach = -(body->getLinearVelocity() - VelocityAt(other, onB)).dot(hit.normal);
        p.restitution = pt.m_combinedRestitution;
        predicted_.push_back(p);
        // A sleeping body that is about to be struck must take part in this step's solve.
        if (other && !other->isStaticOrKinematicObject() && !other->isActive()) other->activate(true);
    }
}

void StepWorld::integrateTransforms(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
        btTransform predicted;
        if (NeedsSweep(body, timeStep, predicted)) {
            // The solve may have left motion that still runs into something fixed: stop where it first
            // touches. Moving bodies are left out: the sweep sees them where they were, not where this
            // step takes them, and would stop a stone short of one it has just struck.
            Hit hit;
            if (Sweep(body, predicted, true, hit)) {
                body->setHitFraction(hit.fraction);
                body->predictIntegratedTransform(timeStep * hit.fraction, predicted);
                body->setHitFraction(0);
            }
        } else {
            body->predictIntegratedTransform(timeStep, predicted);
        }
        body->proceedToTransform(predicted);
    }
    BouncePredicted();
}

void StepWorld::BouncePredicted() {
    const btScalar threshold = getSolverInfo().m_restitutionVelocityThreshold;
    for (const Predicted& p : predicted_) {
        btManifoldPoint& pt = p.manifold->getContactPoint(0);
        if (pt.m_appliedImpulse <= 0) continue;  // the solve did not need it: no meeting this step
        // Now touching: leave with the bounce of the approach speed they had before the step.
        const btScalar target = p.approach > threshold ? p.approach * p.restitution : 0;
        const btScalar now =
            (p.mover->getLinearVelocity() - VelocityAt(p.surface, p.pointOnOther)).dot(p.normal);
        if (now >= target) continue;
        btScalar inverseMass = p.mover->getInvMass();
        btVector3 arm(0, 0, 0);
        if (p.other) {
            arm = p.pointOnOther - p.other->getCenterOfMassPosition();
            const btVector3 axis = arm.cross(p.normal);
            inverseMass += p.other->getInvMass() + axis.dot(p.other->getInvInertiaTensorWorld() * axis);
        }
        if (inverseMass <= 0) continue;
        const btScalar impulse = (target - now) / inverseMass;
        p.mover->applyCentralImpulse(p.normal * impulse);
        if (p.other) p.other->applyImpulse(-p.normal * impulse, arm);
        pt.m_appliedImpulse += impulse;
    }
}

void StepWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    const int n = m_dispatcher1->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int p = 0; p < points; ++p) {
            btManifoldPoint& pt = m->getContactPoint(p);
            ApplyMaterial(pt, m->getBody0(), m->getBody1());
            if (pt.m_contactPointFlags & kPredictedContact)
                pt.m_combinedRestitution = 0;  // bounced afterwards
        }
    }
    // Bullet's island walk takes the manifolds in the dispatcher's order (empty ones left out, with the
    // deterministic setting) and sorts them by island and body with a quicksort, which is deterministic
    // for a given input: in the fixed order, the solve no longer depends on the caches' history.
    SortManifolds();
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

}  // namespace eng::physics_detail
