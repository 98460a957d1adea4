#pragma once
// An element that shows any texture (a render texture, a video frame): no atlas, its own draw call.
#include "engine/render/gpu_handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_component.h"

namespace eng {

class RawImage : public UiComponentT<RawImage, Graphic> {
    SF_COMPONENT(RawImage)
  public:
    /// The texture; a null texture draws white (tinted by color).
    UiTexture texture{};
    /// Part of the texture shown: (u, v, width, height) in 0..1, v from the first stored row.
    Vec4 uvRect{0, 0, 1, 1};
    /// true for textures whose first row is the bottom of the picture (render textures drawn by GL).
    bool flipVertical = false;

    template <class V>
    void Fields(V& v) {
        GraphicFields(v);
        v("texture", texture);
        v("uvRect", uvRect);
        v("flipVertical", flipVertical);
    }

    void SetTexture(TextureHandle h) {
        texture = {};
        texture.external = h;
    }
    void Populate(UiPaint& paint) override;
};

}  // namespace eng
