#pragma once
// The match camera rig as a scene holds it: a pivot object and, beside it (not under it), the main camera
// with the orbit camera component. One call from a scene builder:
//   eng::GameObject* cam = Common::BuildOrbitCamera();
//   manager->cameraNavigator =
//   eng::Handle<Common::MultiTouchCamera>(cam->GetComponent<Common::MultiTouchCamera>());
#include <string>

#include "engine/core/core.h"

namespace Common {

class MultiTouchCamera;

/// How the rig starts. The defaults frame a board about 10 units across centred at the origin, seen from
/// its near (-z) end, wholly visible in a 720 x 1280 portrait window.
struct OrbitCameraDesc {
    std::string cameraName = "Main Camera";
    std::string pivotName = "CameraPivot";
    /// Where the pivot starts (the camera orbits it; panning moves it).
    eng::Vec3 pivot{0, 0, 0};
    /// World units from the pivot to the camera.
    float distance = 21;
    /// Degrees: pitch (positive looks down) and yaw (0 looks along +z).
    float pitch = 55;
    float yaw = 0;
    /// Degrees: vertical field of view of the camera.
    float fieldOfView = 60;
    float nearClipPlane = 0.5f;
    float farClipPlane = 200;
    /// Orbit camera tuning (see MultiTouchCamera); the zoom range holds the duel's 22-unit top view.
    float zoomSpeed = 20;
    float zoomMin = 8;
    float zoomMax = 30;
    float panSpeed = 20;
    /// Parent of both objects (nullptr: roots of the scene being built).
    eng::Transform* parent = nullptr;
};

/// Creates the pivot and the camera object (tagged "MainCamera", with eng::Camera and MultiTouchCamera
/// orbiting the pivot) in the scene being built; returns the camera object.
eng::GameObject* BuildOrbitCamera(const OrbitCameraDesc& desc = {});

}  // namespace Common
