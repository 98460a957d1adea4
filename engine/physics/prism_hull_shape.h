#pragma once
// Internal: the stones' collision shape, a prism of two rings of points (a cylinder with flat sides),
// as a Bullet convex hull whose support point (the point farthest along a direction, which collision
// detection asks for many times a step) comes from the direction's angle: five points on one ring (ten
// when both could win) are compared instead of every point of both rings. The answer is the very point
// (and float) Bullet's own pass over all points gives, so the simulation is unchanged; directions where
// nearby points cannot be told apart within float rounding (nearly along the axis) compare every point
// of the ring that can win.
#include <btBulletDynamicsCommon.h>

namespace eng::physics_detail {

class PrismHullShape : public btConvexHullShape {
  public:
    /// `segments` points on each ring, at y = +halfHeight (even indices) and -halfHeight (odd ones),
    /// ring point i at angle 2 pi i / segments on the ellipse of radii rx (x) and rz (z).
    PrismHullShape(float rx, float rz, float halfHeight, int segments);

    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override;
    const char* getName() const override { return "StonePrism"; }

    /// Index of the point Bullet's own pass picks for `scaled` (the direction times the local
    /// scaling): the first point with the largest dot product; -1 when no dot product is a number.
    [[nodiscard]] int SupportIndex(const btVector3& scaled) const;

  private:
    int segments_;
    float rx_, rz_, halfHeight_;
    double step_;      // 2 pi / segments
    double perStep_;   // its inverse
    double safeDrop_;  // how much less than the best a point three steps away is at least (times R)
    double nearDrop_;  // the same for a point two steps away
};

}  // namespace eng::physics_detail
