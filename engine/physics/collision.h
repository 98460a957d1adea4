#pragma once
// What contact and ray-cast callbacks receive. Pointers are valid for the call only.
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Collider;
class GameObject;
class Transform;
class Rigidbody;

/// One point of a contact, in world space.
struct ContactPoint {
    Vec3 point{0, 0, 0};   ///< midway between the two surfaces
    Vec3 normal{0, 1, 0};  ///< unit, from the other collider towards the receiver
    float separation = 0;  ///< distance between the surfaces; negative while they overlap
};

/// A contact that began in the last physics step, seen from one side; the fields describe the OTHER side.
/// Valid for the OnCollisionEnter call only.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< nullptr when the other collider is static
    /// Receiver's velocity minus the other's, just before the step (m/s).
    Vec3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;
    /// Sum of the normal impulses that resolved this contact in that step (N s), pointing at the receiver.
    Vec3 impulse{0, 0, 0};

    float impulseMagnitude() const;
};

/// The result of a ray cast.
struct RaycastHit {
    Vec3 point{0, 0, 0};   ///< world position of the hit
    Vec3 normal{0, 1, 0};  ///< unit surface normal at the hit
    float distance = 0;    ///< from the ray origin along its direction
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< the collider's attached body, nullptr when static
};

}  // namespace eng
