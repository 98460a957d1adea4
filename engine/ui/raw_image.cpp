/*
 * Draws the chosen part of one texture over the element's whole rectangle.
 */
#include "engine/ui/raw_image.h"

namespace eng {

void RawImage::Populate(UiPaint& p) {
    Vec4 uv{uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w};
    if (flipVertical) std::swap(uv.y, uv.w);
    p.Rect(p.rect, uv, p.color, texture);
}

}  // namespace eng
