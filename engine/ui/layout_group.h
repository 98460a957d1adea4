#pragma once
// Layout groups: place and size the active children of their element (those with a RectTransform and
// without LayoutElement::ignoreLayout). A group drives the children's anchors (to its top-left corner),
// anchored positions and sizes on every layout pass.
//
// Child sizes: with childControlWidth/Height the group sets them from the children's preferred sizes
// (LayoutElement, a text's content, else their current size) plus, with childForceExpand, an equal
// share of the space left over; without it the children keep their own sizes and childForceExpand
// spreads them over the space instead. Both default to off.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_math.h"
#include "engine/ui/ui_types.h"

namespace eng {

class RectTransform;
class UiLayout;

/// Base of the layout groups.
class LayoutGroup : public Component {
  public:
    Padding padding{};
    /// Where the block of children sits when it is smaller than the group.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Sets the children's placement inside `rect` (the group's own local rectangle).
    virtual void Arrange(UiLayout& layout, const UiRect& rect) = 0;
    /// The size the children need along an axis (0 = x, 1 = y), padding included.
    virtual float PreferredSize(UiLayout& layout, int axis) = 0;

    void Awake() override;

    /// Sets a child's anchors to the group's top-left corner and places it along one axis:
    /// `pos` from the left (x) or from the top (y) edge, `size` in canvas units.
    static void PlaceChild(RectTransform& child, int axis, float pos, float size);

  protected:
    template <class V>
    void GroupFields(V& v) {
        v("padding", padding);
        v("childAlignment", childAlignment);
    }
    /// The children that take part, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
};

/// Children in a row (HorizontalLayoutGroup) or a column (VerticalLayoutGroup).
class LinearLayoutGroup : public LayoutGroup {
  public:
    /// Canvas units between neighbours.
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    /// true: the last child comes first.
    bool reverseArrangement = false;

    void Arrange(UiLayout& layout, const UiRect& rect) override;
    float PreferredSize(UiLayout& layout, int axis) override;

  protected:
    /// 0: a row, 1: a column.
    [[nodiscard]] virtual int mainAxis() const = 0;
    template <class V>
    void LinearFields(V& v) {
        GroupFields(v);
        v("spacing", spacing);
        v("childControlWidth", childControlWidth);
        v("childControlHeight", childControlHeight);
        v("childForceExpandWidth", childForceExpandWidth);
        v("childForceExpandHeight", childForceExpandHeight);
        v("reverseArrangement", reverseArrangement);
    }

  private:
    float ChildSize(UiLayout& layout, RectTransform& child, int axis) const;
};

}  // namespace eng
