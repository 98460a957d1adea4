#pragma once
// Field-list plumbing for UI components that derive from another UI component (Button from Selectable,
// Text from Graphic): the core's ComponentT with that component as the base, so a clone of a derived
// type comes out as the derived type.
#include "engine/core/component.h"

namespace eng {

template <class T, class Base>
using UiComponentT = ComponentT<T, Base>;

}  // namespace eng
