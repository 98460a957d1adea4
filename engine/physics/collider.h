#pragma once
// Colliders: the shapes a scene object offers to physics. A collider on an object with a Rigidbody, or on a
// child of one, is part of that body (several make a compound); a collider with no Rigidbody above it is
// static and follows its object's transform.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Rigidbody;
namespace physics_detail {
struct ColliderRec;
struct Access;
}  // namespace physics_detail

/// What a collider looks like in its object's local frame, before the object's scale. The backend builds
/// its shape from this; two equal descriptions give the same shape.
struct ShapeDesc {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Cylinder, Mesh };
    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};                           ///< box: full edge lengths
    float radius = 0.5f;                          ///< sphere, capsule, cylinder
    float height = 1;                             ///< capsule (end to end), cylinder (axis y)
    int segments = 32;                            ///< cylinder sides
    const std::vector<Vec3>* vertices = nullptr;  ///< mesh, owned by the collider
    const std::vector<int>* indices = nullptr;    ///< mesh triangles, three per face
    size_t vertexCount = 0;
    size_t indexCount = 0;
    friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

/// Base of every collider. Concrete colliders derive from ColliderT<T> and call ColliderFields(v) first in
/// their Fields list.
class Collider : public Component {
  public:
    /// Detects overlaps (OnTriggerEnter) instead of colliding.
    bool isTrigger = false;
    /// Coulomb friction coefficient, >= 0; a contact uses the average of both colliders' values.
    float friction = 0.4f;
    /// Restitution 0..1 (0: no bounce, 1: elastic); a contact uses the average of both colliders' values.
    float bounciness = 0.3f;
    /// Offset of the shape from the object's origin, in the object's local frame (scaled with the object).
    Vec3 center{0, 0, 0};

    /// The body this collider belongs to: the nearest enabled Rigidbody on its object or a parent; nullptr
    /// for a static collider.
    Rigidbody* attachedRigidbody() const;

    /// The shape in the object's local frame, before scale.
    virtual ShapeDesc Describe() const = 0;

    template <class V>
    void ColliderFields(V& v) {
        v("isTrigger", isTrigger);
        v("friction", friction);
        v("bounciness", bounciness);
        v("center", center);
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct physics_detail::Access;
    physics_detail::ColliderRec* rec_ = nullptr;  ///< set while the collider is registered with a world
};

/// Field-list plumbing for concrete colliders.
template <class T>
using ColliderT = ComponentT<T, Collider>;

}  // namespace eng
