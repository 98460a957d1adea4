/*
 * Describes a sphere by its unscaled radius; BuildShape applies the scale.
 */
#include "engine/physics/sphere_collider.h"

namespace eng {

ShapeDesc SphereCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.radius = radius;
    return d;
}

}  // namespace eng
