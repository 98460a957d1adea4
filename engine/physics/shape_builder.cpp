/*
 * Turns a ShapeDesc and a scale into a Bullet collision shape, and answers inertia and size
 * questions about such shapes. BuildShape clamps the scale, then builds by kind: cylinders go
 * through Prism, meshes on moving bodies through HullOf, other meshes become a triangle BVH. The
 * inertiaPerKg it fills in is meant for InertiaFor, which asks Bullet only when that value is
 * zero. For a triangle mesh the caller must keep BuiltShape::mesh alive as long as the shape,
 * which points into it.
 */
#include "engine/physics/shape_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/prism_hull_shape.h"

namespace eng::physics_detail {
namespace {

constexpr float kMinExtent = 1e-4f;

// Magnitude with a floor, so a zero or negative size or scale still gives a shape with some
// thickness.
float Abs(float v) { return std::max(std::fabs(v), kMinExtent); }

std::unique_ptr<btCollisionShape> Prism(float rx, float rz, float halfHeight, int segments) {
    segments = std::clamp(segments, 6, 128);
    const float m = kHullMargin;
    // Bullet adds the margin outside a hull's points: a half height of 0.02 is stored as 0.0195
    // and collides at 0.02. Sizes near the margin stop at kMinExtent.
    rx = std::max(rx - m, kMinExtent);
    rz = std::max(rz - m, kMinExtent);
    halfHeight = std::max(halfHeight - m, kMinExtent);
    auto hull = std::make_unique<PrismHullShape>(rx, rz, halfHeight, segments);
    hull->recalcLocalAabb();
    hull->setMargin(m);
    return hull;
}

std::unique_ptr<btCollisionShape> HullOf(const std::vector<Vec3>& points, const Vec3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounding box update, which then runs once after the loop instead
    // of per point.
    for (const Vec3& p : points)
        hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    return hull;
}

}  // namespace

BuiltShape BuildShape(const ShapeDesc& d, const Vec3& rawScale, bool movingBody, std::string* warning) {
    BuiltShape out;
    const Vec3 s(Abs(rawScale.x), Abs(rawScale.y), Abs(rawScale.z));
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            btVector3 half(Abs(d.size.x * s.x) * 0.5f, Abs(d.size.y * s.y) * 0.5f,
                           Abs(d.size.z * s.z) * 0.5f);
            // The margin is a quarter of the thinnest side, up to kBoxMargin: 0.02 thick gives
            // 0.005, and from 0.16 on it stays 0.04.
            auto box = std::make_unique<btBoxShape>(half);
            // btBoxShape keeps its outer size when the margin changes; the margin rounds its edges.
            box->setMargin(
                std::min(kBoxMargin, kBoxMarginShare * 2 * std::min({half.x(), half.y(), half.z()})));
            out.shape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::Sphere: {
            float r = Abs(d.radius) * std::max({s.x, s.y, s.z});
            out.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            float r = Abs(d.radius) * std::max(s.x, s.z);
            float h = Abs(d.height) * s.y;
            // The height includes both caps, while Bullet wants the distance between their
            // centres: radius 0.5 and height 2 give 1. With no distance left, a sphere remains.
            if (h <= 2 * r)
                out.shape = std::make_unique<btSphereShape>(r);
            else
                out.shape = std::make_unique<btCapsuleShape>(r, h - 2 * r);
            break;
        }
        case ShapeDesc::Kind::Cylinder: {
            float rx = Abs(d.radius) * s.x, rz = Abs(d.radius) * s.z, hh = Abs(d.height) * s.y * 0.5f;
            out.shape = Prism(rx, rz, hh, d.segments);
            // Solid elliptic cylinder; Bullet's own estimate uses the bounding box.
            float h2 = 4 * hh * hh;
            // Uses the nominal radii, since Prism shrinks only its own copies; h2 is the full
            // height squared. Radii 0.2 and hh 0.05 give about (0.0108, 0.02, 0.0108).
            out.inertiaPerKg =
                btVector3(rz * rz / 4 + h2 / 12, (rx * rx + rz * rz) / 4, rx * rx / 4 + h2 / 12);
            out.rollingFriction = kCylinderRollingFriction;
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            static const std::vector<Vec3> kNone;
            static const std::vector<int> kNoIndices;
            // A null list counts as empty.
            const std::vector<Vec3>& verts = d.vertices ? *d.vertices : kNone;
            const std::vector<int>& idx = d.indices ? *d.indices : kNoIndices;
            if (movingBody) {
                if (warning)
                    *warning = "a mesh collider on a moving body uses the convex hull of its vertices";
                out.shape =
                    verts.empty() ? std::unique_ptr<btCollisionShape>(new btEmptyShape()) : HullOf(verts, s);
                break;
            }
            auto mesh = std::make_unique<MeshData>();
            mesh->vertices.reserve(verts.size() * 3);
            for (const Vec3& v : verts) {
                mesh->vertices.push_back(v.x * rawScale.x);
                mesh->vertices.push_back(v.y * rawScale.y);
                mesh->vertices.push_back(v.z * rawScale.z);
            }
            const int nv = static_cast<int>(verts.size());
            // One or two leftover indices are dropped: seven make two triangles.
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                int a = idx[i], b = idx[i + 1], c = idx[i + 2];
                // Bullet does not check indices against the vertex count, so a triangle with a bad
                // one is left out whole.
                if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;
                mesh->indices.insert(mesh->indices.end(), {a, b, c});
            }
            if (mesh->indices.empty()) {
                if (warning) *warning = "a mesh collider without valid triangles collides with nothing";
                out.shape = std::make_unique<btEmptyShape>();
                break;
            }
            // Bullet keeps these raw pointers and copies nothing, so both vectors must be complete
            // by now and never reallocate afterwards.
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(mesh->indices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = nv;
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
            part.m_vertexStride = 3 * sizeof(btScalar);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            mesh->array = std::make_unique<btTriangleIndexVertexArray>();
            mesh->array->addIndexedMesh(part, PHY_INTEGER);
            // The constructor builds the BVH from the array at once, so the part has to be added
            // first.
            auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
            shape->setMargin(kMeshMargin);
            out.shape = std::move(shape);
            out.mesh = std::move(mesh);
            break;
        }
    }
    return out;
}

btVector3 InertiaFor(const btCollisionShape& shape, const btVector3& inertiaPerKg, float mass) {
    if (!inertiaPerKg.isZero()) return inertiaPerKg * mass;
    btVector3 inertia(0, 0, 0);
    // Bullet has no usable inertia for these shapes. The ball gives 2/5 * 0.5 * 0.5 = 0.1 per
    // kilogram.
    if (shape.getShapeType() == EMPTY_SHAPE_PROXYTYPE || shape.isConcave()) {
        // No volume to speak of: a solid ball of radius 0.5.
        inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    } else {
        shape.calculateLocalInertia(mass, inertia);
    }
    return inertia;
}

float SmallestHalfExtent(const btCollisionShape& shape) {
    btVector3 lo, hi;
    btTransform id;
    id.setIdentity();
    // The identity transform keeps the box aligned with the shape's own axes; Bullet includes the
    // margin in it.
    shape.getAabb(id, lo, hi);
    const btVector3 size = hi - lo;
    return 0.5f * std::min({size.x(), size.y(), size.z()});
}

}  // namespace eng::physics_detail
