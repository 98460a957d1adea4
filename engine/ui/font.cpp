#include "engine/ui/font.h"

#include <stb/stb_truetype.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace eng {

struct Font::Impl {
    std::string data;
    stbtt_fontinfo info{};
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& name, const std::string& path, std::string* error) {
    // Read in one go: CJK fonts run to tens of megabytes.
    std::optional<std::string> bytes = ReadFile(path);
    if (!bytes) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    f->impl_->data = std::move(*bytes);
    const auto* d = reinterpret_cast<const unsigned char*>(f->impl_->data.data());
    const int offset = f->impl_->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(d, 0);
    if (offset < 0 || !stbtt_InitFont(&f->impl_->info, d, offset)) {
        if (error) *error = path + " is not a TrueType font";
        return nullptr;
    }
    int a = 0, dsc = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->impl_->info, &a, &dsc, &gap);
    f->ascent_ = static_cast<float>(a);
    f->descent_ = static_cast<float>(dsc);
    f->lineGap_ = static_cast<float>(gap);
    f->hasKern_ = f->impl_->info.kern != 0 || f->impl_->info.gpos != 0;
    f->name_ = name;
    return f;
}

int Font::GlyphIndex(char32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    const int g = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
    glyphs_.emplace(cp, g);
    return g;
}

float Font::ScaleForSize(float px) const { return stbtt_ScaleForMappingEmToPixels(&impl_->info, px); }

float Font::Advance(int glyph) const {
    auto it = advances_.find(glyph);
    if (it != advances_.end()) return it->second;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &adv, &lsb);
    advances_.emplace(glyph, static_cast<float>(adv));
    return static_cast<float>(adv);
}

float Font::Kern(int a, int b) const {
    if (!hasKern_ || a == 0 || b == 0) return 0;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, a, b));
}

GlyphBitmap Font::Rasterize(int glyph, float scale) const {
    GlyphBitmap bm;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    bm.x0 = x0;
    bm.y0 = y0;
    bm.width = std::max(0, x1 - x0);
    bm.height = std::max(0, y1 - y0);
    if (bm.width == 0 || bm.height == 0) return bm;
    bm.alpha.assign(static_cast<size_t>(bm.width * bm.height), 0);
    stbtt_MakeGlyphBitmap(&impl_->info, bm.alpha.data(), bm.width, bm.height, bm.width, scale, scale, glyph);
    return bm;
}

FontLibrary::FontLibrary() {
    if (Engine* e = Engine::CurrentOrNull(); e && !e->resourceDir().empty())
        searchDirs.push_back(e->resourceDir() + "/fonts");
    searchDirs.push_back("/usr/share/fonts/truetype/nanum");
    byId_.push_back(nullptr);  // id 0 = no font
}
FontLibrary::~FontLibrary() = default;

Font* FontLibrary::Get(const std::string& name) {
    if (auto it = fonts_.find(name); it != fonts_.end()) return it->second.get();
    if (missing_.count(name)) return nullptr;
    std::string why = "no " + name + ".ttf in the font folders";
    for (const auto& dir : searchDirs) {
        const std::string path = dir + "/" + name + ".ttf";
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        if (auto f = Font::Load(name, path, &why)) {
            f->id_ = static_cast<uint16_t>(byId_.size());
            byId_.push_back(f.get());
            return (fonts_[name] = std::move(f)).get();
        }
    }
    missing_[name] = true;
    Log::Error("ui.font.missing: font '" + name + "' not found (" + why + "); its text shows boxes");
    return nullptr;
}

Font* FontLibrary::Get(const std::string& family, bool bold) {
    if (!bold) return Get(family);
    const std::string boldName = family + "Bold";
    if (fonts_.count(boldName)) return fonts_[boldName].get();
    // A missing bold face is not an error: the regular face stands in.
    for (const auto& dir : searchDirs) {
        std::error_code ec;
        if (std::filesystem::exists(dir + "/" + boldName + ".ttf", ec)) return Get(boldName);
    }
    return Get(family);
}

}  // namespace eng
