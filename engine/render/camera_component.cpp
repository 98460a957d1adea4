/*
 * Copies the component's transform and fields into a CameraDesc, which the free camera functions
 * then work on. Each conversion builds it afresh, so changed fields count from the next call. The
 * RenderSystem supplies target sizes and the main camera.
 */
#include "engine/render/camera_component.h"

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace eng {

CameraDesc Camera::Desc() const {
    CameraDesc d;
    const Transform& t = const_cast<Camera*>(this)->transform();
    d.position = t.position();
    d.rotation = t.rotation();
    d.projection = orthographic ? Projection::Orthographic : Projection::Perspective;
    d.fovY = fieldOfView;
    d.orthoSize = orthographicSize;
    d.nearPlane = nearClipPlane;
    d.farPlane = farClipPlane;
    d.clear = clearFlags;
    d.clearColor = backgroundColor;
    d.clearColorBottom = backgroundColorBottom;
    // The cast drops the fraction, so depths 0.2 and 0.8 both become order 0 and tie.
    d.order = static_cast<int>(depth);
    d.viewport = rect;
    d.target = targetTexture;
    d.cullingMask = static_cast<uint32_t>(cullingMask);
    return d;
}

glm::ivec2 Camera::TargetSize() const {
    RenderSystem* rs = RenderSystem::Find();
    // Without a render system a fixed portrait size keeps the conversions usable.
    if (rs == nullptr) return {720, 1280};
    return rs->TargetSize(targetTexture);
}

// The eng:: prefix is needed because the member hides the free function of the same name.
Ray Camera::ScreenPointToRay(Vec2 pixel) const { return eng::ScreenPointToRay(Desc(), TargetSize(), pixel); }

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return eng::WorldToScreenPoint(Desc(), TargetSize(), world);
}

Camera* Camera::Main() {
    RenderSystem* rs = RenderSystem::Find();
    return rs != nullptr ? rs->MainCamera() : nullptr;
}

void Camera::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Register(*this);
}

}  // namespace eng
