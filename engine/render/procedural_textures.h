#pragma once
// Textures drawn in code: wood grain, and anti-aliased lines and discs to print on an image.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/image.h"

namespace eng {

/// Straight-grained board wood: long streaks along the image's vertical axis, gently wavy.
struct WoodDesc {
    int width = 1024;
    int height = 1024;
    glm::vec4 light = HexColor("#D9B77E");  ///< main wood colour
    glm::vec4 grain = HexColor("#C49A5A");  ///< colour of the darker late-wood streaks
    float streaks = 28.0f;                  ///< streaks across the width
    float waviness = 0.6f;                  ///< how far streaks wander, in streak widths
    float fibre = 0.08f;                    ///< strength of the fine fibre noise, 0..1
    uint32_t seed = 7;
};
[[nodiscard]] Image MakeWoodImage(const WoodDesc& desc = {});

/// Anti-aliased drawing on an image (alpha-blended, pixel units, y down).
void DrawLine(Image& image, glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);
void DrawDisc(Image& image, glm::vec2 centre, float radius, glm::vec4 color);

}  // namespace eng
