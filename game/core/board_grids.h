#pragma once
// The printed grids of the game's boards, drawn on a wood image: a Go grid with its star points and a
// Janggi grid with its palaces and position marks.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/image.h"
#include "game/ui/palette.h"

namespace Boards {

/// Where a grid is printed: the outer lines run along this rect (u0, v0, u1, v1, in 0..1 of the image;
/// v = 0 is the top row).
struct GridPlacement {
    glm::vec4 rect{0.06f, 0.06f, 0.94f, 0.94f};
    float lineWidth = 2.0f;               ///< in pixels; the outer border is drawn twice as thick
    glm::vec4 color = Palette::kGoLines;  ///< line colour (alpha blends over the wood)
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
void DrawGoGrid(eng::Image& image, const GoGridDesc& desc = {});

/// A Janggi grid: 9 files by 10 ranks of lines, both palaces (3 x 3 points at the middle of each
/// short side) with their diagonals, and the small corner marks at the soldiers' and cannons' points.
struct JanggiGridDesc {
    GridPlacement placement{.rect{0.07f, 0.06f, 0.93f, 0.94f}, .color = Palette::kJanggiLines};
    bool positionMarks = true;
};
void DrawJanggiGrid(eng::Image& image, const JanggiGridDesc& desc = {});

/// Pixel position of grid point (column, row) on an image for a grid of columns x rows lines.
[[nodiscard]] glm::vec2 GridPointPixel(const eng::Image& image, const GridPlacement& p, int columns, int rows,
                                       int column, int row);

}  // namespace Boards
