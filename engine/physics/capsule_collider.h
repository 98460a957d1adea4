#pragma once
#include "engine/physics/collider.h"

namespace eng {

/// A capsule along the object's y axis: a cylinder with hemispherical ends.
class CapsuleCollider : public ColliderT<CapsuleCollider> {
    SF_COMPONENT(CapsuleCollider)
  public:
    /// Local units, > 0. Default 0.5. A non-uniform scale uses the larger of x and z.
    float radius = 0.5f;
    /// End to end, local units. Default 2. A height below 2 x radius makes a sphere.
    float height = 2;

    template <class V>
    void Fields(V& v) {
        ColliderFields(v);
        v("radius", radius);
        v("height", height);
    }
    ShapeDesc Describe() const override;
};

}  // namespace eng
