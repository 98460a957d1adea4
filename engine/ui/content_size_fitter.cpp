/*
 * Calls RequireRectTransform at Awake; the fit modes are not applied here.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/graphic.h"

namespace eng {

void ContentSizeFitter::Awake() { RequireRectTransform(*this); }

}  // namespace eng
