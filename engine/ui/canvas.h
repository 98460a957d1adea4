#pragma once
// A screen-space canvas: the root of a UI tree, scaled from its reference resolution to the window.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

enum class CanvasScaleMode {
    ConstantPixelSize,    ///< one canvas unit = scaleFactor pixels
    ScaleWithScreenSize,  ///< units follow the reference resolution (see ScreenMatchMode)
};

enum class ScreenMatchMode {
    MatchWidthOrHeight,  ///< blend of width and height scaling by matchWidthOrHeight
    Expand,              ///< the whole reference area stays visible (the smaller scale): nothing clipped
    Shrink,              ///< the reference area covers the screen (the larger scale)
};

/// Canvases draw after the 3D cameras, in ascending sortOrder (equal orders: the one enabled first
/// draws first); inside a canvas elements draw in hierarchy order, parents before children. A Canvas
/// under another canvas is an ordinary element of the outer one.
class Canvas : public ComponentT<Canvas> {
    SF_COMPONENT(Canvas)
  public:
    int sortOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    /// Canvas units the layout is designed for (portrait phone).
    Vec2 referenceResolution{720, 1280};
    ScreenMatchMode matchMode = ScreenMatchMode::Expand;
    /// MatchWidthOrHeight only: 0 = follow the width, 1 = follow the height, between = blend (log scale).
    float matchWidthOrHeight = 0.0f;
    /// ConstantPixelSize only: pixels per canvas unit, > 0.
    float scaleFactor = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("sortOrder", sortOrder);
        v("scaleMode", scaleMode);
        v("referenceResolution", referenceResolution);
        v("matchMode", matchMode);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("scaleFactor", scaleFactor);
    }

    /// Pixels per canvas unit for a screen of this size (pixels).
    [[nodiscard]] float ComputeScale(Vec2 screen) const;
    /// The scale of the last layout pass.
    [[nodiscard]] float scale() const { return scale_; }
    /// Size in canvas units in the last layout pass.
    [[nodiscard]] Vec2 size() const { return size_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class UiLayout;
    float scale_ = 1.0f;
    Vec2 size_{0, 0};
};

}  // namespace eng
