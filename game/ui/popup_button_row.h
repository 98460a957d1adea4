#pragma once
// The layout of the popup's button row: the active buttons side by side, equally wide, a fixed gap
// apart, centred; a button never grows wider than maxChildWidth, so a single button does not span
// the whole panel. Heights follow the row.
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_component.h"

namespace Container::Popup {

class PopupButtonRow : public eng::UiComponentT<PopupButtonRow, eng::LayoutGroup> {
    SF_COMPONENT(PopupButtonRow)
  public:
    /// Canvas units between neighbouring buttons.
    float spacing = 24;
    /// Widest a button gets (canvas units, > 0).
    float maxChildWidth = 300;

    template <class V>
    void Fields(V& v) {
        GroupFields(v);
        v("spacing", spacing);
        v("maxChildWidth", maxChildWidth);
    }

    void Arrange(eng::UiLayout& layout, const eng::UiRect& rect) override;
    float PreferredSize(eng::UiLayout& layout, int axis) override;
};

}  // namespace Container::Popup
