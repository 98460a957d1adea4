/*
 * Builds glyph bitmaps on first request and keeps one atlas entry per font, glyph, size and
 * outline. Get and Box look up the key first; on a miss each makes a coverage bitmap and hands it
 * to Store, which thickens it for outlines, writes it to the atlas and records the entry. Get
 * passes a null font or glyph 0 on to Box.
 */
#include "engine/ui/glyph_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/font.h"

namespace eng {
namespace {

// Packs each value into its own bits: font 1, glyph 5, size 32 and outline 2 give
// 0x0001000005002002. Values wider than their field are cut to it.
uint64_t Key(uint16_t font, int glyph, int px, int outline) {
    return (static_cast<uint64_t>(font) << 48) | (static_cast<uint64_t>(glyph & 0xffffff) << 24) |
           (static_cast<uint64_t>(px & 0xffff) << 8) | static_cast<uint64_t>(outline & 0xff);
}

// Grows a coverage bitmap by r pixels (a round brush), for outlines.
std::vector<uint8_t> Dilate(const std::vector<uint8_t>& src, int w, int h, int r, int& ow, int& oh) {
    ow = w + 2 * r;
    oh = h + 2 * r;
    std::vector<uint8_t> out(static_cast<size_t>(ow * oh), 0);
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x - r + dx, sy = y - r + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    // Soft brush edge: a pixel at distance d contributes fully within r, fading over the last
                    // pixel.
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // With r = 2 the weight is 1 at distance 1, 0.5 at distance 2 and 0 at the
                    // square's corners (2.83), which rounds the brush.
                    const float k = std::clamp(static_cast<float>(r) + 0.5f - d, 0.0f, 1.0f);
                    best = std::max(best, k * static_cast<float>(src[static_cast<size_t>(sy * w + sx)]));
                }
            out[static_cast<size_t>(y * ow + x)] = static_cast<uint8_t>(std::lround(best));
        }
    return out;
}

}  // namespace

const GlyphEntry& GlyphCache::Store(uint64_t key, int w, int h, int x0, int y0, std::vector<uint8_t> alpha,
                                    int outlinePx) {
    GlyphEntry e;
    if (outlinePx > 0 && w > 0 && h > 0) {
        int ow = 0, oh = 0;
        alpha = Dilate(alpha, w, h, outlinePx, ow, oh);
        w = ow;
        h = oh;
        // The bitmap grew on every side, so its origin moves out by the same amount to stay
        // centred on the plain glyph.
        x0 -= outlinePx;
        y0 -= outlinePx;
    }
    // A glyph without pixels skips the atlas but is still stored, so it is not rasterised again.
    if (w > 0 && h > 0) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 255);
        for (int i = 0; i < w * h; ++i) rgba[static_cast<size_t>(i * 4 + 3)] = alpha[static_cast<size_t>(i)];
        e.region = atlas_.Add(w, h, rgba.data(), 1, false);
        e.left = static_cast<float>(x0);
        e.top = static_cast<float>(-y0);
        e.width = static_cast<float>(w);
        e.height = static_cast<float>(h);
    }
    // Map references survive later insertions, so those held by callers stay valid as the cache
    // grows.
    return entries_[key] = e;
}

const GlyphEntry& GlyphCache::Get(const Font* font, int glyph, int px, int outlinePx) {
    if (!font || glyph == 0) return Box(px, outlinePx);
    const uint64_t key = Key(font->id(), glyph, px, outlinePx);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    GlyphBitmap bm = font->Rasterize(glyph, font->ScaleForSize(static_cast<float>(px)));
    return Store(key, bm.width, bm.height, bm.x0, bm.y0, std::move(bm.alpha), outlinePx);
}

const GlyphEntry& GlyphCache::Box(int px, int outlinePx) {
    const uint64_t key = Key(0, 0, px, outlinePx);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    // A hollow rectangle about the height of a capital letter.
    const int w = std::max(3, static_cast<int>(std::lround(px * 0.45f)));
    const int h = std::max(4, static_cast<int>(std::lround(px * 0.7f)));
    const int t = std::max(1, px / 16);
    std::vector<uint8_t> a(static_cast<size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < t || y < t || x >= w - t || y >= h - t) a[static_cast<size_t>(y * w + x)] = 255;
    const int x0 = std::max(1, static_cast<int>(std::lround(px * 0.075f)));
    // -h puts the bottom row on the baseline.
    return Store(key, w, h, x0, -h, std::move(a), outlinePx);
}

}  // namespace eng
