#pragma once
// An image element: a colour, optionally through a sprite; simple, nine-slice or filled.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_component.h"

namespace eng {

enum class ImageType {
    Simple,  ///< the sprite stretched over the rectangle
    Sliced,  ///< nine-slice: corners keep their size, edges and middle stretch (rounded panels, buttons)
    Filled,  ///< only fillAmount of the sprite shows (progress bars, timers)
};

enum class FillMethod {
    Horizontal,  ///< fillOrigin 0 = from the left, 1 = from the right
    Vertical,    ///< fillOrigin 0 = from the bottom, 1 = from the top
    Radial360,   ///< a sweep around the centre; fillOrigin 0 = top, 1 = right, 2 = bottom, 3 = left
};

/// Named UiImage because eng::Image is the CPU pixel buffer of the renderer.
class UiImage : public UiComponentT<UiImage, Graphic> {
    SF_COMPONENT(UiImage)
  public:
    /// Sprite name in the UI's sprite library (see Sprites::); empty = a plain colour rectangle.
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    /// 0..1
    float fillAmount = 1.0f;
    /// Radial360 only: the sweep direction.
    bool fillClockwise = true;
    /// Sliced only: false leaves the middle out (frames, outlines).
    bool fillCenter = true;
    /// Simple and Filled: keep the sprite's aspect, centred in the rectangle.
    bool preserveAspect = false;

    template <class V>
    void Fields(V& v) {
        GraphicFields(v);
        v("sprite", sprite);
        v("imageType", type);  // "type" names the component in prefab files
        v("fillMethod", fillMethod);
        v("fillOrigin", fillOrigin);
        v("fillAmount", fillAmount);
        v("fillClockwise", fillClockwise);
        v("fillCenter", fillCenter);
        v("preserveAspect", preserveAspect);
    }

    void Populate(UiPaint& paint) override;
    /// The sprite this image draws, or nullptr (none set, or unknown: logged once).
    const Sprite* ResolveSprite(UiSystem& ui);

  private:
    void Sliced(UiPaint& p, const Sprite& s, const UiTexture& tex, const Vec4& uv);
    void Filled(UiPaint& p, const UiRect& r, const UiTexture& tex, const Vec4& uv);
    std::string resolvedName_;
    const Sprite* resolved_ = nullptr;
    const UiSystem* resolvedIn_ = nullptr;
    bool warned_ = false;
};

}  // namespace eng
