/*
 * Collects a group's participating children and writes their anchors, positions and sizes.
 * LinearLayoutGroup::Arrange handles the cross axis, then measures the children along the main
 * axis, shares out spare room and places them in order. Sizes start from ChildSize, which
 * PreferredSize also uses, and each placement goes through PlaceChild.
 */
#include "engine/ui/layout_group.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"

namespace eng {
namespace {

// A missing or disabled LayoutElement and a negative wish count as 0, so weights cannot cancel out
// in the total.
float Flexible(const GameObject& g, int axis) {
    const auto* e = g.GetComponent<LayoutElement>();
    if (!e || !e->enabled()) return 0;
    return std::max(0.0f, axis == 0 ? e->flexibleWidth : e->flexibleHeight);
}

// Start of a block of `used` units inside `available` units (from the left or top), for an alignment
// fraction (0 = start, 0.5 = middle, 1 = end).
float AlignedStart(float start, float available, float used, float fraction) {
    return start + (available - used) * fraction;
}

}  // namespace

void LayoutGroup::Awake() { RequireRectTransform(*this); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const Transform& tf = gameObject()->transform();
    for (int i = 0; i < tf.childCount(); ++i) {
        GameObject& c = tf.GetChild(i)->gameObject();
        if (!c.activeInHierarchy() || !c.IsAlive()) continue;
        auto* rt = c.GetComponent<RectTransform>();
        if (!rt) continue;
        if (const auto* e = c.GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::PlaceChild(RectTransform& child, int axis, float pos, float size) {
    // Both anchors at the group's top-left corner: x grows to the right, y downwards from the top.
    child.anchorMin[axis] = child.anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.sizeDelta[axis] = size;
    // The position is that of the pivot: a child 50 high with pivot 0.5, placed 10 from the top,
    // gets -10 - 25 = -35.
    child.anchoredPosition[axis] =
        axis == 0 ? pos + size * child.pivot.x : -pos - size * (1.0f - child.pivot.y);
}

// ---- rows and columns ----

float LinearLayoutGroup::ChildSize(UiLayout& layout, RectTransform& child, int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    // PlaceChild writes this same value back, so an uncontrolled size stays unchanged from pass to
    // pass.
    if (!control) return child.sizeDelta[axis];
    // Text wraps at the width the group gave the child.
    return layout.Preferred(*child.gameObject(), axis, axis == 1 ? child.sizeDelta.x : -1.0f);
}

void LinearLayoutGroup::Arrange(UiLayout& layout, const UiRect& rect) {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const int main = mainAxis(), cross = 1 - main;
    const Vec2 inner = rect.size() - Vec2(padding.horizontal(), padding.vertical());
    const Vec2 start{padding.left, padding.top};
    const float align[2] = {HorizontalFraction(childAlignment), VerticalFraction(childAlignment)};
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

    // The cross axis first: a column's children get their widths before their (wrapped) heights.
    for (RectTransform* c : children) {
        float size = ChildSize(layout, *c, cross);
        if (control[cross] && expand[cross]) size = inner[cross];
        PlaceChild(*c, cross, AlignedStart(start[cross], inner[cross], size, align[cross]), size);
    }

    std::vector<float> sizes, flex;
    float total = 0, flexTotal = 0;
    for (RectTransform* c : children) {
        sizes.push_back(ChildSize(layout, *c, main));
        // Forced expansion gives equal weights and overrides the children's own flexible values;
        // uncontrolled children get none.
        flex.push_back(control[main] ? (expand[main] ? 1.0f : Flexible(*c->gameObject(), main)) : 0.0f);
        total += sizes.back();
        flexTotal += flex.back();
    }
    const float n = static_cast<float>(children.size());
    total += spacing * (n - 1);
    float extra = inner[main] - total;
    // A slot is the room a child occupies; it differs from the child's size only when uncontrolled
    // children are spread out.
    std::vector<float> slots = sizes;
    // With 300 units, sizes 50 and 100 and weights 1 and 2, the extra 150 is split into 50 and
    // 100, giving 100 and 200.
    if (extra > 0 && control[main] && flexTotal > 0) {
        for (size_t i = 0; i < sizes.size(); ++i)
            sizes[i] = slots[i] = sizes[i] + extra * flex[i] / flexTotal;
        extra = 0;
    } else if (extra > 0 && !control[main] && expand[main]) {
        // Children keep their size; each takes an equal share of the room around it.
        for (float& s : slots) s += extra / n;
        extra = 0;
    }
    // When the children overflow, extra is negative; the clamp keeps them starting at the near
    // edge instead of shifting them out past it.
    float pos = start[main] + std::max(0.0f, extra) * align[main];
    for (size_t k = 0; k < children.size(); ++k) {
        // Only the visiting order is reversed; slots and sizes keep their sibling index.
        const size_t i = reverseArrangement ? children.size() - 1 - k : k;
        // A size of 50 in a slot of 80 with middle alignment starts 15 in.
        PlaceChild(*children[i], main, pos + (slots[i] - sizes[i]) * align[main], sizes[i]);
        pos += slots[i] + spacing;
    }
}

float LinearLayoutGroup::PreferredSize(UiLayout& layout, int axis) {
    const auto children = LayoutChildren();
    float v = 0;
    for (RectTransform* c : children) {
        const float s = ChildSize(layout, *c, axis);
        // Sizes add up along the main axis; across it the largest child decides.
        v = axis == mainAxis() ? v + s : std::max(v, s);
    }
    if (axis == mainAxis() && !children.empty()) v += spacing * static_cast<float>(children.size() - 1);
    return v + (axis == 0 ? padding.horizontal() : padding.vertical());
}

}  // namespace eng
