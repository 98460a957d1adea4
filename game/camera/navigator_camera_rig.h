#pragma once
// The navigator camera as a scene holds it: its own pivot and, beside it, a camera object with
// eng::Camera and CameraNavigator. The camera starts switched off (it draws only while the player
// navigates), and is tagged "MainCamera" so that it is the main camera while the match camera is off.
#include <string>

#include "engine/core/core.h"

namespace eng {
class Toggle;
}

namespace Common {

class CameraNavigator;

struct NavigatorCameraDesc {
    std::string cameraName = "Navigator Camera";
    std::string pivotName = "NavigatorPivot";
    eng::Vec3 pivot{0, 0, 0};
    /// World units from the pivot; degrees of pitch (positive looks down) and yaw.
    float distance = 22;
    float pitch = 60;
    float yaw = 0;
    float fieldOfView = 60;
    /// The navigator's tuning (see CameraNavigator).
    float minDistance = 8;
    float maxDistance = 30;
    float rotSpeed = 45;
    float zoomSpeed = 45;
    /// Whether its eng::Camera draws from the start.
    bool cameraEnabled = false;
    /// The switch (may be null: set m_ToggleCameraOn before the first frame).
    eng::Toggle* toggle = nullptr;
};

/// Creates the pivot and the camera object in the scene being built; returns the navigator.
CameraNavigator* BuildNavigatorCamera(const NavigatorCameraDesc& desc = {});

}  // namespace Common
