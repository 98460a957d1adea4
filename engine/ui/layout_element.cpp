/*
 * Gives the element a RectTransform on Awake if it lacks one.
 */
#include "engine/ui/layout_element.h"

#include "engine/ui/graphic.h"

namespace eng {

void LayoutElement::Awake() { RequireRectTransform(*this); }

}  // namespace eng
