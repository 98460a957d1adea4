/*
 * Reads and writes motion in one of two places: the Bullet body when there is one, or the
 * component's own fields until then. Velocity setters act on a live body at once, while forces,
 * torques and moves gather in pending_ for the next physics step. Enabling and disabling add the
 * component to the current engine's world and take it out.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_world.h"

namespace eng {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
btRigidBody* BodyOf(physics_detail::BodyRec* rec) { return rec && rec->body ? rec->body.get() : nullptr; }
bool IsZero(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
}  // namespace

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->impl().AddRigidbody(this);
}

void Rigidbody::OnDisable() {
    // Serial 0 means no world registered it, as when it was enabled without one, so there is
    // nothing to remove.
    if (serial_ == 0) return;
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->impl().RemoveRigidbody(this);
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = BodyOf(body_)) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    btRigidBody* b = BodyOf(body_);
    if (!b) {
        velocity_ = v;
        return;
    }
    b->setLinearVelocity(ToBt(v));
    // Setting zero does not wake a sleeping body; any other velocity must, or the body would stay
    // asleep and not move.
    if (!IsZero(v)) b->activate(true);
    // Restarts the count of slow steps, so steps from before this call do not help put the body to
    // sleep.
    body_->restSteps = 0;
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = BodyOf(body_)) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    btRigidBody* b = BodyOf(body_);
    if (!b) {
        angularVelocity_ = w;
        return;
    }
    // The factor scales each axis, and 0 blocks it: (1, 2, 3) with factor (0, 1, 0) becomes (0, 2,
    // 0).
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    if (!IsZero(w)) b->activate(true);
    body_->restSteps = 0;
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    if (IsZero(f)) return;
    // Each mode has its own sum because mass and dt enter differently at the step. Two Force calls
    // of 3 and 4 on one axis wait as 7, even with no body yet.
    switch (mode) {
        case ForceMode::Force:
            pending_.force += f;
            break;
        case ForceMode::Impulse:
            pending_.impulse += f;
            break;
        case ForceMode::VelocityChange:
            pending_.velocityChange += f;
            break;
        case ForceMode::Acceleration:
            pending_.acceleration += f;
            break;
    }
    pending_.linear = true;
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    if (IsZero(t)) return;
    switch (mode) {
        case ForceMode::Force:
            pending_.torque += t;
            break;
        case ForceMode::Impulse:
            pending_.angularImpulse += t;
            break;
        case ForceMode::VelocityChange:
            pending_.angularVelocityChange += t;
            break;
        case ForceMode::Acceleration:
            pending_.angularAcceleration += t;
            break;
    }
    pending_.angular = true;
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BodyOf(body_);
    return b && body_->kind == physics_detail::BodyKind::Dynamic &&
           b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyOf(body_)) {
        b->activate(true);
        body_->restSteps = 0;
    }
}

void Rigidbody::Sleep() {
    btRigidBody* b = BodyOf(body_);
    if (!b || body_->kind != physics_detail::BodyKind::Dynamic) return;
    // Velocities are cleared before the state changes, because a sleeping body must read exactly
    // zero.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::MovePosition(const Vec3& p) {
    // Unlike forces, moves do not add up: a later call before the step replaces the earlier
    // target.
    pending_.hasPosition = true;
    pending_.position = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
    pending_.hasRotation = true;
    pending_.rotation = glm::normalize(q);
}

Vec3 Rigidbody::position() const {
    if (btRigidBody* b = BodyOf(body_)) return FromBt(b->getWorldTransform().getOrigin());
    return transform().position();
}

Quat Rigidbody::rotation() const {
    if (btRigidBody* b = BodyOf(body_)) return FromBt(b->getWorldTransform().getRotation());
    return transform().rotation();
}

}  // namespace eng
