/*
 * Builds the match camera from a description: the pivot first, then a camera object posed to look
 * at it, with the drawing camera and the orbit component on it.
 */
#include "game/camera/orbit_camera_rig.h"

#include "engine/render/camera_component.h"
#include "game/camera/multi_touch_camera.h"

namespace Common {

eng::GameObject* BuildOrbitCamera(const OrbitCameraDesc& desc) {
    eng::GameObject* pivot = eng::GameObject::Create(desc.pivotName, desc.parent);
    pivot->transform().SetPosition(desc.pivot);
    pivot->transform().SetEulerAngles({0, desc.yaw, 0});

    eng::GameObject* cam = eng::GameObject::Create(desc.cameraName, desc.parent);
    cam->tag = "MainCamera";
    // The pose the orbit camera measures its distance and angles from when it starts.
    const eng::Quat view = eng::Rotation::Euler(desc.pitch, desc.yaw, 0);
    cam->transform().SetRotation(view);
    // With the defaults (distance 21, pitch 55, yaw 0) this gives about (0, 17.2, -12.05).
    cam->transform().SetPosition(desc.pivot + view * eng::Vec3(0, 0, -desc.distance));

    auto* camera = cam->AddComponent<eng::Camera>();
    camera->fieldOfView = desc.fieldOfView;
    camera->nearClipPlane = desc.nearClipPlane;
    camera->farClipPlane = desc.farClipPlane;
    camera->clearFlags = eng::ClearMode::Gradient;

    auto* orbit = cam->AddComponent<MultiTouchCamera>();
    // Must be set before the orbit camera starts: Measure runs once, and without a pivot it leaves
    // the distance at 0.
    orbit->m_Target = eng::Handle<eng::GameObject>(pivot);
    orbit->m_fZoomSpeed = desc.zoomSpeed;
    orbit->m_fZoomMin = desc.zoomMin;
    orbit->m_fZoomMax = desc.zoomMax;
    orbit->m_fPanSpeed = desc.panSpeed;
    return cam;
}

}  // namespace Common
