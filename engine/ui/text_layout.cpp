/*
 * Lays text out in three steps: the spans are flattened into one run of characters with font,
 * glyph and advance, the run is cut into lines, and the lines are aligned in the box. Lines are
 * index ranges into that run, so a change of span is not a break in itself. Fits then judges a
 * finished block, which lets a caller try several sizes.
 */
#include "engine/ui/text_layout.h"

#include <cmath>

#include "engine/core/utf8.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_cache.h"

namespace eng {
namespace {

struct Char {
    char32_t cp;
    const Font* font;
    int glyph;
    float advance;  // pixels, kerning with the previous character included
    uint32_t span;
};

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// Scripts written without spaces may break after any character.
bool BreaksAnywhere(char32_t c) {
    // Kana and CJK ideographs. Hangul syllables lie outside these ranges, so Korean text wraps at
    // spaces.
    return (c >= 0x3040 && c <= 0x30ff) || (c >= 0x3400 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff);
}

struct Line {
    size_t begin, end;  // [begin, end)
    float width;
};

}  // namespace

TextBlock LayoutText(FontLibrary& fonts, const std::vector<TextSpan>& spans, const TextStyle& style,
                     Vec2 box) {
    TextBlock block;
    block.px = std::max(1, style.px);
    const float px = static_cast<float>(block.px);
    Font* regular = fonts.Get(style.font, style.bold);
    Font* boldFace = fonts.Get(style.font, true);

    std::vector<Char> chars;
    for (uint32_t si = 0; si < spans.size(); ++si) {
        Font* f = (spans[si].bold || style.bold) ? boldFace : regular;
        const float scale = f ? f->ScaleForSize(px) : 0;
        for (char32_t cp : DecodeUtf8(spans[si].text)) {
            // Dropping this makes "\r\n" count as one line break.
            if (cp == '\r') continue;
            Char c{cp, f, 0, 0, si};
            // The newline stays in the run for the line breaker, with glyph 0, which also stops
            // kerning across it.
            if (cp == '\n') {
                chars.push_back(c);
                continue;
            }
            // A tab borrows the space's glyph and takes four times its advance, while cp keeps the
            // tab.
            const char32_t shown = cp == '\t' ? U' ' : cp;
            if (f) c.glyph = f->GlyphIndex(shown);
            const Font* used = f;
            float usedScale = scale;
            if (f && c.glyph == 0) {
                // The game's fonts hold only the characters it ships with; a system font may have others.
                if (Font* sys = fonts.Fallback(f); sys && sys->GlyphIndex(shown) != 0) {
                    used = sys;
                    usedScale = sys->ScaleForSize(px);
                    c.glyph = sys->GlyphIndex(shown);
                    c.font = sys;
                }
            }
            if (used && c.glyph != 0) {
                c.advance = used->Advance(c.glyph) * usedScale * (cp == '\t' ? 4.0f : 1.0f);
                // Kerning needs two real glyphs of the same face; glyph numbers from different
                // fonts have nothing in common.
                if (!chars.empty() && chars.back().font == used && chars.back().glyph != 0)
                    c.advance += used->Kern(chars.back().glyph, c.glyph) * usedScale;
            } else {
                c.advance = GlyphCache::BoxAdvance(block.px);
            }
            chars.push_back(c);
        }
    }

    // Line breaking.
    const bool limit = style.wrap && box.x > 0;
    const float maxW = box.x + 0.01f;  // a line exactly as wide as the box fits
    std::vector<Line> lines;
    const auto widthOf = [&](size_t b, size_t e) {
        while (e > b && IsSpace(chars[e - 1].cp)) --e;  // trailing spaces take no room
        float w = 0;
        for (size_t k = b; k < e; ++k) w += chars[k].advance;
        return w;
    };
    // lastBreak is the index where a next line could start; while it equals lineStart the line has
    // no break yet. x is the width of the characters from lineStart up to i.
    size_t lineStart = 0, lastBreak = 0;
    float x = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const Char& c = chars[i];
        if (c.cp == '\n') {
            lines.push_back({lineStart, i, widthOf(lineStart, i)});
            lineStart = lastBreak = i + 1;
            x = 0;
            continue;
        }
        // Spaces may run past the edge without wrapping. Requiring i > lineStart leaves at least
        // one character on a line, so even a box narrower than a glyph makes progress.
        if (limit && !IsSpace(c.cp) && i > lineStart && x + c.advance > maxW) {
            // With advances of 10 and a box of 45, "aa bbb" overflows at the second b: the cut is
            // at 3, the first line measures 20 without its space, and x restarts at 10 for the b
            // that moves down.
            const size_t cut = lastBreak > lineStart ? lastBreak : i;
            if (cut == i && !IsSpace(chars[i - 1].cp)) block.brokeWords = true;
            lines.push_back({lineStart, cut, widthOf(lineStart, cut)});
            lineStart = cut;
            while (lineStart < i && IsSpace(chars[lineStart].cp))
                ++lineStart;  // a wrapped line starts with a word
            lastBreak = lineStart;
            x = 0;
            for (size_t k = lineStart; k < i; ++k) x += chars[k].advance;
        }
        x += c.advance;
        if (IsSpace(c.cp) || BreaksAnywhere(c.cp)) lastBreak = i + 1;
    }
    // Pushed even when empty, so empty text has one line and the count below cannot drop to zero.
    lines.push_back({lineStart, chars.size(), widthOf(lineStart, chars.size())});

    // Vertical metrics from the regular face (boxes use a nominal 0.8 / 0.2 em split).
    float ascent = px * 0.8f, descent = -px * 0.2f, gap = 0;
    if (regular) {
        const float s = regular->ScaleForSize(px);
        ascent = regular->ascent() * s;
        descent = regular->descent() * s;
        gap = regular->lineGap() * s;
    }
    const float lineHeight = (ascent - descent + gap) * style.lineSpacing;
    block.lineCount = static_cast<int>(lines.size());
    // The last line adds no gap: ascent 16, descent -4, gap 2 and three lines give 20 + 2 * 22 =
    // 64.
    block.height = (ascent - descent) + static_cast<float>(lines.size() - 1) * lineHeight;
    for (const Line& l : lines) block.width = std::max(block.width, l.width);

    // Distance from the box's top down to the text: box 100, height 64 and fraction 0.5 give 18.
    // The baseline negates it because y points up.
    const float top = (box.y - block.height) * VerticalFraction(style.alignment);
    const float hf = HorizontalFraction(style.alignment);
    block.glyphs.reserve(chars.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        // Whole pixels for baselines and pens keep glyph bitmaps sharp.
        const float baseline = -std::round(top + ascent + static_cast<float>(li) * lineHeight);
        // Without a width the line is aligned about x = 0, so a fraction of 0.5 centres it there.
        float pen = std::round((box.x > 0 ? box.x - l.width : -l.width) * hf);
        for (size_t k = l.begin; k < l.end; ++k) {
            const Char& c = chars[k];
            // Spaces move the pen but place no glyph. The pen itself keeps its fractions, so
            // advances of 10.4 land at 0, 10, 21 and 31 without the error adding up.
            if (!IsSpace(c.cp))
                block.glyphs.push_back({c.font, c.glyph, {std::round(pen), baseline}, c.span});
            pen += c.advance;
        }
    }
    return block;
}

// Half a pixel of slack absorbs rounding. Wrapped lines are already cut to the box, so a split
// word is the sign of too large a size.
bool Fits(const TextBlock& block, Vec2 box, bool wrap) {
    if (block.height > box.y + 0.5f) return false;
    if (wrap) return !block.brokeWords;
    return box.x <= 0 || block.width <= box.x + 0.5f;
}

}  // namespace eng
