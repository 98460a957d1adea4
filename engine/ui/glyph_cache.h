#pragma once
// Glyph bitmaps packed into the UI atlas on first use, by font, glyph, pixel size and outline width.
#include <cstdint>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/ui/texture_atlas.h"

namespace eng {

class Font;

/// A glyph in the atlas. The quad spans (left, top) .. (left + width, top - height) in pixels around
/// the pen on the baseline (y up).
struct GlyphEntry {
    AtlasRegion region{};
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    [[nodiscard]] bool empty() const { return !region.valid(); }
};

class GlyphCache {
  public:
    explicit GlyphCache(TextureAtlas& atlas) : atlas_(atlas) {}
    /// The glyph at `px` pixels per em; outlinePx > 0 gives the glyph grown by that many pixels (the
    /// outline drawn behind the text). glyph 0 (missing) gives the missing-glyph box.
    const GlyphEntry& Get(const Font* font, int glyph, int px, int outlinePx = 0);
    /// The box drawn for a character no font has, at `px` pixels per em.
    const GlyphEntry& Box(int px, int outlinePx = 0);
    /// Advance of the missing-glyph box in pixels.
    [[nodiscard]] static float BoxAdvance(int px) { return static_cast<float>(px) * 0.6f; }
    [[nodiscard]] size_t size() const { return entries_.size(); }

  private:
    const GlyphEntry& Store(uint64_t key, int w, int h, int x0, int y0, std::vector<uint8_t> alpha,
                            int outlinePx);
    TextureAtlas& atlas_;
    std::unordered_map<uint64_t, GlyphEntry> entries_;
};

}  // namespace eng
