#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace eng {

/// A triangle mesh, for static level geometry. On a dynamic or kinematic body the convex hull of the
/// vertices is used instead (logged once). The mesh is read when the collider is enabled and whenever
/// the vertex or index count changes; edit it in place and toggle the collider to rebuild otherwise.
class MeshCollider : public ColliderT<MeshCollider> {
    SF_COMPONENT(MeshCollider)
  public:
    /// Local positions.
    std::vector<Vec3> vertices;
    /// Three vertex indices per triangle; indices out of range drop their triangle.
    std::vector<int> indices;

    template <class V>
    void Fields(V& v) {
        ColliderFields(v);
        v("vertices", vertices);
        v("indices", indices);
    }
    ShapeDesc Describe() const override;
};

}  // namespace eng
