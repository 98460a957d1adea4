/*
 * Asks for a RectTransform on the mask's object during Awake.
 */
#include "engine/ui/rect_mask.h"

#include "engine/ui/graphic.h"

namespace eng {

void RectMask::Awake() { RequireRectTransform(*this); }

}  // namespace eng
