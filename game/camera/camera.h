#pragma once
// The game's cameras: the two-finger orbit camera of the duel and stage modes and its scene rig, the
// navigator camera that a toggle switches on, and the Line camera that follows the moving stone.
#include "game/camera/camera_navigator.h"
#include "game/camera/follow_camera.h"
#include "game/camera/multi_touch_camera.h"
#include "game/camera/navigator_camera_rig.h"
#include "game/camera/orbit_camera_rig.h"
#include "game/camera/pivot_follower.h"
#include "game/camera/register_camera.h"
#include "game/camera/target_follow.h"
