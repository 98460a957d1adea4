/*
 * Builds the navigator camera as two separate objects, a pivot and a camera posed from the
 * description's angles and distance. The camera component and the navigator go on the same object,
 * and the navigator is then given its pivot, limits, speeds and switch.
 */
#include "game/camera/navigator_camera_rig.h"

#include "engine/render/camera_component.h"
#include "game/camera/camera_navigator.h"

namespace Common {

CameraNavigator* BuildNavigatorCamera(const NavigatorCameraDesc& desc) {
    eng::GameObject* pivot = eng::GameObject::Create(desc.pivotName);
    pivot->transform().SetPosition(desc.pivot);
    pivot->transform().SetEulerAngles({0, desc.yaw, 0});

    eng::GameObject* cam = eng::GameObject::Create(desc.cameraName);
    cam->tag = "MainCamera";
    const eng::Quat view = eng::Rotation::Euler(desc.pitch, desc.yaw, 0);
    cam->transform().SetRotation(view);
    // Steps back from the pivot against the view direction. With the defaults (distance 22, pitch
    // 60, yaw 0) the camera lands near (0, 19.05, -11).
    cam->transform().SetPosition(desc.pivot + view * eng::Vec3(0, 0, -desc.distance));
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->fieldOfView = desc.fieldOfView;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 200;
    camera->clearFlags = eng::ClearMode::Gradient;
    camera->SetEnabled(desc.cameraEnabled);

    auto* nav = cam->AddComponent<CameraNavigator>();
    nav->m_Target = eng::Handle<eng::GameObject>(pivot);
    nav->m_fMinDistance = desc.minDistance;
    nav->m_fMaxDistance = desc.maxDistance;
    nav->m_fRotSpeed = desc.rotSpeed;
    nav->m_fZoomSpeed = desc.zoomSpeed;
    nav->m_ToggleCameraOn = eng::Handle<eng::Toggle>(desc.toggle);
    return nav;
}

}  // namespace Common
