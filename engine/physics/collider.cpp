/*
 * Enters a collider in the current world on enable and takes it out on disable, with rec_ as the
 * link between the two. Body lookup trusts that record first and walks the transform parents only
 * while it has no body.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace eng {

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->impl().AddCollider(this);
}

void Collider::OnDisable() {
    // A null rec_ means the collider was never registered, for example because no world existed on
    // enable.
    if (!rec_) return;
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->impl().RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (rec_ && rec_->body)
        return rec_->body->kind == physics_detail::BodyKind::Static ? nullptr : rec_->body->rb;
    // Not placed yet (or no world): the nearest enabled body above.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

}  // namespace eng
