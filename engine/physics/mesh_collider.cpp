/*
 * Describes the mesh by pointers into the collider's own vectors, so a description must not
 * outlive it.
 */
#include "engine/physics/mesh_collider.h"

namespace eng {

ShapeDesc MeshCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Mesh;
    d.vertices = &vertices;
    d.indices = &indices;
    // Counts are stored because the pointers stay equal when a vector grows; comparing
    // descriptions then still shows the change.
    d.vertexCount = vertices.size();
    d.indexCount = indices.size();
    return d;
}

}  // namespace eng
