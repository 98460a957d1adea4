#pragma once
// Base of everything the UI draws (images, raw images, text): a colour, hit testing, and the quads of
// one element.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_math.h"

namespace eng {

class UiSystem;

/// Where one element draws: its local rectangle, the map to screen pixels, and the clip.
struct UiPaint {
    UiDrawList& list;
    UiSystem& ui;
    Affine2 toScreen{};
    /// The element's rectangle in local canvas units (relative to its pivot).
    UiRect rect{};
    /// The graphic's colour times the selectable tint and the groups' alpha.
    Color color{1, 1, 1, 1};
    /// Screen pixels per canvas unit of the canvas (text is rasterised at this density).
    float canvasScale = 1;
    /// Clip (scissor) of the element, or null.
    const UiScissor* scissor = nullptr;
    /// Screen area that can show anything (the clip, else the screen): quads outside are dropped.
    UiRect visible{};

    /// A quad by its local corners (counter-clockwise from bottom-left) and their uvs.
    void Quad(const Vec2 (&local)[4], const Vec2 (&uv)[4], const Color& c, const UiTexture& tex);
    /// An axis-aligned local rectangle mapped onto uv = (u0, v0 top, u1, v1 bottom).
    void Rect(const UiRect& local, const Vec4& uv, const Color& c, const UiTexture& tex);
};

class Graphic : public Component {
  public:
    /// Straight-alpha colour multiplied into everything the graphic draws.
    Color color{1, 1, 1, 1};
    /// false: the pointer passes through this graphic.
    bool raycastTarget = true;

    /// Adds the element's quads.
    virtual void Populate(UiPaint& paint) = 0;
    /// Size the content wants along an axis (0 = x, 1 = y), given the element's width for the height;
    /// negative when the graphic has no wish.
    virtual float PreferredSize(int axis, float width) {
        (void)axis;
        (void)width;
        return -1;
    }

    /// Tint set by a selectable's state (multiplies color).
    void SetTint(const Color& c) { tint_ = c; }
    [[nodiscard]] const Color& tint() const { return tint_; }

    void Awake() override;

  protected:
    template <class V>
    void GraphicFields(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

  private:
    Color tint_{1, 1, 1, 1};
};

/// Adds a RectTransform to the object unless it has one (UI components need one).
void RequireRectTransform(Component& c);

}  // namespace eng
