#pragma once
#include "engine/physics/collider.h"

namespace eng {

/// A box centred on `center`, aligned with the object's axes.
class BoxCollider : public ColliderT<BoxCollider> {
    SF_COMPONENT(BoxCollider)
  public:
    /// Full edge lengths in local units, each > 0. Default 1 x 1 x 1.
    Vec3 size{1, 1, 1};

    template <class V>
    void Fields(V& v) {
        ColliderFields(v);
        v("size", size);
    }
    ShapeDesc Describe() const override;
};

}  // namespace eng
