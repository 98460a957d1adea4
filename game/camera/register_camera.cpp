/*
 * Hands four camera component types to the engine's type registry in one call.
 */
#include "game/camera/register_camera.h"

#include "engine/core/core.h"
#include "game/camera/camera_navigator.h"
#include "game/camera/follow_camera.h"
#include "game/camera/multi_touch_camera.h"
#include "game/camera/target_follow.h"

namespace Common {
void RegisterCameraTypes() {
    eng::ComponentTypes::Register<MultiTouchCamera>();
    eng::ComponentTypes::Register<Stage::TargetFollow>();
    eng::ComponentTypes::Register<CameraNavigator>();
    // The leading :: names the global FollowCamera, outside both Common and Stage.
    eng::ComponentTypes::Register<::FollowCamera>();
}
}  // namespace Common
