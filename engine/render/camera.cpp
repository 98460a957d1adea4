/*
 * Builds GL view and projection matrices from a CameraDesc and converts between target pixels and
 * world points, keeping no state. Both conversions start from ViewportPixels and take the aspect
 * from the rounded viewport, so they stay inverse to each other for the same target size.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace eng {

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    const float len = glm::length(forward);
    if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);  // left-handed: up x forward = right
    // An up vector parallel to forward leaves no right axis, so a world axis well away from f
    // replaces it: f = (0, 1, 0) crosses with x and gives r = (0, 0, 1).
    if (glm::length(r) < 1e-6f)
        r = glm::cross(std::abs(f.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

glm::mat4 ViewMatrix(const CameraDesc& cam) {
    // The transpose inverts a rotation only when the quaternion has unit length, hence the
    // normalize.
    const glm::mat3 rt = glm::transpose(glm::mat3_cast(glm::normalize(cam.rotation)));
    glm::mat4 v(rt);
    v[3] = glm::vec4(-(rt * cam.position), 1.0f);
    // Left-handed view space looks along +z; GL's looks along -z. Mirroring z keeps x right and y up.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    return flip * v;
}

glm::mat4 ProjectionMatrix(const CameraDesc& cam, float aspect) {
    // Clamping keeps 0 < n < f, so the depth terms never divide by zero.
    const float n = std::max(1e-5f, cam.nearPlane);
    const float f = std::max(n * 1.0001f, cam.farPlane);
    const float a = aspect > 0 ? aspect : 1.0f;
    if (cam.projection == Projection::Orthographic) {
        const float h = cam.orthoSize;
        return glm::ortho(-h * a, h * a, -h, h, n, f);
    }
    return glm::perspective(glm::radians(std::clamp(cam.fovY, 0.01f, 179.0f)), a, n, f);
}

glm::ivec4 ViewportPixels(const CameraDesc& cam, glm::ivec2 size) {
    const glm::vec4 v = glm::clamp(cam.viewport, 0.0f, 1.0f);
    const int x = static_cast<int>(std::lround(v.x * size.x));
    const int y = static_cast<int>(std::lround(v.y * size.y));
    // At least one pixel each way, because callers divide by the width and height.
    const int w = std::max(1, static_cast<int>(std::lround(v.z * size.x)));
    const int h = std::max(1, static_cast<int>(std::lround(v.w * size.y)));
    return {x, y, w, h};
}

Ray ScreenPointToRay(const CameraDesc& cam, glm::ivec2 size, glm::vec2 pixel) {
    const glm::ivec4 vp = ViewportPixels(cam, size);
    const glm::vec2 ndc((pixel.x - vp.x) / vp.z * 2.0f - 1.0f, (pixel.y - vp.y) / vp.w * 2.0f - 1.0f);
    const glm::mat4 inv =
        glm::inverse(ProjectionMatrix(cam, static_cast<float>(vp.z) / vp.w) * ViewMatrix(cam));
    // Unprojects the pixel on the near and far planes, which serves both projections; the ray
    // starts on the near plane, not at cam.position.
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    return Ray(glm::vec3(a), glm::vec3(b) - glm::vec3(a));
}

glm::vec3 WorldToScreenPoint(const CameraDesc& cam, glm::ivec2 size, glm::vec3 world) {
    const glm::ivec4 vp = ViewportPixels(cam, size);
    const glm::vec4 eye = ViewMatrix(cam) * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix(cam, static_cast<float>(vp.z) / vp.w) * eye;
    // In perspective w is zero level with the camera; the sign is kept otherwise, so points behind
    // come out mirrored and the negative z tells them apart.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {vp.x + (ndc.x * 0.5f + 0.5f) * vp.z, vp.y + (ndc.y * 0.5f + 0.5f) * vp.w, -eye.z};
}

}  // namespace eng
