/*
 * Copies the capsule's settings into a ShapeDesc in local units; clamping and scaling are not done
 * here.
 */
#include "engine/physics/capsule_collider.h"

namespace eng {

ShapeDesc CapsuleCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.radius = radius;
    d.height = height;
    return d;
}

}  // namespace eng
