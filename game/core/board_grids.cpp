/*
 * Prints board patterns into an image in place. One mapping from (column, row) to pixels serves
 * the lines, star discs, palace diagonals and corner marks, so they all meet on the same points.
 * Both board functions lay the shared line grid first and then add their own details over it. No
 * state is kept between calls.
 */
#include "game/core/board_grids.h"

#include <algorithm>

#include "engine/render/procedural_textures.h"

namespace Boards {

glm::vec2 GridPointPixel(const eng::Image& img, const GridPlacement& p, int columns, int rows, int column,
                         int row) {
    // Dividing by the count less one puts the first and last lines exactly on the rect's edges:
    // with the default rect and a 1000 pixel wide image, column 9 of 19 gives u = 0.06 + 0.88 *
    // 0.5 = 0.5, pixel 500. A single line would divide by zero, so it sits on the near edge.
    const float u =
        p.rect.x + (p.rect.z - p.rect.x) * (columns > 1 ? static_cast<float>(column) / (columns - 1) : 0.0f);
    const float v =
        p.rect.y + (p.rect.w - p.rect.y) * (rows > 1 ? static_cast<float>(row) / (rows - 1) : 0.0f);
    return {u * img.width, v * img.height};
}

namespace {

void DrawGridLines(eng::Image& img, const GridPlacement& p, int columns, int rows) {
    for (int c = 0; c < columns; ++c) {
        const bool edge = c == 0 || c == columns - 1;
        eng::DrawLine(img, GridPointPixel(img, p, columns, rows, c, 0),
                      GridPointPixel(img, p, columns, rows, c, rows - 1), p.lineWidth * (edge ? 2.0f : 1.0f),
                      p.color);
    }
    for (int r = 0; r < rows; ++r) {
        const bool edge = r == 0 || r == rows - 1;
        eng::DrawLine(img, GridPointPixel(img, p, columns, rows, 0, r),
                      GridPointPixel(img, p, columns, rows, columns - 1, r),
                      p.lineWidth * (edge ? 2.0f : 1.0f), p.color);
    }
}

}  // namespace

std::vector<glm::ivec2> GoStarPoints(int lines) {
    std::vector<int> at;
    if (lines >= 19) {
        // 19 lines give {3, 9, 15}, whose pairs are nine points; the middle index already covers
        // the centre.
        at = {3, lines / 2, lines - 4};
    } else if (lines >= 13) {
        at = {3, lines - 4};
    } else if (lines >= 9) {
        // 9 lines give {2, 6}: four corner points, plus (4, 4) added below. Under 9 lines the list
        // stays empty and no point is marked.
        at = {2, lines - 3};
    }
    std::vector<glm::ivec2> pts;
    for (int a : at)
        for (int b : at) pts.push_back({a, b});
    // Odd boards smaller than 19 also mark the centre (tengen).
    if (lines < 19 && lines >= 9 && lines % 2 == 1) pts.push_back({lines / 2, lines / 2});
    return pts;
}

void DrawGoGrid(eng::Image& img, const GoGridDesc& d) {
    // The raised count is used for both lines and stars, so they agree even when fewer than two
    // lines are asked for.
    const int n = std::max(2, d.lines);
    DrawGridLines(img, d.placement, n, n);
    if (d.starRadius > 0) {
        for (const glm::ivec2 s : GoStarPoints(n))
            eng::DrawDisc(img, GridPointPixel(img, d.placement, n, n, s.x, s.y), d.starRadius,
                          d.placement.color);
    }
}

void DrawJanggiGrid(eng::Image& img, const JanggiGridDesc& d) {
    constexpr int kFiles = 9, kRanks = 10;
    const GridPlacement& p = d.placement;
    DrawGridLines(img, p, kFiles, kRanks);
    auto pt = [&](int f, int r) { return GridPointPixel(img, p, kFiles, kRanks, f, r); };
    // Palaces: files 3..5 on ranks 0..2 and 7..9, crossed by both diagonals.
    for (int r0 : {0, kRanks - 3}) {
        eng::DrawLine(img, pt(3, r0), pt(5, r0 + 2), p.lineWidth, p.color);
        eng::DrawLine(img, pt(5, r0), pt(3, r0 + 2), p.lineWidth, p.color);
    }
    if (!d.positionMarks) return;
    // Small corner marks around the soldiers' points (ranks 3 and 6, every other file) and the
    // cannons' points (files 1 and 7 on ranks 2 and 7).
    const glm::vec2 cell = pt(1, 1) - pt(0, 0);
    // Sized from the shorter cell side, so the marks keep equal arms on cells that are not square.
    const float gap = 0.08f * std::min(cell.x, cell.y), arm = 0.18f * std::min(cell.x, cell.y);
    auto mark = [&](int f, int r) {
        const glm::vec2 c = pt(f, r);
        for (int sx : {-1, 1}) {
            // On the outermost files the half that would lie off the board is left out. The marked
            // ranks are all inner ones, so sy needs no such test.
            if ((f == 0 && sx < 0) || (f == kFiles - 1 && sx > 0)) continue;
            for (int sy : {-1, 1}) {
                // The corner sits diagonally off the point by the gap and both arms run away from
                // it, so the mark stays clear of the grid lines.
                const glm::vec2 o = c + glm::vec2(sx * gap, sy * gap);
                eng::DrawLine(img, o, o + glm::vec2(sx * arm, 0), p.lineWidth * 0.8f, p.color);
                eng::DrawLine(img, o, o + glm::vec2(0, sy * arm), p.lineWidth * 0.8f, p.color);
            }
        }
    };
    for (int f = 0; f < kFiles; f += 2) {
        mark(f, 3);
        mark(f, 6);
    }
    for (int f : {1, 7}) {
        mark(f, 2);
        mark(f, 7);
    }
}

}  // namespace Boards
