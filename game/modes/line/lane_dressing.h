#pragma once
// What makes the lane read as a place while it grows: the distance marks appear as far as the lane
// reaches, and the lamp's shadows and light pool stay where the camera looks.
#include "engine/core/core.h"
#include "engine/render/light.h"

namespace Line {

/// On the parent of the distance marks (each a child at its distance along z): a mark shows while it
/// lies on the lane.
class LaneMarks : public eng::ComponentT<LaneMarks> {
    SF_COMPONENT(LaneMarks)
  public:
    /// The lane, whose back end and z scale give its reach.
    eng::Handle<eng::GameObject> lane;

    template <class V>
    void Fields(V& v) {
        v("lane", lane);
    }

    void LateUpdate() override;
};

/// On the camera: keeps the key light's shadow area and the lamp's pool on the stretch of lane the
/// camera looks at (an 80-unit lane is longer than one shadow map covers well).
class LaneLamp : public eng::ComponentT<LaneLamp> {
    SF_COMPONENT(LaneLamp)
  public:
    eng::Handle<eng::Light> keyLight;
    /// World units ahead of the camera, along the lane, where the view's centre falls on it.
    float focusAhead = 22.0f;

    template <class V>
    void Fields(V& v) {
        v("keyLight", keyLight);
        v("focusAhead", focusAhead);
    }

    void LateUpdate() override;
};

}  // namespace Line
