/*
 * Copies the cylinder's dimensions and side count into a ShapeDesc, without checking their ranges.
 */
#include "engine/physics/cylinder_collider.h"

namespace eng {

ShapeDesc CylinderCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Cylinder;
    d.radius = radius;
    d.height = height;
    d.segments = segments;
    return d;
}

}  // namespace eng
