#pragma once
// The lights of a frame: one warm key light with a shadow map, one cool fill light, ambient.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {

/// Shadow map of the key light. It covers a sphere around `centre`; cover the play area only, since
/// softness and sharpness both follow the texel size (2 * radius / mapSize).
struct ShadowDesc {
    bool enabled = true;
    int mapSize = 1024;         ///< texels per side (each doubling costs about 4x the fill on software GL)
    glm::vec3 centre{0, 0, 0};  ///< world centre of the shadowed region
    float radius = 8.0f;        ///< world radius of the shadowed region
    int filterTaps = 4;         ///< bilinear PCF taps: 4 softest, 2, or 1 (2x2 PCF, cheapest)
    float softness = 1.5f;      ///< spread of the four taps in texels (bigger = softer edges)
    float strength = 0.85f;     ///< 0 = shadows off, 1 = fully dark (ambient and fill remain)
    float depthBias = 0.0015f;  ///< in light-space depth units (0..1 over the shadow depth range)
    float normalOffset = 1.5f;  ///< receivers offset along their normal by this many texels
    bool operator==(const ShadowDesc&) const = default;
};

/// Lighting of a frame. Directions point from the light into the scene; colours are linear and
/// premultiplied by intensity.
struct LightingDesc {
    glm::vec3 keyDirection{0.45f, -0.8f,
                           0.4f};             ///< travel direction of the key light (from above-front-left)
    glm::vec3 keyColor{1.05f, 0.92f, 0.75f};  ///< warm lamp
    glm::vec3 fillDirection{-0.5f, -0.4f, -0.3f};  ///< from the other side
    glm::vec3 fillColor{0.16f, 0.2f, 0.28f};       ///< cool
    glm::vec3 ambientColor{0.25f, 0.24f, 0.25f};   ///< about 25%
    /// Lamp pool: key light fades from full inside `poolInner` to `poolFloor` beyond `poolOuter`
    /// (world distance on the xz plane from poolCentre). poolOuter <= 0 switches it off.
    glm::vec2 poolCentre{0, 0};
    float poolInner = 0.0f;
    float poolOuter = 0.0f;
    float poolFloor = 0.25f;
    /// Multiplies all lit light before display: the sum of key, fill and ambient on a surface facing
    /// the lamp can pass 1, so a scene whose colours should read as their albedo under the lamp sets
    /// 1 / that sum. Unlit materials and sprites are not affected.
    float exposure = 1.0f;
    /// Linear light above this rolls off smoothly towards white instead of clipping (0..1; 1 = off).
    float shoulder = 1.0f;
    ShadowDesc shadow{};
    bool operator==(const LightingDesc&) const = default;
};

}  // namespace eng
