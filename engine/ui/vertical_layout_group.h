/*
 * Makes a vertical stack by giving LinearLayoutGroup axis 1 as its main axis; the visited fields
 * come from that base too.
 */
#pragma once
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_component.h"

namespace eng {

/// Children stacked top to bottom.
class VerticalLayoutGroup : public UiComponentT<VerticalLayoutGroup, LinearLayoutGroup> {
    SF_COMPONENT(VerticalLayoutGroup)
  public:
    template <class V>
    void Fields(V& v) {
        LinearFields(v);
    }

  protected:
    int mainAxis() const override { return 1; }
};

}  // namespace eng
