#pragma once
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_component.h"

namespace eng {

/// Children side by side, left to right.
class HorizontalLayoutGroup : public UiComponentT<HorizontalLayoutGroup, LinearLayoutGroup> {
    SF_COMPONENT(HorizontalLayoutGroup)
  public:
    template <class V>
    void Fields(V& v) {
        LinearFields(v);
    }

  protected:
    int mainAxis() const override { return 0; }
};

}  // namespace eng
