#pragma once
// Clips everything below this element to its rectangle (a scissor rectangle of the screen-aligned
// box around it) and keeps clipped-away parts from taking hits. Scroll view viewports carry one.
#include "engine/core/component.h"

namespace eng {

class RectMask : public ComponentT<RectMask> {
    SF_COMPONENT(RectMask)
  public:
    template <class V>
    void Fields(V&) {}
    void Awake() override;
};

}  // namespace eng
