#pragma once
// Painting into an Image on the CPU: anti-aliased shapes from signed distance functions, blended with
// straight alpha so edges over transparent pixels keep their colour. For textures built at load time
// (stone faces, marks, icons), not for anything drawn per frame.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace eng::paint {

inline glm::u8vec4 ToU8(const Color& c) {
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

/// Colour `c` with coverage `a` (0..1) over pixel (x, y); pixels outside the image are skipped.
inline void Blend(Image& img, int x, int y, const Color& c, float a) {
    if (a <= 0 || x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    const glm::u8vec4 d = img.At(x, y);
    const float sa = c.a * std::min(a, 1.0f);
    const float da = d.a / 255.0f;
    const float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    auto mix = [&](float s, uint8_t dv) { return (s * sa + dv / 255.0f * da * (1 - sa)) / oa; };
    img.Set(x, y, ToU8({mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), oa}));
}

/// Fills the shape whose signed distance (pixels, negative inside) `sd` gives, anti-aliased over a pixel.
template <class SignedDistance>
void FillShape(Image& img, const Color& c, SignedDistance sd) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            Blend(img, x, y, c, std::clamp(0.5f - sd(x + 0.5f, y + 0.5f), 0.0f, 1.0f));
}

inline float SdCircle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

/// A w x h rectangle inset by `inset` on every side, corners rounded by `r`.
inline float SdRoundedRect(float x, float y, float w, float h, float inset, float r) {
    const float hx = w * 0.5f - inset, hy = h * 0.5f - inset;
    const float qx = std::abs(x - w * 0.5f) - (hx - r), qy = std::abs(y - h * 0.5f) - (hy - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

/// A regular octagon with flat sides facing the axes; `apothem` from the centre to a side.
inline float SdOctagon(float x, float y, float cx, float cy, float apothem) {
    const float dx = std::abs(x - cx), dy = std::abs(y - cy);
    constexpr float k = 0.70710678f;
    return std::max({dx, dy, (dx + dy) * k}) - apothem;
}

}  // namespace eng::paint
