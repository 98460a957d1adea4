#pragma once
// Size wishes of one element for the layout groups and content size fitters above it.
#include "engine/core/component.h"

namespace eng {

/// Negative values mean "no wish" (the element's own size or content decides).
class LayoutElement : public ComponentT<LayoutElement> {
    SF_COMPONENT(LayoutElement)
  public:
    /// true: layout groups skip this element (it keeps its own placement).
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    /// Share of the extra space when the group controls child sizes (> 0 to take part).
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    template <class V>
    void Fields(V& v) {
        v("ignoreLayout", ignoreLayout);
        v("minWidth", minWidth);
        v("minHeight", minHeight);
        v("preferredWidth", preferredWidth);
        v("preferredHeight", preferredHeight);
        v("flexibleWidth", flexibleWidth);
        v("flexibleHeight", flexibleHeight);
    }
    void Awake() override;
};

}  // namespace eng
