#pragma once
// Camera component: a CameraDesc that follows its object's world transform.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ray.h"
#include "engine/render/camera.h"

namespace eng {

class Camera : public ComponentT<Camera> {
    SF_COMPONENT(Camera)
  public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      ///< vertical, degrees (perspective)
    float orthographicSize = 5.0f;  ///< half the view height, world units (orthographic)
    float nearClipPlane = 0.3f;     ///< world units
    float farClipPlane = 1000.0f;   ///< world units
    ClearMode clearFlags = ClearMode::Color;
    Color backgroundColor{0.169f, 0.165f, 0.2f, 1.0f};          ///< #2B2A33
    Color backgroundColorBottom{0.122f, 0.118f, 0.145f, 1.0f};  ///< #1F1E25, for ClearMode::Gradient
    float depth = 0;                                            ///< cameras draw in ascending depth
    Vec4 rect{0, 0, 1, 1};                ///< normalized viewport (x, y, w, h), origin bottom-left
    int cullingMask = -1;                 ///< layers drawn, one bit per layer (-1: all)
    RenderTextureHandle targetTexture{};  ///< null: the window

    template <class V>
    void Fields(V& v) {
        v("orthographic", orthographic);
        v("fieldOfView", fieldOfView);
        v("orthographicSize", orthographicSize);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("clearFlags", clearFlags);
        v("backgroundColor", backgroundColor);
        v("backgroundColorBottom", backgroundColorBottom);
        v("depth", depth);
        v("rect", rect);
        v("cullingMask", cullingMask);
        v("targetTexture", targetTexture);
    }

    /// The renderer's view of this camera, at the object's current world pose.
    [[nodiscard]] CameraDesc Desc() const;
    /// Pixel size of what it draws into: its target texture, else the screen.
    [[nodiscard]] glm::ivec2 TargetSize() const;
    /// Ray from the camera through a pixel of its target (origin bottom-left, y up).
    [[nodiscard]] Ray ScreenPointToRay(Vec2 pixel) const;
    /// Pixel (origin bottom-left) where a world point appears; z = distance along the view axis.
    [[nodiscard]] Vec3 WorldToScreenPoint(const Vec3& world) const;

    /// The first enabled camera tagged "MainCamera" (in the order cameras were enabled), else the first
    /// enabled camera; nullptr when none.
    static Camera* Main();

    void OnEnable() override;
};

}  // namespace eng
