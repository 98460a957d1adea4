#pragma once
// A marker that gives a UI element a group number (scene data).
#include "engine/core/core.h"

namespace Container::UI {

class UIGroup : public eng::ComponentT<UIGroup> {
    SF_COMPONENT(UIGroup)
  public:
    int nGroupIndex = 0;

    template <class V>
    void Fields(V& v) {
        v("nGroupIndex", nGroupIndex);
    }

    /// The group number.
    [[nodiscard]] int Index() const { return nGroupIndex; }
};

}  // namespace Container::UI
