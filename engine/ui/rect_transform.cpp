/*
 * Converts between anchor-based placement and actual rectangles. The setters rewrite sizeDelta and
 * anchoredPosition, Place computes a result without storing it, and the corner queries read what
 * the last layout pass left in rect_ and toScreen_.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"

namespace eng {

void RectTransform::SetOffsetMin(Vec2 value) {
    // The top-right corner stays put: with pivot 0.5, size 100 and position 0, moving the minimum
    // from -50 to 0 gives size 50 and position 25, so offsetMax is still 50.
    const Vec2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    const Vec2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    // A parent of 400 with anchors 0 and 1 needs a delta of -100 for size 300.
    sizeDelta[axis] = size - parentSize_[axis] * (anchorMax[axis] - anchorMin[axis]);
}

RectTransform::Placement RectTransform::Place(const UiRect& parent) const {
    const Vec2 ps = parent.size();
    const Vec2 aMin = parent.min + anchorMin * ps;
    const Vec2 aMax = parent.min + anchorMax * ps;
    Placement p;
    p.size = (aMax - aMin) + sizeDelta;
    p.pivotInParent = aMin + (aMax - aMin) * pivot + anchoredPosition;
    return p;
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    return {toScreen_.Apply(rect_.min), toScreen_.Apply({rect_.min.x, rect_.max.y}),
            toScreen_.Apply(rect_.max), toScreen_.Apply({rect_.max.x, rect_.min.y})};
}

UiRect RectTransform::screenRect() const {
    const auto c = GetWorldCorners();
    UiRect r{c[0], c[0]};
    for (const Vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

}  // namespace eng
