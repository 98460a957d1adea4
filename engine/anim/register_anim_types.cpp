// Registration of the animation component types for prefab files.
#include "engine/anim/animator.h"

namespace eng {

void RegisterAnimTypes() { ComponentTypes::Register<Animator>(); }

}  // namespace eng
