#pragma once
// Text layout in pixels: spans of styled text broken into lines (at spaces, after CJK characters, or
// inside a word too long for a line), aligned in a box. Knows fonts but not the atlas.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_types.h"

namespace eng {

class Font;
class FontLibrary;

struct TextStyle {
    std::string font = "StoneflickGothic";  ///< family name; <b> picks its bold face
    int px = 28;                            ///< pixels per em, >= 1
    bool bold = false;                      ///< the whole text in the bold face
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          ///< false: lines break only at '\n'
    float lineSpacing = 1.0f;  ///< multiplies the font's line height
};

/// One glyph placed: the pen on the baseline, in pixels from the box's top-left corner (y up, so
/// baselines are negative). font == nullptr or glyph == 0: the missing-glyph box.
struct PlacedGlyph {
    const Font* font = nullptr;
    int glyph = 0;
    Vec2 pen{0, 0};
    uint32_t span = 0;  ///< index into the spans the text was laid out from
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    int px = 0;
    int lineCount = 0;
    float width = 0;          ///< widest line, pixels
    float height = 0;         ///< from the top of the first line to the bottom of the last, pixels
    bool brokeWords = false;  ///< some word was too long for a line and was split
};

/// Lays spans out in a box of boxPx pixels (width <= 0: no width limit).
[[nodiscard]] TextBlock LayoutText(FontLibrary& fonts, const std::vector<TextSpan>& spans,
                                   const TextStyle& style, Vec2 boxPx);
/// True when the block fits the box: its height, its width when it does not wrap, and no split words.
[[nodiscard]] bool Fits(const TextBlock& block, Vec2 boxPx, bool wrap);

}  // namespace eng
