#include "engine/physics/prism_hull_shape.h"

#include <algorithm>
#include <cmath>

namespace eng::physics_detail {

PrismHullShape::PrismHullShape(float rx, float rz, float halfHeight, int segments)
    : segments_(segments), rx_(rx), rz_(rz), halfHeight_(halfHeight) {
    for (int i = 0; i < segments; ++i) {
        // Angles from integers, so every platform builds the same points.
        const float a = 6.28318530717958647692f * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        addPoint(btVector3(rx * c, halfHeight, rz * s), false);
        addPoint(btVector3(rx * c, -halfHeight, rz * s), false);
    }
    // Collision detection dispatches on the type: as a custom polyhedral shape it reaches the virtual
    // support function below (a plain hull's is inlined into Bullet), and still pairs as a hull does.
    m_shapeType = CUSTOM_POLYHEDRAL_SHAPE_TYPE;
    step_ = 6.283185307179586 / segments;
    perStep_ = 1.0 / step_;
    // The best point lies within half a step of the direction's angle; a point three or more steps from
    // the nearest one lies at least 2.5 steps away, so its dot product is at least R (cos(step / 2) -
    // cos(2.5 step)) below the best (R: the ring's part of the direction). The angles are known to 1e-3
    // here (the rough atan2, the points' own angles), which the drop allows for.
    safeDrop_ = std::cos(0.5 * step_ + 1e-3) - std::cos(2.5 * step_ - 1e-3);
    // Likewise a point two steps from the nearest lies at least 1.5 steps away: when the ring's part
    // of the direction is large enough for that drop, the nearest point's neighbours alone can win.
    nearDrop_ = std::cos(0.5 * step_ + 1e-3) - std::cos(1.5 * step_ - 1e-3);
}

namespace {

// atan2 within 2e-4 rad (an octant-reduced polynomial): enough to find the nearest ring point, and a
// good deal cheaper than the library's.
double RoughAtan2(double y, double x) {
    const double ax = std::fabs(x), ay = std::fabs(y);
    const double a = std::min(ax, ay) / std::max(ax, ay);
    const double s = a * a;
    double r = ((-0.0464964749 * s + 0.15931422) * s - 0.327622764) * s * a + a;
    if (ay > ax) r = 1.5707963267948966 - r;
    if (x < 0) r = 3.141592653589793 - r;
    return y < 0 ? -r : r;
}

}  // namespace

int PrismHullShape::SupportIndex(const btVector3& v) const {
    const btVector3* points = &getPoints()[0];
    const int count = getNumPoints();
    const double vx = v.x(), vy = v.y(), vz = v.z();
    if (!std::isfinite(vx) || !std::isfinite(vy) || !std::isfinite(vz)) {
        btScalar best;
        return static_cast<int>(v.maxDot(points, count, best));
    }
    const double ex = vx * rx_, ez = vz * rz_, ey = vy * halfHeight_;
    const double ring = std::fabs(ex) + std::fabs(ez);  // bounds what the ring adds on either ring
    const double sum = ring + std::fabs(ey);
    // Each float dot product is off by a few roundings of its largest terms (the stored points' own
    // rounding included); with 64 of them on both sides, a point ruled out below cannot win.
    const double rounding = 64.0 / 16777216.0 * sum + 1e-37;
    // The rings to look at, as the parity of the point index: both, unless the axis part of the
    // direction outweighs anything the ring can add (a stone lying on a surface: the direction is
    // nearly its axis).
    int firstParity = 0, lastParity = 1;
    if (ey > ring + rounding) {
        lastParity = 0;
    } else if (-ey > ring + rounding) {
        firstParity = 1;
    }
    btScalar best = -SIMD_INFINITY;
    int index = -1;
    const double across = std::sqrt(ex * ex + ez * ez);
    if (!(across * safeDrop_ > rounding)) {
        // The ring's part is too small to tell its points apart safely: every point of the rings.
        for (int i = firstParity; i < count; i += 2 - (lastParity - firstParity)) {
            const btScalar dot = points[i].dot(v);
            if (dot > best) {
                best = dot;
                index = i;
            }
        }
        return index;
    }
    const int nearest = static_cast<int>(std::floor(RoughAtan2(ez, ex) * perStep_ + 0.5));
    // The neighbours either side of the nearest point (one, or two when the ring's part is small). Bullet
    // keeps the first of equal dot products: of equal ones here the lowest index wins, whatever order
    // the ring's wrap puts them in.
    const int reach = across * nearDrop_ > rounding ? 1 : 2;
    for (int d = -reach; d <= reach; ++d) {
        int r = nearest + d;
        if (r < 0) r += segments_;
        if (r >= segments_) r -= segments_;
        for (int i = 2 * r + firstParity; i <= 2 * r + lastParity; ++i) {
            const btScalar dot = points[i].dot(v);
            if (dot > best || (dot == best && index >= 0 && i < index)) {
                best = dot;
                index = i;
            }
        }
    }
    return index;
}

btVector3 PrismHullShape::localGetSupportingVertexWithoutMargin(const btVector3& direction) const {
    const btVector3 scaled = direction * m_localScaling;
    const int i = SupportIndex(scaled);
    // No number among the dot products: the first point, as Bullet's inlined support gives.
    return getPoints()[std::max(i, 0)] * m_localScaling;
}

}  // namespace eng::physics_detail
