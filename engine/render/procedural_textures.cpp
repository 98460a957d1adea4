/*
 * Computes images pixel by pixel from seeded integer hashing, so a given description gives the
 * same wood each time. Hash feeds Lattice, ValueNoise smooths between lattice points and Fbm sums
 * octaves of it; MakeWoodImage uses that noise to bend, fade and tint its streaks. The line and
 * disc functions share another path: a distance to the shape becomes a coverage from 0 to 1, which
 * Blend applies and clips to the image.
 */
#include "engine/render/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace eng {
namespace {

uint32_t Hash(int x, int y, uint32_t seed) {
    // The casts to unsigned make negative coordinates usable and let the products wrap without
    // undefined behaviour.
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Lattice(int x, int y, uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) & 0xffffff) / 16777215.0f;
}

// Smooth value noise in [0, 1].
float ValueNoise(float x, float y, uint32_t seed) {
    // floor, not a plain cast, keeps cells continuous below zero: x = -0.3 lies in cell -1 with
    // fraction 0.7.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    // This easing has zero slope at both ends, so neighbouring cells meet without a visible
    // crease.
    const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(xi, yi, seed), b = Lattice(xi + 1, yi, seed);
    const float c = Lattice(xi, yi + 1, seed), d = Lattice(xi + 1, yi + 1, seed);
    return (a + (b - a) * ux) + ((c + (d - c) * ux) - (a + (b - a) * ux)) * uy;
}

float Fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(x, y, seed + i * 101u);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Dividing by the summed amplitudes keeps the result in [0, 1]; two octaves sum to 0.75. At
    // least one octave is required, or this is 0 / 0.
    return sum / norm;
}

void Blend(Image& img, int x, int y, glm::vec4 c, float coverage) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || coverage <= 0) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    const glm::vec4 dst = glm::vec4(img.At(x, y)) / 255.0f;
    const glm::vec3 rgb = glm::vec3(dst) * (1 - a) + glm::vec3(c) * a;
    const float outA = dst.a + a * (1 - dst.a);
    img.Set(x, y, glm::u8vec4(glm::clamp(glm::vec4(rgb, outA), 0.0f, 1.0f) * 255.0f + 0.5f));
}

float DistToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping t gives lines round ends, and a zero-length segment is measured as the point a.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

}  // namespace

Image MakeWoodImage(const WoodDesc& d) {
    Image img(std::max(1, d.width), std::max(1, d.height));
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const float u = x / w, v = y / h;
            // Streak phase across the width, bent by slow noise along the length (the grain wanders).
            const float wander = (Fbm(u * 3.0f, v * 1.2f, d.seed, 4) - 0.5f) * 2.0f * d.waviness;
            // One unit of phase is one streak, so a waviness of 0.6 shifts a streak by at most 0.6
            // of its width.
            const float phase = u * d.streaks + wander + 0.35f * std::sin(v * 2.1f + u * 4.0f);
            // The sixth power below narrows the dark part: s = 0.5 falls to about 0.016 while s =
            // 1 stays 1.
            const float s = 0.5f + 0.5f * std::sin(phase * 6.2831853f);
            // Late wood is a thin dark line; early wood the broad light band.
            float late = std::pow(s, 6.0f);
            // Streaks vary in strength along their length.
            late *= 0.55f + 0.45f * Fbm(u * 40.0f, v * 3.0f, d.seed + 17u, 3);
            // With 220 noise cells across and only 9 along the length, the noise stretches into
            // thin threads.
            const float fibre = (Fbm(u * 220.0f, v * 9.0f, d.seed + 31u, 2) - 0.5f) * d.fibre;
            const float broad = (Fbm(u * 2.0f, v * 2.0f, d.seed + 53u, 3) - 0.5f) * 0.10f;
            glm::vec3 c =
                glm::mix(glm::vec3(d.light), glm::vec3(d.grain), std::clamp(late * 0.9f + 0.12f, 0.0f, 1.0f));
            c *= 1.0f + fibre + broad;
            img.Set(x, y, glm::u8vec4(glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1.0f) * 255.0f + 0.5f));
        }
    }
    return img;
}

void DrawLine(Image& img, glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
    // The minimum half width keeps very thin lines visible.
    const float hw = std::max(0.25f, width * 0.5f);
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - hw - 1));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + hw + 1));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - hw - 1));
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + hw + 1));
    for (int y = std::max(0, y0); y <= std::min(img.height - 1, y1); ++y) {
        for (int x = std::max(0, x0); x <= std::min(img.width - 1, x1); ++x) {
            const float dist = DistToSegment({x + 0.5f, y + 0.5f}, a, b);
            // Coverage fades over one pixel centred on the edge: with hw = 1 it is full up to
            // distance 0.5 and gone at 1.5.
            Blend(img, x, y, color, std::clamp(hw + 0.5f - dist, 0.0f, 1.0f));
        }
    }
}

void DrawDisc(Image& img, glm::vec2 c, float radius, glm::vec4 color) {
    // The margin of 2 covers both the soft edge and what the truncating casts cut off.
    for (int y = std::max(0, static_cast<int>(c.y - radius - 2));
         y <= std::min(img.height - 1, static_cast<int>(c.y + radius + 2)); ++y) {
        for (int x = std::max(0, static_cast<int>(c.x - radius - 2));
             x <= std::min(img.width - 1, static_cast<int>(c.x + radius + 2)); ++x) {
            const float dist = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - c);
            Blend(img, x, y, color, std::clamp(radius + 0.5f - dist, 0.0f, 1.0f));
        }
    }
}

}  // namespace eng
