/*
 * Turns a label's string into spans, the spans into placed glyphs and the glyphs into coloured
 * quads. Populate asks Relayout for the block, which is laid out again only when the key of its
 * inputs has changed. PreferredSize keeps a second key and block, so measuring leaves the drawn
 * block alone. Layout runs in pixels (canvas units times scale); drawing divides by the scale
 * again.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/glyph_cache.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_system.h"

namespace eng {

const std::vector<TextSpan>& Text::spans() {
    if (spansOf_ != text || spansRich_ != richText) {
        spans_ = ParseRichText(text, richText);
        spansOf_ = text;
        spansRich_ = richText;
    }
    return spans_;
}

TextStyle Text::StyleAt(int px) const {
    TextStyle s;
    s.font = font;
    s.px = px;
    s.bold = bold;
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    return s;
}

// Colours, outline and shadow are left out because Populate applies them without a new layout. A
// field that does affect layout must be copied here, or Relayout keeps a stale block.
Text::Key Text::MakeKey(const UiSystem& ui, Vec2 box, float scale) const {
    Key k;
    k.text = text;
    k.font = font;
    k.fontSize = fontSize;
    k.lineSpacing = lineSpacing;
    k.minSize = minSize;
    k.maxSize = maxSize;
    k.scale = scale;
    k.box = box;
    k.bold = bold;
    k.wrap = wrap;
    k.richText = richText;
    k.bestFit = bestFit;
    k.alignment = alignment;
    k.ui = &ui;
    return k;
}

void Text::Relayout(UiSystem& ui, Vec2 box, float scale) {
    Key k = MakeKey(ui, box, scale);
    // A default key has a null ui, so the first call never matches and does lay out.
    if (k == key_) return;
    key_ = std::move(k);
    const Vec2 boxPx = box * scale;
    const auto& sp = spans();
    const auto pxOf = [&](float size) { return std::max(1, static_cast<int>(std::lround(size * scale))); };
    if (bestFit) {
        // With sizes 10 to 40 at scale 1.5 the search covers 15 to 60 pixels. Halving relies on
        // smaller sizes fitting wherever a larger one does.
        int lo = pxOf(std::min(minSize, maxSize)), hi = pxOf(std::max(minSize, maxSize));
        // The largest size that fits; the smallest when none does.
        int best = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (Fits(LayoutText(ui.fonts(), sp, StyleAt(mid), boxPx), boxPx, wrap)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        block_ = LayoutText(ui.fonts(), sp, StyleAt(best), boxPx);
    } else {
        block_ = LayoutText(ui.fonts(), sp, StyleAt(pxOf(fontSize)), boxPx);
    }
    // Reports the size after rounding to pixels: 15 units at scale 1.5 is 22.5, laid out at 23, so
    // about 15.33.
    usedSize_ = static_cast<float>(block_.px) / scale;
}

void Text::Populate(UiPaint& p) {
    const float scale = p.canvasScale > 0 ? p.canvasScale : 1.0f;
    Relayout(p.ui, p.rect.size(), scale);
    if (block_.glyphs.empty()) return;
    Vec2 origin{p.rect.min.x, p.rect.max.y};
    if (p.toScreen.AxisAligned() && p.toScreen.a != 0 && p.toScreen.d != 0) {
        // Land the block on whole screen pixels, so glyph bitmaps map one to one.
        const Vec2 s = p.toScreen.Apply(origin);
        // The shift is measured on screen and divided by the transform's scale to return to canvas
        // units: 10.3 at scale 2 moves by -0.15. A zero scale is excluded above.
        origin += (glm::round(s) - s) / Vec2(p.toScreen.a, p.toScreen.d);
    }
    const float inv = 1.0f / scale;
    const int outlinePx = static_cast<int>(std::lround(outlineWidth * scale));
    GlyphCache& cache = p.ui.glyphs();
    const auto& sp = spans();
    const float alpha = p.color.a;

    enum Pass { Shadow, Outline, Fill };
    // Each pass covers the whole block before the next starts, so one glyph's shadow or outline
    // cannot cover a neighbour's fill.
    for (int pass = Shadow; pass <= Fill; ++pass) {
        if (pass == Shadow && shadowOffset == Vec2(0)) continue;
        if (pass == Outline && outlinePx <= 0) continue;
        const Vec2 offset = pass == Shadow ? shadowOffset : Vec2(0);
        const int grow = pass == Outline ? outlinePx : 0;
        for (const PlacedGlyph& g : block_.glyphs) {
            const GlyphEntry& e = cache.Get(g.font, g.glyph, block_.px, grow);
            if (e.empty()) continue;
            Color c;
            if (pass == Shadow) {
                c = WithAlpha(shadowColor, shadowColor.a * alpha);
            } else if (pass == Outline) {
                c = WithAlpha(outlineColor, outlineColor.a * alpha);
            } else if (g.span < sp.size() && sp[g.span].hasColor) {
                const Color& sc = sp[g.span].color;
                // A tag's colour replaces the label's own, but tint and the label's alpha still
                // apply.
                c = {sc.r * tint().r, sc.g * tint().g, sc.b * tint().b, sc.a * alpha};
            } else {
                c = p.color;
            }
            const float left = g.pen.x + e.left, top = g.pen.y + e.top;
            const UiRect r{origin + offset + Vec2(left, top - e.height) * inv,
                           origin + offset + Vec2(left + e.width, top) * inv};
            UiTexture tex;
            tex.page = e.region.page;
            p.Rect(r, e.region.uv, c, tex);
        }
    }
}

float Text::PreferredSize(int axis, float width) {
    UiSystem* ui = UiSystem::Find();
    if (!ui) return -1;
    const float scale = ui->layoutScale();
    // A width query has no limit and no wrapping; a height query wraps at the given width. With
    // width 0 both share a key, which is harmless because a box without width never wraps.
    const Vec2 box = axis == 0 ? Vec2(0) : Vec2(width, 0);
    Key k = MakeKey(*ui, box, scale);
    k.bestFit = false;
    if (!(k == measureKey_)) {
        measureKey_ = k;
        TextStyle st = StyleAt(std::max(1, static_cast<int>(std::lround(fontSize * scale))));
        if (axis == 0) st.wrap = false;
        measured_ = LayoutText(ui->fonts(), spans(), st, box * scale);
    }
    return (axis == 0 ? measured_.width : measured_.height) / scale;
}

}  // namespace eng
