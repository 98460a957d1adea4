#pragma once
// The animation controller: clips of keyframed properties, triggers, a default clip on activation,
// and clip events that call methods of the object's components.
#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_events.h"
#include "engine/anim/animator.h"
