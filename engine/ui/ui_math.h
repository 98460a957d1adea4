#pragma once
// 2D geometry of the UI: rectangles and affine maps from an element's local space to screen pixels.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace eng {

/// An axis-aligned rectangle by its corners (min = bottom-left, y up).
struct UiRect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    [[nodiscard]] Vec2 size() const { return max - min; }
    [[nodiscard]] float width() const { return max.x - min.x; }
    [[nodiscard]] float height() const { return max.y - min.y; }
    [[nodiscard]] Vec2 center() const { return (min + max) * 0.5f; }
    [[nodiscard]] bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    [[nodiscard]] bool Overlaps(const UiRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    [[nodiscard]] UiRect Intersect(const UiRect& o) const {
        UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

/// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    [[nodiscard]] Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    friend Affine2 operator*(const Affine2& m, const Affine2& n) {
        return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
                m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
    [[nodiscard]] float Determinant() const { return a * d - b * c; }
    /// The inverse map; identity for a singular map (an element scaled to zero hides nothing).
    [[nodiscard]] Affine2 Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {};
        const float i = 1.0f / det;
        return {d * i, -b * i, -c * i, a * i, (c * ty - d * tx) * i, (b * tx - a * ty) * i};
    }
    /// No rotation or skew.
    [[nodiscard]] bool AxisAligned() const { return b == 0 && c == 0; }
    /// Translate * rotate (radians, counter-clockwise) * scale.
    static Affine2 TRS(Vec2 t, float angle, Vec2 s) {
        // Most UI is not turned: cos and sin of a zero angle (of either sign) are 1 and the angle itself.
        const float cs = angle == 0 ? 1.0f : std::cos(angle), sn = angle == 0 ? angle : std::sin(angle);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
};

}  // namespace eng
