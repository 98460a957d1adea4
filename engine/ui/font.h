#pragma once
// TrueType fonts (stb_truetype behind this header) and the library that finds them by name.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

/// A glyph's coverage bitmap; x0/y0 place its top-left corner relative to the pen on the baseline
/// (pixels, y downwards as in the font).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int x0 = 0;
    int y0 = 0;
    std::vector<uint8_t> alpha;
};

class Font {
  public:
    /// Reads a .ttf file; nullptr (reason in `error`) when it is missing or not a font.
    static std::unique_ptr<Font> Load(const std::string& name, const std::string& path, std::string* error);
    ~Font();

    [[nodiscard]] const std::string& name() const { return name_; }
    /// Index in its library (part of glyph cache keys).
    [[nodiscard]] uint16_t id() const { return id_; }
    /// 0 when the font has no glyph for the code point.
    [[nodiscard]] int GlyphIndex(char32_t cp) const;
    /// Font units to pixels for a font size of `px` pixels per em.
    [[nodiscard]] float ScaleForSize(float px) const;
    /// Horizontal advance in font units.
    [[nodiscard]] float Advance(int glyph) const;
    /// Kerning between two glyphs in font units (0 when the font has no kerning table).
    [[nodiscard]] float Kern(int a, int b) const;
    /// Vertical metrics in font units (descent is negative).
    [[nodiscard]] float ascent() const { return ascent_; }
    [[nodiscard]] float descent() const { return descent_; }
    [[nodiscard]] float lineGap() const { return lineGap_; }
    /// Rasterises a glyph at a scale from ScaleForSize.
    [[nodiscard]] GlyphBitmap Rasterize(int glyph, float scale) const;

  private:
    friend class FontLibrary;
    Font();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
    uint16_t id_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    bool hasKern_ = false;
    mutable std::unordered_map<char32_t, int> glyphs_;
    mutable std::unordered_map<int, float> advances_;
};

/// Fonts by name ("StoneflickGothic" -> StoneflickGothic.ttf or .otf), looked for in the search folders
/// (resources/fonts). The game ships small subsets holding the characters it shows; for a character a
/// subset lacks, Fallback() names a full system font (listed in resources/fonts/fallback.json), which is
/// read only when such a character is first laid out. A font found nowhere is logged once and reads as
/// nullptr; text then draws missing-glyph boxes.
class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    Font* Get(const std::string& name);
    /// The bold face of a family ("StoneflickGothic" -> "StoneflickGothicBold"), or the family itself when
    /// it has none.
    Font* Get(const std::string& family, bool bold);
    /// The system font that stands in for characters missing from `font`; nullptr when none is installed
    /// (always on the web). Loaded on first use.
    Font* Fallback(const Font* font);
    [[nodiscard]] Font* ById(uint16_t id) const { return id < byId_.size() ? byId_[id] : nullptr; }
    /// Folders searched for "<name>.ttf" / "<name>.otf"; tests may add their own in front.
    std::vector<std::string> searchDirs;
    /// Font name -> system font files tried in order for its missing characters (and for the font itself
    /// when no folder has it).
    std::map<std::string, std::vector<std::string>> fallbackFiles;

  private:
    Font* Adopt(std::unique_ptr<Font> font);
    std::string FindFile(const std::string& name) const;
    Font* LoadFallback(const std::string& name);
    std::vector<std::unique_ptr<Font>> fonts_;
    std::map<std::string, Font*> byName_;     // nullptr = looked for and not found
    std::map<std::string, Font*> fallbacks_;  // by font name; nullptr = none installed
    std::vector<Font*> byId_;
};

}  // namespace eng
