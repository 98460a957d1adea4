#pragma once
// Internal: Bullet shapes from collider descriptions.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"

namespace eng::physics_detail {

/// Margin of the stones' prism: small, or a stone floats a margin above the board and rocks on it. The
/// prism's points are pulled in by the margin so its outer surface keeps the nominal size.
constexpr float kHullMargin = 0.0005f;
/// Box margins stay inside the box (Bullet keeps the outer size); thin boxes get a share of their thickness.
constexpr float kBoxMargin = 0.04f;
constexpr float kBoxMarginShare = 0.25f;
/// Triangle meshes: thin, as a level floor should not hold stones visibly above it.
constexpr float kMeshMargin = 0.002f;
/// Rolling friction of the stones' prism, as a lever arm (m): a stone that stands on its rim stops
/// rolling within about a metre and a half from 1.5 m/s instead of rolling away like a wheel, and one that
/// brakes to a stop does not rock. Much more (0.1) makes fast stones hop.
constexpr float kCylinderRollingFriction = 0.05f;

/// Storage behind a triangle-mesh shape.
struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<MeshData> mesh;
    /// Inertia per kilogram about the shape's own axes; zero: let Bullet estimate it.
    btVector3 inertiaPerKg{0, 0, 0};
    float rollingFriction = 0;
};

/// Builds the shape of `desc` scaled by `scale` (absolute values are used). A mesh on a moving body
/// becomes the convex hull of its vertices, with a note in `warning`.
BuiltShape BuildShape(const ShapeDesc& desc, const Vec3& scale, bool movingBody, std::string* warning);

/// Inertia of `shape` for `mass`, using an exact per-kilogram value when the builder gave one.
btVector3 InertiaFor(const btCollisionShape& shape, const btVector3& inertiaPerKg, float mass);

/// Half the smallest extent of the shape's bounding box in its own frame.
float SmallestHalfExtent(const btCollisionShape& shape);

}  // namespace eng::physics_detail
