#pragma once
// Rigid bodies: a Rigidbody makes its object (and the colliders on it and its children) move under physics.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

namespace physics_detail {
struct BodyRec;
struct Access;
}  // namespace physics_detail

/// How AddForce and AddTorque turn their argument into a velocity change at the next physics step.
enum class ForceMode {
    Force,           ///< newtons: dv = f * dt / mass
    Impulse,         ///< newton seconds: dv = f / mass
    VelocityChange,  ///< m/s: dv = f
    Acceleration,    ///< m/s^2: dv = f * dt
};

class Rigidbody : public ComponentT<Rigidbody> {
    SF_COMPONENT(Rigidbody)
  public:
    /// kg, > 0 (smaller values are raised to 1e-7). Default 1.
    float mass = 1;
    /// Linear drag, >= 0: each step v = v / (1 + drag * dt). Default 0.
    float drag = 0;
    /// Angular drag, >= 0: each step w = w / (1 + angularDrag * dt). Default 0.05.
    float angularDrag = 0.05f;
    /// Whether world gravity pulls the body. Default true.
    bool useGravity = true;
    /// Moved by its transform (or MovePosition/MoveRotation), not by forces; pushes dynamic bodies.
    bool isKinematic = false;
    /// Sweeps fast motion so the body cannot pass through thin walls or other bodies. Default true. Applies
    /// to a body made of one collider at its object's origin (a compound of several is not swept).
    bool continuousCollision = true;
    /// Lock rotation about the world axes.
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    template <class V>
    void Fields(V& v) {
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
        v("continuousCollision", continuousCollision);
        v("freezeRotationX", freezeRotationX);
        v("freezeRotationY", freezeRotationY);
        v("freezeRotationZ", freezeRotationZ);
    }

    /// World linear velocity (m/s); exactly zero while sleeping.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// World angular velocity (rad/s); exactly zero while sleeping.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    /// Accumulates a push that is applied at the start of the next physics step (see ForceMode).
    void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
    /// As AddForce, for rotation: torque in N m (Force), N m s (Impulse), rad/s (VelocityChange), rad/s^2.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    /// At rest: a body that moved slower than the world's sleep thresholds for two steps sleeps, with its
    /// velocities set to zero, until something touches or pushes it.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    /// Moves the body to a world position at the next step. A kinematic body travels there (and pushes what
    /// is in the way); a dynamic one is placed there.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    /// The body's world position: where physics has it, which the transform shows after each step.
    Vec3 position() const;
    Quat rotation() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct physics_detail::Access;
    /// What waits for the next step.
    struct Pending {
        Vec3 force{0, 0, 0}, impulse{0, 0, 0}, velocityChange{0, 0, 0}, acceleration{0, 0, 0};
        Vec3 torque{0, 0, 0}, angularImpulse{0, 0, 0}, angularVelocityChange{0, 0, 0},
            angularAcceleration{0, 0, 0};
        bool linear = false, angular = false;
        bool hasPosition = false, hasRotation = false;
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
    };
    physics_detail::BodyRec* body_ = nullptr;  ///< set while it has a body in a world
    uint32_t serial_ = 0;                      ///< registration order in the world; 0 = not registered
    // Kept here while there is no body yet, and carried into it when it is made.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    Pending pending_;
};

}  // namespace eng
