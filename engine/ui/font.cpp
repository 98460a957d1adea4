#include "engine/ui/font.h"

#include <stb/stb_truetype.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/json_fields.h"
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
    if (Engine* e = Engine::CurrentOrNull(); e && !e->resourceDir().empty()) {
        const std::string dir = e->resourceDir() + "/fonts";
        searchDirs.push_back(dir);
        if (std::optional<std::string> text = ReadFile(dir + "/fallback.json")) {
            const Json j = Json::parse(*text, nullptr, false);
            if (j.is_object()) {
                for (const auto& [name, files] : j.items()) {
                    if (!files.is_array()) continue;
                    for (const auto& f : files)
                        if (f.is_string()) fallbackFiles[name].push_back(f.get<std::string>());
                }
            } else {
                Log::Warning("ui.font.fallback_list: " + dir +
                             "/fallback.json is not a JSON object; ignored");
            }
        }
    }
    byId_.push_back(nullptr);  // id 0 = no font
}
FontLibrary::~FontLibrary() = default;

Font* FontLibrary::Adopt(std::unique_ptr<Font> font) {
    font->id_ = static_cast<uint16_t>(byId_.size());
    byId_.push_back(font.get());
    fonts_.push_back(std::move(font));
    return fonts_.back().get();
}

std::string FontLibrary::FindFile(const std::string& name) const {
    for (const auto& dir : searchDirs) {
        for (const char* ext : {".ttf", ".otf"}) {
            const std::string path = dir + "/" + name + ext;
            std::error_code ec;
            if (std::filesystem::is_regular_file(path, ec)) return path;
        }
    }
    return {};
}

Font* FontLibrary::Get(const std::string& name) {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    std::string why = "no " + name + ".ttf or .otf in the font folders";
    if (const std::string path = FindFile(name); !path.empty()) {
        if (auto f = Font::Load(name, path, &why)) return byName_[name] = Adopt(std::move(f));
    }
    // Without the game's own copy, a full system font of the same family still draws the text.
    if (Font* f = LoadFallback(name)) {
        Log::Warning("ui.font.system: font '" + name + "' is not among the resources (" + why + "); using " +
                     f->name());
        return byName_[name] = f;
    }
    byName_[name] = nullptr;
    Log::Error("ui.font.missing: font '" + name + "' not found (" + why + "); its text shows boxes");
    return nullptr;
}

Font* FontLibrary::Get(const std::string& family, bool bold) {
    if (!bold) return Get(family);
    const std::string boldName = family + "Bold";
    if (auto it = byName_.find(boldName); it != byName_.end() && it->second) return it->second;
    // A missing bold face is not an error: the regular face stands in.
    if (!FindFile(boldName).empty() || fallbackFiles.count(boldName)) return Get(boldName);
    return Get(family);
}

Font* FontLibrary::LoadFallback(const std::string& name) {
    if (auto it = fallbacks_.find(name); it != fallbacks_.end()) return it->second;
    Font* found = nullptr;
    if (auto it = fallbackFiles.find(name); it != fallbackFiles.end()) {
        for (const std::string& path : it->second) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) continue;
            std::string why;
            if (auto f = Font::Load(name + " (system)", path, &why)) {
                found = Adopt(std::move(f));
                break;
            }
        }
    }
    fallbacks_[name] = found;
    return found;
}

Font* FontLibrary::Fallback(const Font* font) {
    if (!font) return nullptr;
    const std::string& name = font->name();
    // A system font is its own last resort.
    if (name.ends_with(" (system)")) return nullptr;
    const bool first = !fallbacks_.count(name);
    Font* f = LoadFallback(name);
    if (first && f)
        Log::Info("ui.font.fallback: characters missing from '" + name + "' come from " + f->name());
    return f;
}

}  // namespace eng
