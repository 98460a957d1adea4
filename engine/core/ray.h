#pragma once
#include <limits>

#include "engine/core/math.h"

namespace eng {

/// A half-line in world space; direction is kept unit length.
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Ray() = default;
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(Vector3::Normalized(d)) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace eng
