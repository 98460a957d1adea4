/*
 * Fits the row's children into the rect the layout hands over, and reports the room they would
 * take at full width.
 */
#include "game/ui/popup_button_row.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace Container::Popup {

void PopupButtonRow::Arrange(eng::UiLayout&, const eng::UiRect& rect) {
    const auto children = LayoutChildren();
    // Also keeps the division by n below away from zero.
    if (children.empty()) return;
    const float n = static_cast<float>(children.size());
    const eng::Vec2 inner = rect.size() - eng::Vec2(padding.horizontal(), padding.vertical());
    const float gaps = spacing * (n - 1);
    // With no padding, three buttons in a row 520 wide with gaps of 24 get (520 - 48) / 3, about
    // 157 each; a lone button is held to 300 and starts at x = 110. A row too narrow for its gaps
    // gives width 0, not a negative one.
    const float width = std::max(0.0f, std::min(maxChildWidth, (inner.x - gaps) / n));
    float x = padding.left + (inner.x - (width * n + gaps)) * 0.5f;
    for (eng::RectTransform* child : children) {
        PlaceChild(*child, 0, x, width);
        PlaceChild(*child, 1, padding.top, std::max(0.0f, inner.y));
        x += width + spacing;
    }
}

float PopupButtonRow::PreferredSize(eng::UiLayout&, int axis) {
    const auto children = LayoutChildren();
    if (axis == 1) {
        float h = 0;
        for (eng::RectTransform* c : children) h = std::max(h, c->sizeDelta.y);
        return h + padding.vertical();
    }
    const float n = static_cast<float>(children.size());
    return (children.empty() ? 0 : maxChildWidth * n + spacing * (n - 1)) + padding.horizontal();
}

}  // namespace Container::Popup
