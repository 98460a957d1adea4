#pragma once
// Cameras in the left-handed world (+x right, +y up, +z forward) and their matrices in GL clip space.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/ray.h"
#include "engine/render/gpu_handle.h"

namespace eng {

enum class Projection { Perspective, Orthographic };

/// What a camera clears before it draws.
enum class ClearMode {
    Color,      ///< colour and depth, to clearColor
    Gradient,   ///< depth, then a vertical gradient from clearColor (top) to clearColorBottom
    DepthOnly,  ///< keep what earlier cameras drew (an overlay camera)
    Nothing,
};

/// One camera of a frame.
struct CameraDesc {
    glm::vec3 position{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};  ///< identity looks along +z with +y up
    Projection projection = Projection::Perspective;
    float fovY = 60.0f;       ///< vertical field of view in degrees (perspective)
    float orthoSize = 5.0f;   ///< half the view height in world units (orthographic)
    float nearPlane = 0.1f;   ///< world units, > 0
    float farPlane = 100.0f;  ///< world units, > nearPlane
    ClearMode clear = ClearMode::Color;
    glm::vec4 clearColor{0.17f, 0.16f, 0.2f, 1.0f};
    glm::vec4 clearColorBottom{0.12f, 0.12f, 0.145f, 1.0f};  ///< Gradient only
    int order = 0;                       ///< cameras draw in ascending order; equal orders keep list order
    glm::vec4 viewport{0, 0, 1, 1};      ///< normalized (x, y, w, h) of the target, origin bottom-left
    RenderTextureHandle target{};        ///< null: the window
    uint32_t cullingMask = 0xffffffffu;  ///< layers (bit per layer 0..31) this camera draws
    bool operator==(const CameraDesc&) const = default;
};

/// Rotation whose +z axis is `forward` and whose +y axis leans towards `up` (left-handed).
[[nodiscard]] glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});

/// World-to-view for GL: the left-handed view space with z flipped, so GL's camera looks down -z.
[[nodiscard]] glm::mat4 ViewMatrix(const CameraDesc& cam);
/// GL projection (clip z in [-1, 1]) for a target whose viewport has this aspect (width / height).
[[nodiscard]] glm::mat4 ProjectionMatrix(const CameraDesc& cam, float aspect);

/// The camera's viewport in pixels (x, y, w, h, origin bottom-left) on a target of this size.
[[nodiscard]] glm::ivec4 ViewportPixels(const CameraDesc& cam, glm::ivec2 targetSize);

/// Ray from the camera through a pixel of its target (origin bottom-left, y up).
[[nodiscard]] Ray ScreenPointToRay(const CameraDesc& cam, glm::ivec2 targetSize, glm::vec2 pixel);
/// Pixel (origin bottom-left) where a world point appears; z is the distance along the view axis
/// (negative behind the camera).
[[nodiscard]] glm::vec3 WorldToScreenPoint(const CameraDesc& cam, glm::ivec2 targetSize, glm::vec3 world);

}  // namespace eng
