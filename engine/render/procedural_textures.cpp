#include "engine/render/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace eng {
namespace {

uint32_t Hash(int x, int y, uint32_t seed) {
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
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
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
            const float phase = u * d.streaks + wander + 0.35f * std::sin(v * 2.1f + u * 4.0f);
            const float s = 0.5f + 0.5f * std::sin(phase * 6.2831853f);
            // Late wood is a thin dark line; early wood the broad light band.
            float late = std::pow(s, 6.0f);
            // Streaks vary in strength along their length.
            late *= 0.55f + 0.45f * Fbm(u * 40.0f, v * 3.0f, d.seed + 17u, 3);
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
    const float hw = std::max(0.25f, width * 0.5f);
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - hw - 1));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + hw + 1));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - hw - 1));
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + hw + 1));
    for (int y = std::max(0, y0); y <= std::min(img.height - 1, y1); ++y) {
        for (int x = std::max(0, x0); x <= std::min(img.width - 1, x1); ++x) {
            const float dist = DistToSegment({x + 0.5f, y + 0.5f}, a, b);
            Blend(img, x, y, color, std::clamp(hw + 0.5f - dist, 0.0f, 1.0f));
        }
    }
}

void DrawDisc(Image& img, glm::vec2 c, float radius, glm::vec4 color) {
    for (int y = std::max(0, static_cast<int>(c.y - radius - 2));
         y <= std::min(img.height - 1, static_cast<int>(c.y + radius + 2)); ++y) {
        for (int x = std::max(0, static_cast<int>(c.x - radius - 2));
             x <= std::min(img.width - 1, static_cast<int>(c.x + radius + 2)); ++x) {
            const float dist = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - c);
            Blend(img, x, y, color, std::clamp(radius + 0.5f - dist, 0.0f, 1.0f));
        }
    }
}

glm::vec2 GridPointPixel(const Image& img, const GridPlacement& p, int columns, int rows, int column,
                         int row) {
    const float u =
        p.rect.x + (p.rect.z - p.rect.x) * (columns > 1 ? static_cast<float>(column) / (columns - 1) : 0.0f);
    const float v =
        p.rect.y + (p.rect.w - p.rect.y) * (rows > 1 ? static_cast<float>(row) / (rows - 1) : 0.0f);
    return {u * img.width, v * img.height};
}

namespace {

void DrawGridLines(Image& img, const GridPlacement& p, int columns, int rows) {
    for (int c = 0; c < columns; ++c) {
        const bool edge = c == 0 || c == columns - 1;
        DrawLine(img, GridPointPixel(img, p, columns, rows, c, 0),
                 GridPointPixel(img, p, columns, rows, c, rows - 1), p.lineWidth * (edge ? 2.0f : 1.0f),
                 p.color);
    }
    for (int r = 0; r < rows; ++r) {
        const bool edge = r == 0 || r == rows - 1;
        DrawLine(img, GridPointPixel(img, p, columns, rows, 0, r),
                 GridPointPixel(img, p, columns, rows, columns - 1, r), p.lineWidth * (edge ? 2.0f : 1.0f),
                 p.color);
    }
}

}  // namespace

std::vector<glm::ivec2> GoStarPoints(int lines) {
    std::vector<int> at;
    if (lines >= 19) {
        at = {3, lines / 2, lines - 4};
    } else if (lines >= 13) {
        at = {3, lines - 4};
    } else if (lines >= 9) {
        at = {2, lines - 3};
    }
    std::vector<glm::ivec2> pts;
    for (int a : at)
        for (int b : at) pts.push_back({a, b});
    // Odd boards smaller than 19 also mark the centre (tengen).
    if (lines < 19 && lines >= 9 && lines % 2 == 1) pts.push_back({lines / 2, lines / 2});
    return pts;
}

void DrawGoGrid(Image& img, const GoGridDesc& d) {
    const int n = std::max(2, d.lines);
    DrawGridLines(img, d.placement, n, n);
    if (d.starRadius > 0) {
        for (const glm::ivec2 s : GoStarPoints(n))
            DrawDisc(img, GridPointPixel(img, d.placement, n, n, s.x, s.y), d.starRadius, d.placement.color);
    }
}

void DrawJanggiGrid(Image& img, const JanggiGridDesc& d) {
    constexpr int kFiles = 9, kRanks = 10;
    const GridPlacement& p = d.placement;
    DrawGridLines(img, p, kFiles, kRanks);
    auto pt = [&](int f, int r) { return GridPointPixel(img, p, kFiles, kRanks, f, r); };
    // Palaces: files 3..5 on ranks 0..2 and 7..9, crossed by both diagonals.
    for (int r0 : {0, kRanks - 3}) {
        DrawLine(img, pt(3, r0), pt(5, r0 + 2), p.lineWidth, p.color);
        DrawLine(img, pt(5, r0), pt(3, r0 + 2), p.lineWidth, p.color);
    }
    if (!d.positionMarks) return;
    // Small corner marks around the soldiers' points (ranks 3 and 6, every other file) and the
    // cannons' points (files 1 and 7 on ranks 2 and 7).
    const glm::vec2 cell = pt(1, 1) - pt(0, 0);
    const float gap = 0.08f * std::min(cell.x, cell.y), arm = 0.18f * std::min(cell.x, cell.y);
    auto mark = [&](int f, int r) {
        const glm::vec2 c = pt(f, r);
        for (int sx : {-1, 1}) {
            if ((f == 0 && sx < 0) || (f == kFiles - 1 && sx > 0)) continue;
            for (int sy : {-1, 1}) {
                const glm::vec2 o = c + glm::vec2(sx * gap, sy * gap);
                DrawLine(img, o, o + glm::vec2(sx * arm, 0), p.lineWidth * 0.8f, p.color);
                DrawLine(img, o, o + glm::vec2(0, sy * arm), p.lineWidth * 0.8f, p.color);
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

}  // namespace eng
