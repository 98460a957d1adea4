/*
 * Turns Bullet's contact manifolds into one-time enter events for collider pairs. Collect runs
 * after a step: it reduces the manifolds to one entry per pair, compares these with the sorted
 * keys in touching_ and records an event for each new pair. Dispatch or Deliver then replays the
 * events through Walk, to components or to a listener. Events hold handles instead of pointers,
 * because callbacks may destroy objects in between. Replaying does not clear events_, which stays
 * until the next Collect or Clear.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/rigidbody.h"

namespace eng::physics_detail {
namespace {

// The lower serial goes in the high half, so a pair has one key whichever body Bullet lists first,
// and sorting orders by lower serial, then higher. Serials 3 and 7 give 0x0000000300000007.
uint64_t KeyOf(uint32_t lo, uint32_t hi) { return (static_cast<uint64_t>(lo) << 32) | hi; }

// A dynamic body's velocity already includes the solver's response after the step, so the value
// stored before it is used. A static body counts as at rest.
btVector3 VelocityOf(const BodyRec* b) {
    if (b->kind == BodyKind::Dynamic) return b->preVelocity;
    if (b->kind == BodyKind::Kinematic) return b->body->getLinearVelocity();
    return btVector3(0, 0, 0);
}

// The cast is unchecked: pass only ids that were taken from a collider. A collider that is gone
// gives null.
Collider* ResolveCollider(HandleId id) { return static_cast<Collider*>(ResolveHandle(id)); }

/// Calls `fn` on each live, enabled component of the receiving collider's object, and of its body's
/// object when that is another one. Both colliders are resolved again before every call: a callback may
/// destroy either side, and then the remaining calls are skipped.
template <class Fn>
void CallOnReceiver(HandleId selfId, HandleId otherId, Fn&& fn) {
    Collider* self = ResolveCollider(selfId);
    if (!self || !ResolveCollider(otherId)) return;
    GameObject* objects[2] = {self->gameObject(), nullptr};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != objects[0])
        objects[1] = rb->gameObject();
    // Ids are taken before the first callback, since a raw object pointer could dangle after it. A
    // null id marks that there is no second object.
    const HandleId objectIds[2] = {objects[0]->id(), objects[1] ? objects[1]->id() : HandleId{}};
    for (int k = 0; k < 2; ++k) {
        if (objectIds[k].IsNull()) continue;
        // Indexing with a fresh size check each round, instead of iterators, survives a callback
        // that adds components and reallocates the list.
        for (size_t i = 0;; ++i) {
            Collider* me = ResolveCollider(selfId);
            Collider* other = ResolveCollider(otherId);
            auto* g = static_cast<GameObject*>(ResolveHandle(objectIds[k]));
            // Leaves this object only; the second one is still tried, and ends at once too if
            // either collider is gone.
            if (!me || !other || !g || !g->activeInHierarchy()) break;
            const auto& comps = g->components();
            if (i >= comps.size()) break;
            Component* c = comps[i].get();
            if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
            fn(*c, *other);
        }
    }
}

}  // namespace

void ContactTracker::Clear() {
    current_.clear();
    touching_.clear();
    events_.clear();
    points_.clear();
}

// The serial can sit in either half of a key. remove_if keeps the order of the rest, which Collect
// needs for its walk over sorted keys.
void ContactTracker::Forget(uint32_t serial) {
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [serial](uint64_t k) {
                                       return static_cast<uint32_t>(k >> 32) == serial ||
                                              static_cast<uint32_t>(k) == serial;
                                   }),
                    touching_.end());
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    current_.clear();
    events_.clear();
    points_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        BodyRec* r0 = RecOf(m->getBody0());
        BodyRec* r1 = RecOf(m->getBody1());
        if (!r0 || !r1) continue;
        if (!r0->compound && !r1->compound) {
            // One collider on each side: every point of the manifold belongs to the same pair.
            ColliderRec* c0 = PartOf(r0, -1);
            ColliderRec* c1 = PartOf(r1, -1);
            // Two triggers never form a pair, and a collider cannot touch itself.
            if (!c0 || !c1 || c0 == c1 || (c0->isTrigger && c1->isTrigger)) continue;
            const bool swap = c0->serial > c1->serial;
            ColliderRec* lo = swap ? c1 : c0;
            ColliderRec* hi = swap ? c0 : c1;
            const bool trigger = lo->isTrigger || hi->isTrigger;
            Entry e{KeyOf(lo->serial, hi->serial), lo, hi, trigger, false, btVector3(0, 0, 0)};
            for (int p = 0; p < n; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                // Triggers resolve nothing, so their impulse counts as zero and only an overlap
                // makes them strong.
                const btScalar impulse = trigger ? 0 : pt.m_appliedImpulse;
                if (impulse > 0 || pt.getDistance() < 0) e.strong = true;
                // The normal points at body 0.
                e.impulseOnLo += pt.m_normalWorldOnB * (swap ? -impulse : impulse);
            }
            current_.push_back(e);
            continue;
        }
        // In a compound, each point names its own child shapes, so one manifold can yield several
        // pairs and the colliders are looked up per point.
        const size_t firstOfManifold = current_.size();
        for (int p = 0; p < n; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            ColliderRec* c0 = PartOf(r0, pt.m_index0);
            ColliderRec* c1 = PartOf(r1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || (c0->isTrigger && c1->isTrigger)) continue;
            const bool swap = c0->serial > c1->serial;
            ColliderRec* lo = swap ? c1 : c0;
            ColliderRec* hi = swap ? c0 : c1;
            const uint64_t key = KeyOf(lo->serial, hi->serial);
            // Points of one manifold mostly share their pair; look back within this manifold only.
            Entry* e = nullptr;
            for (size_t k = current_.size(); k > firstOfManifold; --k)
                if (current_[k - 1].key == key) {
                    e = &current_[k - 1];
                    break;
                }
            if (!e) {
                current_.push_back({key, lo, hi, lo->isTrigger || hi->isTrigger, false, btVector3(0, 0, 0)});
                e = &current_.back();
            }
            const btScalar impulse = e->trigger ? 0 : pt.m_appliedImpulse;
            if (impulse > 0 || pt.getDistance() < 0) e->strong = true;
            // The normal points at body 0.
            e->impulseOnLo += pt.m_normalWorldOnB * (swap ? -impulse : impulse);
        }
    }
    // With no contacts now but some before, the code must go on, so that the ended pairs leave
    // touching_.
    if (current_.empty() && touching_.empty()) return;

    // Keys that already rise strictly (the manifolds come sorted by body) have the one order the sort
    // would give; equal keys are left to the sort, which decides the order they are merged in.
    const bool rising =
        std::adjacent_find(current_.begin(), current_.end(),
                           [](const Entry& a, const Entry& b) { return a.key >= b.key; }) == current_.end();
    if (!rising)
        std::sort(current_.begin(), current_.end(),
                  [](const Entry& a, const Entry& b) { return a.key < b.key; });
    // A pair can show up in several manifolds (a predicted hit beside the discrete contact): merge.
    size_t w = 0;
    // Equal keys are neighbours after the sort, so one pass compacts them in place: keys 5, 5, 9
    // become 5, 9 with w = 2. Impulses add up, and one strong entry makes the pair strong.
    for (size_t r = 0; r < current_.size(); ++r) {
        if (w > 0 && current_[w - 1].key == current_[r].key) {
            current_[w - 1].strong |= current_[r].strong;
            current_[w - 1].impulseOnLo += current_[r].impulseOnLo;
        } else {
            current_[w++] = current_[r];
        }
    }
    current_.resize(w);

    next_.clear();
    // Both lists are sorted, so t only moves forward. With touching_ {5, 9} and entries 5 weak, 7
    // strong, 8 weak: 5 stays, 7 is kept and raises an event, 8 is ignored until it becomes
    // strong, and 9 ends because it has no entry.
    size_t t = 0;
    for (const Entry& e : current_) {
        while (t < touching_.size() && touching_[t] < e.key) ++t;
        const bool was = t < touching_.size() && touching_[t] == e.key;
        if (e.strong || was) next_.push_back(e.key);
        if (e.strong && !was) {
            Event ev;
            ev.key = e.key;
            ev.lo = e.lo->handle;
            ev.hi = e.hi->handle;
            ev.trigger = e.trigger;
            ev.relativeVelocity = FromBt(VelocityOf(e.lo->body) - VelocityOf(e.hi->body));
            ev.impulseOnLo = FromBt(e.impulseOnLo);
            ev.firstPoint = ev.pointCount = 0;
            events_.push_back(ev);
        }
    }
    // Swapping keeps the capacity of both vectors for later steps.
    touching_.swap(next_);
    // Points are gathered for new collisions only, so resting contacts do not cost a further pass
    // over the manifolds.
    for (Event& ev : events_)
        if (!ev.trigger) GatherPoints(dispatcher, ev);
}

// Scans every manifold again, since a pair's points may be spread over several. The event stores
// an offset and a count, because points_ may reallocate as it grows.
void ContactTracker::GatherPoints(btCollisionDispatcher& dispatcher, Event& ev) {
    ev.firstPoint = points_.size();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        BodyRec* r0 = RecOf(m->getBody0());
        BodyRec* r1 = RecOf(m->getBody1());
        if (!r0 || !r1) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            ColliderRec* c0 = PartOf(r0, pt.m_index0);
            ColliderRec* c1 = PartOf(r1, pt.m_index1);
            if (!c0 || !c1) continue;
            const bool swap = c0->serial > c1->serial;
            if (KeyOf(swap ? c1->serial : c0->serial, swap ? c0->serial : c1->serial) != ev.key) continue;
            ContactPoint cp;
            // A predicted contact is made before the surfaces meet, so its place is the point on
            // body 1 alone, not the midpoint.
            cp.point = FromBt(pt.m_contactPointFlags & kPredictedContact
                                  ? pt.getPositionWorldOnB()
                                  : (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points at body 0; it is flipped when the lower serial is body 1, so
            // that stored normals point at lo.
            cp.normal = FromBt(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
            cp.separation = pt.getDistance();
            points_.push_back(cp);
        }
    }
    ev.pointCount = points_.size() - ev.firstPoint;
}

// Makes two passes, so every collision callback comes before the first trigger callback. Within a
// pass, lo is told before hi.
template <class OnCollision, class OnTrigger>
void ContactTracker::Walk(OnCollision&& onCollision, OnTrigger&& onTrigger) {
    // Callbacks may add or remove bodies (which only edits touching_), never events_ or points_.
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event ev = events_[i];
        if (ev.trigger) continue;
        for (int side = 0; side < 2; ++side) {
            const HandleId self = side == 0 ? ev.lo : ev.hi;
            const HandleId other = side == 0 ? ev.hi : ev.lo;
            // Values are stored as lo sees them, and hi gets them negated: a relative velocity of
            // (2, 0, 0) for lo reads (-2, 0, 0) for hi.
            const float sign = side == 0 ? 1.0f : -1.0f;
            Collision collision;
            collision.relativeVelocity = ev.relativeVelocity * sign;
            collision.impulse = ev.impulseOnLo * sign;
            // Each side gets a fresh copy of the points, so neither the sign flip nor a receiver's
            // edits reach the other side.
            collision.contacts.assign(points_.begin() + static_cast<long>(ev.firstPoint),
                                      points_.begin() + static_cast<long>(ev.firstPoint + ev.pointCount));
            for (ContactPoint& cp : collision.contacts) cp.normal *= sign;
            onCollision(self, other, collision);
        }
    }
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event ev = events_[i];
        if (!ev.trigger) continue;
        for (int side = 0; side < 2; ++side) onTrigger(side == 0 ? ev.lo : ev.hi, side == 0 ? ev.hi : ev.lo);
    }
}

void ContactTracker::Dispatch() {
    Walk(
        [](HandleId self, HandleId other, Collision& collision) {
            CallOnReceiver(self, other, [&](Component& c, Collider& o) {
                // Filled in again for each component, because an earlier callback may have changed
                // the other collider's body.
                collision.collider = &o;
                collision.gameObject = o.gameObject();
                collision.transform = &o.transform();
                collision.rigidbody = o.attachedRigidbody();
                c.OnCollisionEnter(collision);
            });
        },
        [](HandleId self, HandleId other) {
            CallOnReceiver(self, other, [](Component& c, Collider& o) { c.OnTriggerEnter(o); });
        });
}

// Calls the listener once per side, not once per component, and skips a side when either collider
// no longer resolves.
void ContactTracker::Deliver(ContactListener& listener) {
    Walk(
        [&](HandleId selfId, HandleId otherId, Collision& collision) {
            Collider* self = ResolveCollider(selfId);
            Collider* o = ResolveCollider(otherId);
            if (!self || !o) return;
            collision.collider = o;
            collision.gameObject = o->gameObject();
            collision.transform = &o->transform();
            collision.rigidbody = o->attachedRigidbody();
            listener.OnCollision(*self, collision);
        },
        [&](HandleId selfId, HandleId otherId) {
            Collider* self = ResolveCollider(selfId);
            Collider* o = ResolveCollider(otherId);
            if (self && o) listener.OnTrigger(*self, *o);
        });
}

}  // namespace eng::physics_detail
