/*
 * Draws an image element by turning its rectangle into textured quads. Populate resolves the
 * sprite name, picks texture coordinates and then emits one plain quad or hands over to Sliced or
 * Filled. Without a sprite the white area of the atlas stands in, so plain colours take the same
 * path. Texture rectangles are stored as left, top, right, bottom, while element rectangles have y
 * pointing up, so v is flipped wherever the two meet.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/ui_system.h"

namespace eng {

const Sprite* UiImage::ResolveSprite(UiSystem& ui) {
    if (sprite.empty()) return nullptr;
    // The lookup is repeated only when the name or the UI changes. A miss is kept too, and the
    // warning is armed again for the new name.
    if (resolvedIn_ != &ui || resolvedName_ != sprite) {
        resolvedIn_ = &ui;
        resolvedName_ = sprite;
        resolved_ = ui.sprites().Find(sprite);
        warned_ = false;
    }
    if (!resolved_ && !warned_) {
        warned_ = true;
        Log::Warning("ui.sprite.unknown: image '" + gameObject()->name + "' names sprite '" + sprite +
                     "', which does not exist; it draws as a plain rectangle");
    }
    return resolved_;
}

void UiImage::Populate(UiPaint& p) {
    const Sprite* s = ResolveSprite(p.ui);
    UiTexture tex;
    Vec4 uv;
    if (s) {
        tex = s->texture;
        uv = s->uv;
    } else {
        tex.page = p.ui.atlas().white().page;
        uv = p.ui.atlas().white().uv;
    }
    UiRect r = p.rect;
    // Shrinks one side to fit: a square sprite (aspect 1) in a 200 x 100 rectangle has 2 > 1, so
    // the width becomes 100 and the result is centred. The small floor avoids dividing by a zero
    // height.
    if (preserveAspect && s && type != ImageType::Sliced) {
        const float aspect = s->size.x / s->size.y;
        Vec2 size = r.size();
        if (size.x / std::max(size.y, 1e-6f) > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        const Vec2 c = r.center();
        r = {c - size * 0.5f, c + size * 0.5f};
    }
    // A sliced image whose sprite is absent or has no borders falls through to the plain quad
    // below.
    if (type == ImageType::Sliced && s && s->sliced()) return Sliced(p, *s, tex, uv);
    if (type == ImageType::Filled) return Filled(p, r, tex, uv);
    p.Rect(r, uv, p.color, tex);
}

void UiImage::Sliced(UiPaint& p, const Sprite& s, const UiTexture& tex, const Vec4& uv) {
    const UiRect& r = p.rect;
    Vec4 b = s.border / s.pixelsPerUnit;  // left, bottom, right, top in canvas units
    // Borders that do not fit shrink together, so a short button stays a pill instead of overlapping.
    const float w = r.width(), h = r.height();
    // Borders of 20 + 20 in a width of 30 give k = 0.75, so each becomes 15 and the middle column
    // has no width. The second test keeps the divisor above zero.
    if (b.x + b.z > w && b.x + b.z > 0) {
        const float k = w / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > h && b.y + b.w > 0) {
        const float k = h / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    const float xs[4] = {r.min.x, r.min.x + b.x, r.max.x - b.z, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + b.y, r.max.y - b.w, r.max.y};
    const float du = uv.z - uv.x, dv = uv.w - uv.y;
    // Uses the sprite's full borders, not the shrunken ones, so a corner that had to shrink is
    // scaled down whole instead of being cropped.
    const float us[4] = {uv.x, uv.x + du * s.border.x / s.size.x, uv.z - du * s.border.z / s.size.x, uv.z};
    // Rows from the bottom up: the bottom of the sprite is v1.
    const float vs[4] = {uv.w, uv.w - dv * s.border.y / s.size.y, uv.y + dv * s.border.w / s.size.y, uv.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Leaves out the middle of the nine cells only; the edges and corners still draw.
            if (i == 1 && j == 1 && !fillCenter) continue;
            p.Rect({{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, {us[i], vs[j + 1], us[i + 1], vs[j]}, p.color,
                   tex);
        }
}

void UiImage::Filled(UiPaint& p, const UiRect& r, const UiTexture& tex, const Vec4& uv) {
    const float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0) return;
    const Vec2 size = r.size();
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        UiRect q = r;
        Vec4 quv = uv;
        if (fillMethod == FillMethod::Horizontal) {
            // Rectangle and texture are cut by the same share, so the sprite is uncovered rather
            // than squeezed. Filling a width of 200 from the right by 0.25 keeps the last 50 units
            // and the last quarter of the texture.
            if (fillOrigin == 1) {
                q.min.x = r.max.x - size.x * amount;
                quv.x = uv.z - (uv.z - uv.x) * amount;
            } else {
                q.max.x = r.min.x + size.x * amount;
                quv.z = uv.x + (uv.z - uv.x) * amount;
            }
        } else {
            if (fillOrigin == 1) {
                q.min.y = r.max.y - size.y * amount;
                quv.w = uv.y + (uv.w - uv.y) * amount;
            } else {
                q.max.y = r.min.y + size.y * amount;
                quv.y = uv.w - (uv.w - uv.y) * amount;
            }
        }
        p.Rect(q, quv, p.color, tex);
        return;
    }
    // Radial: four quadrants around the centre, each a quad (or a triangle) cut by the sweep's edge.
    static const Vec2 kOrigins[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    const Vec2 start = kOrigins[std::clamp(fillOrigin, 0, 3)];
    // With y pointing up, positive angles turn counter-clockwise, so a clockwise sweep needs the
    // minus sign.
    const float sign = fillClockwise ? -1.0f : 1.0f;
    const auto dirAt = [&](float deg) {
        const float a = sign * deg * Mathf::Deg2Rad;
        return Vec2(start.x * std::cos(a) - start.y * std::sin(a),
                    start.x * std::sin(a) + start.y * std::cos(a));
    };
    // Normalised square coordinates (0..1) of the boundary point in a direction from the centre.
    const auto edge = [](Vec2 d) {
        // Scales the direction until its larger component is 0.5, which lands on the square's
        // border: straight up gives (0.5, 1), and an even diagonal gives a corner.
        return Vec2(0.5f) + d * (0.5f / std::max(std::fabs(d.x), std::fabs(d.y)));
    };
    const auto toLocal = [&](Vec2 n) { return r.min + n * size; };
    const auto toUv = [&](Vec2 n) { return Vec2(uv.x + n.x * (uv.z - uv.x), uv.w - n.y * (uv.w - uv.y)); };
    const float sweep = amount * 360.0f;
    for (int k = 0; k < 4; ++k) {
        const float from = 90.0f * static_cast<float>(k);
        // An amount of 0.4 sweeps 144 degrees: the first quadrant gets 90, the second 54, and the
        // third would get -36, which ends the loop.
        const float part = std::min(sweep - from, 90.0f);
        if (part <= 0) break;
        const Vec2 c(0.5f), m0 = edge(dirAt(from)), end = edge(dirAt(from + part));
        // Past 45 degrees the quad has to take in the square's corner. Up to there the corner
        // point equals the end point and the quad collapses into a triangle.
        const Vec2 corner = part > 45.0f ? edge(dirAt(from + 45.0f)) : end;
        const Vec2 n[4] = {c, m0, corner, end};
        const Vec2 local[4] = {toLocal(n[0]), toLocal(n[1]), toLocal(n[2]), toLocal(n[3])};
        const Vec2 uvs[4] = {toUv(n[0]), toUv(n[1]), toUv(n[2]), toUv(n[3])};
        p.Quad(local, uvs, p.color, tex);
    }
}

}  // namespace eng
