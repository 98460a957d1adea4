/*
 * Gives the group's object a RectTransform on Awake if it lacks one.
 */
#include "engine/ui/opacity_group.h"

#include "engine/ui/graphic.h"

namespace eng {

void OpacityGroup::Awake() { RequireRectTransform(*this); }

}  // namespace eng
