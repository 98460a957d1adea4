// The Bullet side of a PhysicsWorld: registration of components, bodies built from colliders, the step.
#include "engine/physics/bullet_world.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/access.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/rigidbody.h"

namespace eng {

using physics_detail::Access;
using physics_detail::BodyKind;
using physics_detail::BodyRec;
using physics_detail::ColliderRec;
using physics_detail::FromBt;
using physics_detail::ToBt;

namespace physics_detail {

// The order of the tests matters: two triggers, and two objects of one Rigidbody, are refused
// before the dynamic test could accept them.
bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* pa, btBroadphaseProxy* pb) const {
    const BodyRec* a = RecOf(static_cast<const btCollisionObject*>(pa->m_clientObject));
    const BodyRec* b = RecOf(static_cast<const btCollisionObject*>(pb->m_clientObject));
    if (!a || !b) return true;
    if (a->trigger && b->trigger) return false;
    // Bodies without a Rigidbody hold null here, so null must not count as a shared owner.
    if (a->rb && a->rb == b->rb) return false;
    if (a->kind == BodyKind::Dynamic || b->kind == BodyKind::Dynamic) return true;
    // A trigger notices kinematic bodies and the triggers that ride on bodies, not other static colliders.
    if (a->trigger || b->trigger) return a->kind != BodyKind::Static || b->kind != BodyKind::Static;
    return false;
}

}  // namespace physics_detail

namespace {

// Floor for a dynamic body's mass: Bullet takes mass 0 as static, and ApplyPushes divides by the
// mass.
constexpr float kMinMass = 1e-7f;

// The comparison is exact: the slightest offset makes Build wrap a moving body's single collider
// in a compound.
bool IsIdentity(const ColliderRec* r) { return r->localPos == Vec3(0) && r->localRot == Quat(1, 0, 0, 0); }

// Destroys the element that owns `p`, so `p` dangles afterwards. The others keep their order; an
// unknown `p` changes nothing.
template <class T>
void EraseOne(std::vector<T>& v, const typename T::element_type* p) {
    auto it = std::find_if(v.begin(), v.end(), [p](const T& e) { return e.get() == p; });
    if (it != v.end()) v.erase(it);
}

}  // namespace

PhysicsWorld::Impl::Impl(const PhysicsWorldDesc& d) : desc(d) {
    world.Tune(std::max(1, d.solverIterations));
    world.setGravity(ToBt(d.gravity));
    world.getPairCache()->setOverlapFilterCallback(&filter);
}

// The record lists are declared after the world and so die before it. Bodies must leave the world
// here, or it would be left pointing at freed objects.
PhysicsWorld::Impl::~Impl() {
    world.ReleasePredictiveContacts();
    for (auto& b : bodies)
        if (b->inWorld) world.removeRigidBody(b->body.get());
    // Components outlive their world only if the engine is torn down out of order; leave them clean.
    for (auto& r : colliders) Access::Rec(*r->collider) = nullptr;
    // Serial 0 means unregistered, so these can be registered again.
    for (Rigidbody* rb : rigidbodies) {
        Access::Body(*rb) = nullptr;
        Access::Serial(*rb) = 0;
    }
}

// ---- registration ----

void PhysicsWorld::Impl::AddCollider(Collider* c) {
    // A record pointer means the collider is already registered, so OnEnable and AdoptExisting may
    // both report it.
    if (Access::Rec(*c)) return;
    auto r = std::make_unique<ColliderRec>();
    r->collider = c;
    r->handle = c->id();
    r->serial = nextSerial++;
    r->isTrigger = c->isTrigger;
    Access::Rec(*c) = r.get();
    colliders.push_back(std::move(r));
    // Nothing enters Bullet yet: the record waits with a null body until Sync places it.
    structureDirty = true;
}

// Takes effect at once instead of waiting for Sync. A static or follower body goes with its one
// collider; a Rigidbody's body stays, out of Bullet and dirty, until Sync rebuilds it from the
// parts left.
void PhysicsWorld::Impl::RemoveCollider(Collider* c) {
    ColliderRec* r = Access::Rec(*c);
    if (!r) return;
    if (BodyRec* b = r->body) {
        // Out of Bullet at once: the shape goes with the record.
        TakeOut(b);
        Detach(r);
        if (!b->moving()) DeleteBody(b);
    }
    contacts.Forget(r->serial);
    Access::Rec(*c) = nullptr;
    EraseOne(colliders, r);
    structureDirty = true;
}

// The serial doubles as the "registered" mark. It works because `nextSerial` starts at 1, so no
// component is handed 0.
void PhysicsWorld::Impl::AddRigidbody(Rigidbody* rb) {
    if (Access::Serial(*rb) != 0) return;
    Access::Serial(*rb) = nextSerial++;
    rigidbodies.push_back(rb);
    structureDirty = true;
}

// Colliders are detached, not removed: they keep their records and wait for Sync, which makes them
// static or puts them on a Rigidbody further up.
void PhysicsWorld::Impl::RemoveRigidbody(Rigidbody* rb) {
    auto it = std::find(rigidbodies.begin(), rigidbodies.end(), rb);
    if (it == rigidbodies.end()) return;
    rigidbodies.erase(it);
    if (BodyRec* b = Access::Body(*rb)) {
        TakeOut(b);
        while (!b->parts.empty()) Detach(b->parts.back());
        DeleteBody(b);
    }
    // A follower lives on until Sync, so it must not keep this pointer. With a null `rb` it
    // matches no owner there, and its collider gets a new body.
    for (auto& b : bodies)
        if (b->kind == BodyKind::Follower && b->rb == rb) b->rb = nullptr;
    Access::Serial(*rb) = 0;
    // A body that comes back starts at rest where its transform is.
    Access::StoredVelocity(*rb) = Vec3(0);
    Access::StoredAngularVelocity(*rb) = Vec3(0);
    Access::Pending(*rb) = {};
    structureDirty = true;
}

// Both loops run backwards because each removal erases the current entry, and the entries below it
// keep their places.
void PhysicsWorld::Impl::DropDying() {
    for (size_t i = rigidbodies.size(); i-- > 0;)
        if (rigidbodies[i]->destroyed()) RemoveRigidbody(rigidbodies[i]);
    for (size_t i = colliders.size(); i-- > 0;)
        if (colliders[i]->collider->destroyed()) RemoveCollider(colliders[i]->collider);
}

void PhysicsWorld::Impl::AdoptExisting() {
    // Set before the engine check, so a Sync without an engine also counts as the one attempt.
    adopted = true;
    Engine* e = Engine::CurrentOrNull();
    if (!e) return;
    // Components that were enabled before this world existed.
    for (GameObject* g : e->AllObjects()) {
        if (!g->activeInHierarchy()) continue;
        for (auto& c : g->components()) {
            if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                AddRigidbody(rb);
            else if (auto* col = dynamic_cast<Collider*>(c.get()))
                AddCollider(col);
        }
    }
}

// ---- bodies ----

BodyRec* PhysicsWorld::Impl::NewBody(BodyKind kind, Rigidbody* rb, GameObject* object, uint32_t serial) {
    auto b = std::make_unique<BodyRec>();
    b->kind = kind;
    b->rb = rb;
    b->object = object;
    b->serial = serial;
    b->trigger = kind == BodyKind::Follower;
    BodyRec* raw = b.get();
    // This is only a record: its default `dirty` makes Sync call Build, which creates the
    // btRigidBody. The list holds pointers, so `raw` stays valid as the list grows.
    bodies.push_back(std::move(b));
    return raw;
}

// Frees the record and its btRigidBody, so `b` is gone afterwards. Colliders still on it keep
// their records and wait for Sync.
void PhysicsWorld::Impl::DeleteBody(BodyRec* b) {
    TakeOut(b);
    for (ColliderRec* r : b->parts) r->body = nullptr;
    // A follower shares the Rigidbody pointer without being its body, so only a moving body clears
    // the link.
    if (b->moving() && b->rb && Access::Body(*b->rb) == b) Access::Body(*b->rb) = nullptr;
    EraseOne(bodies, b);
    structureDirty = true;
}

// `r` must not be on another body: nothing here takes it off the old list. Its place in `parts`
// becomes its child index if Build makes a compound.
void PhysicsWorld::Impl::Attach(ColliderRec* r, BodyRec* b) {
    b->parts.push_back(r);
    r->body = b;
    r->shapeDirty = true;  // a mesh builds differently on a moving body
    b->dirty = true;
}

// Callers take the body out of Bullet first, because the erase shifts the places of later parts,
// and a compound still in the world would report the old indexes.
void PhysicsWorld::Impl::Detach(ColliderRec* r) {
    BodyRec* b = r->body;
    if (!b) return;
    b->parts.erase(std::find(b->parts.begin(), b->parts.end(), r));
    b->dirty = true;
    r->body = nullptr;
}

// The flags are set even for a body already out, so Sync rebuilds it either way. The btRigidBody
// itself is kept with its velocity, and Build reuses it.
void PhysicsWorld::Impl::TakeOut(BodyRec* b) {
    b->dirty = true;
    structureDirty = true;
    if (!b->inWorld) return;
    btRigidBody* body = b->body.get();
    // Must come before the removal, which drops the manifolds this walks. Otherwise a body asleep
    // on top would stay hanging in the air.
    WakeTouching(body);
    world.ForgetObject(body);
    world.removeRigidBody(body);
    b->inWorld = false;
}

// Finds the nearest registered Rigidbody, starting at the collider's own object. One with serial 0
// is passed over, so the collider can end up on a Rigidbody higher up.
Rigidbody* PhysicsWorld::Impl::OwnerOf(const Collider* c) const {
    for (const Transform* t = &c->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && Access::Serial(*rb) != 0) return rb;
    return nullptr;
}

// Reads the component again and marks what is out of date; Sync does the rebuilding. A new
// description or scale needs a new shape, while a new pose needs only the body rebuilt.
void PhysicsWorld::Impl::Place(ColliderRec* r) const {
    Collider* c = r->collider;
    GameObject* g = c->gameObject();
    ShapeDesc d = c->Describe();
    Vec3 scale = g->transform().lossyScale();
    if (!(d == r->desc) || scale != r->scale) {
        r->desc = d;
        r->scale = scale;
        r->shapeDirty = true;
        if (r->body) r->body->dirty = true;
    }
    // The shape's pose in its body's frame, from local values only, so it is bit-stable while nothing
    // moves relative to the body.
    Vec3 pos = c->center;
    Quat rot(1, 0, 0, 0);
    const GameObject* frame = r->body ? r->body->object : g;
    // Climbs from the collider's object up to, but not including, the body's object. Example
    // without rotation: center (1,0,0) on a child at (0,2,0) with scale 2 gives (2,2,0); if the
    // body's object has scale 3, the line after the loop makes it (6,6,0).
    for (const GameObject* n = g; n && n != frame;) {
        const Transform& t = n->transform();
        pos = t.localPosition + t.localRotation * (t.localScale * pos);
        rot = t.localRotation * rot;
        n = t.parent() ? &t.parent()->gameObject() : nullptr;
    }
    // Bullet's body transform holds no scale, so the frame's own scale has to go into the offset.
    pos *= frame == g ? scale : frame->transform().lossyScale();
    if (pos != r->localPos || rot != r->localRot) {
        r->localPos = pos;
        r->localRot = rot;
        if (r->body) r->body->dirty = true;
    }
    r->material.friction = std::max(0.0f, c->friction);
    r->material.restitution = std::clamp(c->bounciness, 0.0f, 1.0f);
    // Comes from the shape last built; Sync sets it again once a new one exists.
    r->material.rollingFriction = r->built.rollingFriction;
}

// Gives each Rigidbody a body of the right kind, moves colliders to the bodies they belong to,
// then rebuilds what is dirty. With nothing flagged it returns early.
void PhysicsWorld::Impl::Sync() {
    if (!adopted) AdoptExisting();
    DropDying();
    if (!structureDirty) return;
    structureDirty = false;

    // Rigidbodies come first, because the collider loop below attaches to the bodies made here.
    for (Rigidbody* rb : rigidbodies) {
        BodyKind want = rb->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
        // A reference into the component, so assigning the new record also links the Rigidbody to
        // it.
        BodyRec*& b = Access::Body(*rb);
        if (!b) {
            b = NewBody(want, rb, rb->gameObject(), Access::Serial(*rb));
        } else if (b->kind != want) {
            // The record and its parts stay; only the kind changes, and Build configures the same
            // btRigidBody again.
            TakeOut(b);
            b->kind = want;
            for (ColliderRec* r : b->parts) r->shapeDirty = true;
        }
    }

    // Each collider onto the body it belongs to.
    auto move = [this](ColliderRec* r, BodyRec* to) {
        // The old body leaves Bullet before it loses a part. An emptied static or follower record
        // is deleted, but a Rigidbody's body stays even without parts.
        if (BodyRec* from = r->body) {
            TakeOut(from);
            Detach(r);
            if (!from->moving() && from->parts.empty()) DeleteBody(from);
        }
        Attach(r, to);
    };
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderRec* r = colliders[i].get();
        Collider* c = r->collider;
        Rigidbody* owner = OwnerOf(c);
        r->isTrigger = c->isTrigger;
        if (c->isTrigger) {
            BodyKind k = owner ? BodyKind::Follower : BodyKind::Static;
            // Toggling `isTrigger`, or gaining, losing or changing the Rigidbody above, fails this
            // test and leads to a new body.
            if (r->body && r->body->trigger && r->body->kind == k && r->body->rb == owner) continue;
            // A trigger needs an object of its own even below a Rigidbody, because Bullet's
            // no-response flag holds for a whole collision object, not for one child shape.
            BodyRec* b = NewBody(k, owner, c->gameObject(), r->serial);
            // NewBody marks only followers as triggers, so a static trigger needs this.
            b->trigger = true;
            move(r, b);
        } else if (owner) {
            if (r->body == Access::Body(*owner)) continue;
            move(r, Access::Body(*owner));
        } else {
            if (r->body && r->body->kind == BodyKind::Static && !r->body->trigger) continue;
            move(r, NewBody(BodyKind::Static, nullptr, c->gameObject(), r->serial));
        }
    }

    // Every changed body out of Bullet before any shape it uses is replaced; then shapes; then bodies in.
    for (auto& b : bodies)
        if (b->dirty) TakeOut(b.get());
    for (auto& up : colliders) {
        ColliderRec* r = up.get();
        if (!r->body) continue;
        // Runs after the colliders have been attached, since the pose is relative to the body's
        // object.
        Place(r);
        if (!r->shapeDirty) continue;
        TakeOut(r->body);  // no body may hold the shape while it is replaced
        std::string warning;
        r->built = physics_detail::BuildShape(r->desc, r->scale, r->body->moving(), &warning);
        // The shape points into the heap-allocated record, so a later friction or bounciness
        // change is seen through the pointer without a rebuild.
        r->built.shape->setUserPointer(&r->material);
        r->material.rollingFriction = r->built.rollingFriction;
        r->shapeDirty = false;
        // Warns once per collider, however often its shape is rebuilt.
        if (!warning.empty() && !r->warned) {
            r->warned = true;
            Log::Warning("physics: '" + r->collider->gameObject()->name + "': " + warning);
        }
    }
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i]->dirty) Build(bodies[i].get());
    // Cleared a second time because TakeOut and DeleteBody raised it above for work this call has
    // now finished.
    structureDirty = false;
}

// Picks the shape, makes or reuses the btRigidBody, and adds it at its transform's pose. The body
// must be out of Bullet on entry.
void PhysicsWorld::Impl::Build(BodyRec* b) {
    btCollisionShape* shape = nullptr;
    b->compound = false;
    if (b->parts.empty()) {
        // A Rigidbody without colliders still falls and can be pushed.
        b->ownShape = std::make_unique<btEmptyShape>();
        shape = b->ownShape.get();
    } else if (!b->moving() || (b->parts.size() == 1 && IsIdentity(b->parts[0]))) {
        // Static records hold one collider, offset through the body's pose; a single centred collider
        // on a moving body keeps its convex shape, which continuous collision needs.
        shape = b->parts[0]->built.shape.get();
        // This frees an old compound before setCollisionShape below replaces it in the body, one
        // more reason the body must be out of the world.
        b->ownShape.reset();
    } else {
        // The argument turns on Bullet's bounding tree over the children: 9 parts get one, 8 do
        // not.
        auto compound = std::make_unique<btCompoundShape>(b->parts.size() > 8);
        for (ColliderRec* r : b->parts)
            compound->addChildShape(btTransform(ToBt(r->localRot), ToBt(r->localPos)), r->built.shape.get());
        shape = compound.get();
        b->ownShape = std::move(compound);
        b->compound = true;
    }
    if (!b->body) {
        // Mass 0 is only a start; Configure sets the real one. There is no motion state, because
        // FollowTransforms and WriteBack copy the poses.
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shape);
        b->body = std::make_unique<btRigidBody>(ci);
        b->body->setUserPointer(b);
        if (b->kind == BodyKind::Dynamic) {
            // Velocity kept on the component moves into the new body and is cleared, so it is
            // applied once.
            b->body->setLinearVelocity(ToBt(Access::StoredVelocity(*b->rb)));
            b->body->setAngularVelocity(ToBt(Access::StoredAngularVelocity(*b->rb)));
            Access::StoredVelocity(*b->rb) = Vec3(0);
            Access::StoredAngularVelocity(*b->rb) = Vec3(0);
        }
    } else {
        b->body->setCollisionShape(shape);
    }
    // Needs the final shape for inertia and the motion threshold, and must precede addRigidBody,
    // which reads the body's flags.
    Configure(b);
    const Transform& t = b->object->transform();
    // Recording the pose keeps FollowTransforms from taking it for a move by code.
    b->lastPos = t.position();
    b->lastRot = t.rotation();
    PlaceBodyAt(b, b->lastPos, b->lastRot);
    world.addRigidBody(b->body.get());
    b->inWorld = true;
    b->dirty = false;
    b->restSteps = 0;
}

// Also called by DetectChanges on a body that stays in the world. It resets the activation state,
// which that caller saves and puts back.
void PhysicsWorld::Impl::Configure(BodyRec* b) {
    btRigidBody* body = b->body.get();
    // A Bullet body has one set of surface values, so the first part lends its own; a body without
    // parts gets the defaults.
    const physics_detail::PartMaterial m =
        b->parts.empty() ? physics_detail::PartMaterial{} : b->parts[0]->material;
    body->setFriction(m.friction);
    body->setRestitution(m.restitution);
    body->setRollingFriction(m.rollingFriction);
    body->setDamping(0, 0);  // drag is ours, applied each step
    body->setSleepingThresholds(desc.sleepLinearVelocity, desc.sleepAngularVelocity);
    // Cleared first because a reused body may have been of another kind before.
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b->kind != BodyKind::Dynamic) {
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setCcdMotionThreshold(0);
        b->mass = 0;
        if (b->kind == BodyKind::Static) {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        } else {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            // Bullet skips sleeping bodies when it derives kinematic velocities, so this one must
            // stay awake.
            body->forceActivationState(DISABLE_DEACTIVATION);
        }
        // Written after setMassProps, which marks a body of mass 0 as static by itself; this
        // replaces that mark for a kinematic body.
        body->setCollisionFlags(flags);
        body->updateInertiaTensor();
        return;
    }
    body->setCollisionFlags(flags);
    body->forceActivationState(ACTIVE_TAG);
    Rigidbody* rb = b->rb;
    b->inertiaPerKg =
        (!b->compound && !b->parts.empty()) ? b->parts[0]->built.inertiaPerKg : btVector3(0, 0, 0);
    b->mass = std::max(rb->mass, kMinMass);
    body->setMassProps(b->mass,
                       physics_detail::InertiaFor(*body->getCollisionShape(), b->inertiaPerKg, b->mass));
    b->useGravity = rb->useGravity;
    b->gravity = world.getGravity();
    if (b->useGravity) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(b->gravity);
    } else {
        // Without the flag, adding the body or changing the world's gravity would give it gravity
        // again.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    b->ccd = rb->continuousCollision;
    const btCollisionShape* shape = body->getCollisionShape();
    // A compound is not convex, so it gets 0, which turns continuous collision off. Otherwise the
    // threshold grows with the shape's thinnest half.
    body->setCcdMotionThreshold(b->ccd && shape->isConvex() ? physics_detail::kCcdMotionFraction *
                                                                  physics_detail::SmallestHalfExtent(*shape)
                                                            : 0);
    b->freeze[0] = rb->freezeRotationX;
    b->freeze[1] = rb->freezeRotationY;
    b->freeze[2] = rb->freezeRotationZ;
    // A factor of 0 stops new turning about that axis but does not clear spin the body already
    // has; DetectChanges does that.
    body->setAngularFactor(btVector3(b->freeze[0] ? 0 : 1, b->freeze[1] ? 0 : 1, b->freeze[2] ? 0 : 1));
    // setMassProps changes only the local inertia; this carries it into the world tensor, which
    // ApplyPushes reads.
    body->updateInertiaTensor();
}

void PhysicsWorld::Impl::PoseOf(const BodyRec* b, Vec3& pos, Quat& rot) const {
    b->object->transform().GetPositionAndRotation(pos, rot);
}

void PhysicsWorld::Impl::PlaceBodyAt(BodyRec* b, const Vec3& pos, const Quat& rot) {
    Vec3 p = pos;
    // Static and follower bodies have one shape, so its offset goes into the pose: localPos
    // (0,1,0) on an object at (5,0,0) turned 90 degrees about z gives (4,0,0). `localRot` is left
    // out because such a body's object is the collider's own, which keeps it identity.
    if (!b->moving() && !b->parts.empty()) p += rot * b->parts[0]->localPos;
    btTransform x = ToBt(p, rot);
    b->body->setWorldTransform(x);
    // Setting both poses makes this a jump: Bullet sees no motion between them.
    b->body->setInterpolationWorldTransform(x);
}

// A manifold can exist without contact points, so near neighbours may be woken too.
void PhysicsWorld::Impl::WakeTouching(const btCollisionObject* obj) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == obj   ? m->getBody1()
                                         : m->getBody1() == obj ? m->getBody0()
                                                                : nullptr;
        if (other && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// Bullet passes new gravity only to awake bodies, so it is set on each body here and sleeping ones
// are woken. A body with gravity off only has the value noted.
void PhysicsWorld::Impl::SetGravity(const Vec3& g) {
    world.setGravity(ToBt(g));
    for (auto& b : bodies) {
        if (b->kind != BodyKind::Dynamic || !b->body) continue;
        b->gravity = ToBt(g);
        if (b->useGravity) {
            b->body->setGravity(b->gravity);
            b->body->activate(true);
        }
    }
}

// ---- the step ----

void PhysicsWorld::Impl::DetectChanges() {
    // Finds edits made directly to component fields. What needs a rebuild raises `structureDirty`
    // for the Sync that follows in Step; other settings are applied in place.
    for (auto& up : colliders) {
        ColliderRec* r = up.get();
        if (!r->body) continue;
        const bool hadShapeChange = r->shapeDirty;
        Place(r);
        if ((r->shapeDirty && !hadShapeChange) || r->body->dirty) structureDirty = true;
        if (r->collider->isTrigger != r->isTrigger) structureDirty = true;
        BodyRec* b = r->body;
        // A compound is left out: its parts would overwrite each other's values on the one body.
        if (!b->compound && b->body && b->parts.size() == 1) {
            btRigidBody* body = b->body.get();
            if (body->getFriction() != r->material.friction) body->setFriction(r->material.friction);
            if (body->getRestitution() != r->material.restitution)
                body->setRestitution(r->material.restitution);
        }
    }
    for (auto& up : bodies) {
        BodyRec* b = up.get();
        if (!b->moving() || !b->inWorld) continue;
        Rigidbody* rb = b->rb;
        // Sync changes the kind, so the settings below wait: Configure would still use the old
        // one.
        if (rb->isKinematic != (b->kind == BodyKind::Kinematic)) {
            structureDirty = true;
            continue;
        }
        if (b->kind != BodyKind::Dynamic) continue;
        // Uses the same floor as Configure. Otherwise a mass of 0, stored as 1e-7, would look
        // changed at each step.
        if (std::max(rb->mass, kMinMass) != b->mass || rb->useGravity != b->useGravity ||
            rb->continuousCollision != b->ccd || rb->freezeRotationX != b->freeze[0] ||
            rb->freezeRotationY != b->freeze[1] || rb->freezeRotationZ != b->freeze[2]) {
            // Settings only; the body stays in the world with its velocity.
            btVector3 v = b->body->getLinearVelocity(), w = b->body->getAngularVelocity();
            const int state = b->body->getActivationState();
            Configure(b);
            b->body->setLinearVelocity(v);
            // Clears spin about a newly frozen axis: (1,2,3) with y frozen becomes (1,0,3).
            b->body->setAngularVelocity(w * b->body->getAngularFactor());
            b->body->forceActivationState(state);
            b->body->activate(true);
        }
    }
}

void PhysicsWorld::Impl::FollowTransforms(bool forStep) {
    for (auto& up : bodies) {
        BodyRec* b = up.get();
        if (!b->inWorld) continue;
        btRigidBody* body = b->body.get();
        Vec3 p;
        Quat q;
        PoseOf(b, p, q);
        switch (b->kind) {
            case BodyKind::Static:
            case BodyKind::Follower:
                if (p == b->lastPos && q == b->lastRot) break;
                b->lastPos = p;
                b->lastRot = q;
                PlaceBodyAt(b, p, q);
                world.updateSingleAabb(body);
                // What rests on a static body must notice that it moved. Nothing rests on a
                // follower, which gives no contact response.
                if (b->kind == BodyKind::Static) WakeTouching(body);
                break;
            case BodyKind::Kinematic: {
                auto& pend = Access::Pending(*b->rb);
                // The target replaces the transform's pose for this step but stays pending,
                // because WriteBack still has to write it to the transform.
                if (forStep && pend.hasPosition) p = pend.position;
                if (forStep && pend.hasRotation) q = pend.rotation;
                // The previous pose stays as the interpolation pose: Bullet derives the body's velocity
                // from the two, so what it pushes moves along.
                body->setWorldTransform(ToBt(p, q));
                // Outside a step nothing else refreshes the bounding box here; within one, Bullet
                // does it.
                if (!forStep) world.updateSingleAabb(body);
                break;
            }
            case BodyKind::Dynamic: {
                auto& pend = Access::Pending(*b->rb);
                const bool moved = p != b->lastPos || q != b->lastRot;
                const bool target = forStep && (pend.hasPosition || pend.hasRotation);
                if (!moved && !target) break;
                if (moved) {
                    // Takes the transform's pose before a target replaces `p`, since the transform
                    // does not hold the target yet.
                    b->lastPos = p;
                    b->lastRot = q;
                }
                if (forStep && pend.hasPosition) p = pend.position;
                if (forStep && pend.hasRotation) q = pend.rotation;
                if (target) {
                    // Used up here, unlike a kinematic target: WriteBack writes the simulated pose
                    // of a dynamic body.
                    pend.hasPosition = pend.hasRotation = false;
                }
                // Wakes what touched the body at its old place, before it jumps away.
                WakeTouching(body);
                PlaceBodyAt(b, p, q);
                body->activate(true);
                b->restSteps = 0;
                if (!forStep) world.updateSingleAabb(body);
                break;
            }
        }
    }
}

void PhysicsWorld::Impl::ApplyPushes(BodyRec* b, float dt) {
    btRigidBody* body = b->body.get();
    auto& p = Access::Pending(*b->rb);
    if (p.linear) {
        // Force and impulse are divided by mass, the other two are not. Along one axis, mass 2, dt
        // 0.02, force 10, impulse 4, acceleration 5 and velocity change 1 give (0.2 + 4) / 2 + 0.1
        // + 1 = 3.2.
        Vec3 dv = (p.force * dt + p.impulse) / b->mass + p.acceleration * dt + p.velocityChange;
        body->setLinearVelocity(body->getLinearVelocity() + ToBt(dv));
        body->activate(true);
    }
    if (p.angular) {
        // Torque and angular impulse go through the inverse inertia; the other two act directly on
        // the spin.
        btVector3 dw = body->getInvInertiaTensorWorld() * ToBt(p.torque * dt + p.angularImpulse) +
                       ToBt(p.angularAcceleration * dt + p.angularVelocityChange);
        body->setAngularVelocity(body->getAngularVelocity() + dw * body->getAngularFactor());
        body->activate(true);
    }
    // The assignment clears the whole record, but only the pushes are used up, so the move target
    // is saved around it.
    if (p.linear || p.angular) {
        const bool hasPosition = p.hasPosition, hasRotation = p.hasRotation;
        const Vec3 position = p.position;
        const Quat rotation = p.rotation;
        p = {};
        p.hasPosition = hasPosition;
        p.hasRotation = hasRotation;
        p.position = position;
        p.rotation = rotation;
        b->restSteps = 0;
    }
    if (body->isActive()) {
        const Rigidbody* rb = b->rb;
        // Dividing cannot reverse the motion, however strong the drag: drag 50 with dt 0.02 halves
        // the speed.
        if (rb->drag > 0) body->setLinearVelocity(body->getLinearVelocity() / (1 + rb->drag * dt));
        if (rb->angularDrag > 0)
            body->setAngularVelocity(body->getAngularVelocity() / (1 + rb->angularDrag * dt));
    }
    // Taken after pushes and drag but before the solver. `wasActive` lets WriteBack notice a body
    // that falls asleep during the step.
    b->preVelocity = body->getLinearVelocity();
    b->wasActive = body->isActive();
}

void PhysicsWorld::Impl::WriteBack(float) {
    const float lin2 = desc.sleepLinearVelocity * desc.sleepLinearVelocity;
    const float ang2 = desc.sleepAngularVelocity * desc.sleepAngularVelocity;
    for (auto& up : bodies) {
        BodyRec* b = up.get();
        if (!b->inWorld) continue;
        btRigidBody* body = b->body.get();
        if (b->kind == BodyKind::Kinematic) {
            auto& p = Access::Pending(*b->rb);
            // The step has used the target, so the transform now catches up with it.
            if (p.hasPosition || p.hasRotation) {
                Transform& t = b->object->transform();
                if (p.hasPosition) t.SetPosition(p.position);
                if (p.hasRotation) t.SetRotation(p.rotation);
                p.hasPosition = p.hasRotation = false;
            }
            continue;
        }
        if (b->kind != BodyKind::Dynamic) continue;
        const bool active = body->isActive();
        // A body that fell asleep in this step is written one last time, or its transform would
        // miss the final movement. One that slept throughout is left alone.
        if (active || b->wasActive) {
            const btTransform& x = body->getWorldTransform();
            Transform& t = b->object->transform();
            t.SetPosition(FromBt(x.getOrigin()));
            t.SetRotation(FromBt(x.getRotation()));
            // Read back what the transform holds, so only a later change by code counts as a move.
            t.GetPositionAndRotation(b->lastPos, b->lastRot);
        }
        if (!active) continue;
        // Bullet waits two seconds below its thresholds before sleeping; a stone that has stopped must read
        // zero at once, so a body slow for `restSteps` steps sleeps now.
        if (body->getLinearVelocity().length2() < lin2 && body->getAngularVelocity().length2() < ang2) {
            // The slow steps must be consecutive: with a limit of 3, the third in a row puts the
            // body to sleep, and one faster step starts the count again. A threshold of 0 turns
            // this off, since no squared speed is below 0.
            if (++b->restSteps >= desc.restSteps) {
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
                body->setActivationState(ISLAND_SLEEPING);
                b->restSteps = 0;
            }
        } else {
            b->restSteps = 0;
        }
    }
}

// The order matters. Destroyed components go before their fields are read, DetectChanges flags
// what Sync rebuilds, and poses are set before pushes and simulation. WriteBack precedes the
// contact news, so callbacks see the new transforms.
void PhysicsWorld::Impl::Step(float dt, ContactListener* listener, bool quiet) {
    ++steps;
    DropDying();
    DetectChanges();
    Sync();
    FollowTransforms(true);
    for (auto& up : bodies)
        if (up->inWorld && up->kind == BodyKind::Dynamic) ApplyPushes(up.get(), dt);
    // With 0 substeps Bullet advances by exactly `dt` in one go instead of cutting it into fixed
    // steps of its own.
    world.stepSimulation(dt, 0);
    WriteBack(dt);
    // Contacts are collected on a quiet step too, even when no listener is there to be told.
    contacts.Collect(dispatcher);
    if (!quiet)
        contacts.Dispatch();
    else if (listener)
        contacts.Deliver(*listener);
}

}  // namespace eng
