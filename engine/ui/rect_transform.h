#pragma once
// The placement of a UI element inside its parent's rectangle.
//
// Source of truth: for UI objects the RectTransform decides where the element is in the plane of the
// canvas (anchors, pivot, anchored position, size delta). Each layout pass writes the result into the
// object's Transform (localPosition x/y = the pivot relative to the parent's pivot, in canvas units), so
// Transform::position() of a UI object reads screen pixels. When other code moved the Transform since
// the last pass (a position tween, game code), the move is taken over into anchoredPosition first, so
// both stay consistent. localScale and the z rotation of the Transform scale and turn the element
// around its pivot (button presses, spinning icons); localPosition z is left alone.
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_math.h"

namespace eng {

class RectTransform : public ComponentT<RectTransform> {
    SF_COMPONENT(RectTransform)
  public:
    /// Corners of the anchor box in the parent's rectangle, as fractions (0 = left/bottom, 1 = right/top).
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The point the element is placed by, scales and turns around, as a fraction of its own size.
    Vec2 pivot{0.5f, 0.5f};
    /// Pivot position relative to the anchors' reference point (canvas units).
    Vec2 anchoredPosition{0, 0};
    /// Size minus the anchor box size (canvas units): the size when both anchors coincide.
    Vec2 sizeDelta{100, 100};

    template <class V>
    void Fields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
    }

    /// Offset of the bottom-left corner from the anchor box's bottom-left corner (canvas units).
    [[nodiscard]] Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    /// Offset of the top-right corner from the anchor box's top-right corner (canvas units).
    [[nodiscard]] Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    /// Anchors to the parent's edges with these insets (canvas units): a stretched element.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    /// Sets the size along an axis (0 = x, 1 = y) keeping the anchors (uses the parent size of the last
    /// pass).
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// Where this element lands in a parent rectangle (parent-local units, origin at the parent's pivot).
    struct Placement {
        Vec2 size{0, 0};
        Vec2 pivotInParent{0, 0};  ///< the pivot's position in the parent's local space
        [[nodiscard]] UiRect localRect(Vec2 pivot) const { return {-pivot * size, (Vec2(1) - pivot) * size}; }
    };
    [[nodiscard]] Placement Place(const UiRect& parentRect) const;

    // ---- results of the last layout pass ----
    /// Own rectangle in local units, relative to the pivot.
    [[nodiscard]] const UiRect& rect() const { return rect_; }
    [[nodiscard]] Vec2 size() const { return rect_.size(); }
    /// Local (canvas units, relative to the pivot) to screen pixels (origin bottom-left).
    [[nodiscard]] const Affine2& localToScreen() const { return toScreen_; }
    /// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    [[nodiscard]] std::array<Vec2, 4> GetWorldCorners() const;
    /// The screen-pixel box around the corners.
    [[nodiscard]] UiRect screenRect() const;
    /// A screen pixel in this element's local units (relative to the pivot).
    [[nodiscard]] Vec2 ScreenToLocal(Vec2 screen) const { return toScreen_.Inverse().Apply(screen); }
    [[nodiscard]] bool ContainsScreenPoint(Vec2 screen) const {
        return rect_.Contains(ScreenToLocal(screen));
    }
    /// The parent's rectangle size in the last pass (canvas units).
    [[nodiscard]] Vec2 parentSize() const { return parentSize_; }
    /// True once a layout pass placed this element.
    [[nodiscard]] bool laidOut() const { return synced_; }

  private:
    friend class UiLayout;
    UiRect rect_{};
    Affine2 toScreen_{};
    Vec2 parentSize_{0, 0};
    Vec3 written_{0, 0, 0};  // localPosition as the last pass wrote it
    bool synced_ = false;
};

}  // namespace eng
