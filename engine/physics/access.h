/*
 * Gives physics code direct reach into private fields of Collider and Rigidbody. The non-const
 * accessors return references, so assigning to the result changes the component itself.
 */
#pragma once
// Internal: the physics module's own access to the components' private bookkeeping.
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace eng::physics_detail {

// The const overloads return copies of the pointer or serial; a record reached that way can still
// be modified.
struct Access {
    static ColliderRec*& Rec(Collider& c) { return c.rec_; }
    static ColliderRec* Rec(const Collider& c) { return c.rec_; }
    static BodyRec*& Body(Rigidbody& rb) { return rb.body_; }
    static BodyRec* Body(const Rigidbody& rb) { return rb.body_; }
    static uint32_t& Serial(Rigidbody& rb) { return rb.serial_; }
    static uint32_t Serial(const Rigidbody& rb) { return rb.serial_; }
    static Rigidbody::Pending& Pending(Rigidbody& rb) { return rb.pending_; }
    static Vec3& StoredVelocity(Rigidbody& rb) { return rb.velocity_; }
    static Vec3& StoredAngularVelocity(Rigidbody& rb) { return rb.angularVelocity_; }
};

}  // namespace eng::physics_detail
