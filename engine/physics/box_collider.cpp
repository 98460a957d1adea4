/*
 * Describes a box collider by its full, unscaled edge lengths.
 */
#include "engine/physics/box_collider.h"

namespace eng {

ShapeDesc BoxCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.size = size;
    return d;
}

}  // namespace eng
