#pragma once
#include "engine/physics/collider.h"

namespace eng {

/// A round disc or column along the object's y axis: the stones. Built as a convex prism of `segments`
/// sides with a very small margin, which rests flat and still on a board where a true cylinder shape
/// rocks and sinks at the 0.02 s step.
class CylinderCollider : public ColliderT<CylinderCollider> {
    SF_COMPONENT(CylinderCollider)
  public:
    /// Local units, > 0. Default 0.5. Scale on x and z stretches it into an ellipse.
    float radius = 0.5f;
    /// Local units, > 0. Default 1.
    float height = 1;
    /// Sides of the prism, 6..128. Default 32.
    int segments = 32;

    template <class V>
    void Fields(V& v) {
        ColliderFields(v);
        v("radius", radius);
        v("height", height);
        v("segments", segments);
    }
    ShapeDesc Describe() const override;
};

}  // namespace eng
