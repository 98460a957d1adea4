#pragma once
// Sizes its element to its content: the preferred size of its layout group, text or layout element.
#include "engine/core/component.h"

namespace eng {

enum class FitMode {
    Unconstrained,  ///< this axis keeps its size
    MinSize,        ///< the minimum size (layout element minimums)
    PreferredSize,  ///< the preferred size
};

class ContentSizeFitter : public ComponentT<ContentSizeFitter> {
    SF_COMPONENT(ContentSizeFitter)
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    template <class V>
    void Fields(V& v) {
        v("horizontalFit", horizontalFit);
        v("verticalFit", verticalFit);
    }
    void Awake() override;
};

}  // namespace eng
