/*
 * Reduces the summed impulse vector of a contact to its length in N s.
 */
#include "engine/physics/collision.h"

namespace eng {

float Collision::impulseMagnitude() const { return glm::length(impulse); }

}  // namespace eng
