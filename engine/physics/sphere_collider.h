#pragma once
#include "engine/physics/collider.h"

namespace eng {

/// A sphere centred on `center`. A non-uniform scale uses its largest axis.
class SphereCollider : public ColliderT<SphereCollider> {
    SF_COMPONENT(SphereCollider)
  public:
    /// Local units, > 0. Default 0.5.
    float radius = 0.5f;

    template <class V>
    void Fields(V& v) {
        ColliderFields(v);
        v("radius", radius);
    }
    ShapeDesc Describe() const override;
};

}  // namespace eng
