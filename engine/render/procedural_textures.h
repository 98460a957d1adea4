#pragma once
// Textures drawn in code: wood grain for boards, and the printed grids of a Go and a Janggi board.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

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

/// Where a grid is printed: the outer lines run along this rect (u0, v0, u1, v1, in 0..1 of the image;
/// v = 0 is the top row).
struct GridPlacement {
    glm::vec4 rect{0.06f, 0.06f, 0.94f, 0.94f};
    float lineWidth = 2.0f;                 ///< in pixels; the outer border is drawn twice as thick
    glm::vec4 color = HexColor("#3A2A18");  ///< line colour (alpha blends over the wood)
};

/// A Go grid: 19 x 19 lines by default, with star points (hoshi).
struct GoGridDesc {
    GridPlacement placement{};
    int lines = 19;           ///< lines each way (9, 13 or 19 for the usual boards)
    float starRadius = 5.0f;  ///< in pixels; 0 = none
};
/// Intersections that carry a star point on a board with `lines` lines (e.g. 9 on 19 x 19), as
/// (column, row) indices from 0.
[[nodiscard]] std::vector<glm::ivec2> GoStarPoints(int lines);
void DrawGoGrid(Image& image, const GoGridDesc& desc = {});

/// A Janggi grid: 9 files by 10 ranks of lines, both palaces (3 x 3 points at the middle of each
/// short side) with their diagonals, and the small corner marks at the soldiers' and cannons' points.
struct JanggiGridDesc {
    GridPlacement placement{.rect{0.07f, 0.06f, 0.93f, 0.94f}, .color = HexColor("#5A3A1E")};
    bool positionMarks = true;
};
void DrawJanggiGrid(Image& image, const JanggiGridDesc& desc = {});

/// Pixel position of grid point (column, row) on an image for a grid of columns x rows lines.
[[nodiscard]] glm::vec2 GridPointPixel(const Image& image, const GridPlacement& p, int columns, int rows,
                                       int column, int row);

/// Anti-aliased drawing on an image (alpha-blended, pixel units, y down).
void DrawLine(Image& image, glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);
void DrawDisc(Image& image, glm::vec2 centre, float radius, glm::vec4 color);

}  // namespace eng
