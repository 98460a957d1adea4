/*
 * Loads TrueType fonts through stb_truetype and finds them by name. FontLibrary::Get looks in its
 * name cache, then the search folders, then the system files listed in fallback.json. Font::Load
 * opens the bytes, has TablesFit check the table directory and only then lets stb parse them. The
 * library owns each font it adopts and hands out raw pointers, which stay good as long as the
 * library does. Glyph indices and advances are cached per font on first use, so even const calls
 * write to those maps.
 */
#include "engine/ui/font.h"

#include <stb/stb_truetype.h>

#include <cstdint>
#include <filesystem>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "engine/core/engine.h"
#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace eng {

namespace {

// Font files store numbers big-endian. Widening each byte to uint32_t first keeps a top byte of
// 0x80 or more from shifting into a sign bit.
uint32_t Be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

/// Whether the first font's table directory and every table it lists lie within the file: the reader
/// trusts the offsets it finds, and a damaged file must not send it past the end.
bool TablesFit(const unsigned char* d, size_t size) {
    if (size < 12) return false;
    size_t base = 0;
    if (d[0] == 't' && d[1] == 't' && d[2] == 'c' && d[3] == 'f') {  // a collection: its first font
        if (size < 16) return false;
        base = Be32(d + 12);
        // Subtracting from size, which is at least 16 here, cannot wrap, and it leaves room for
        // the 12-byte header at base.
        if (base > size - 12) return false;
    }
    const size_t tables = (size_t{d[base + 4]} << 8) | d[base + 5];
    // The header takes 12 bytes and each table record 16, so 10 tables at base 0 need a file of at
    // least 172 bytes.
    if (tables == 0 || base + 12 + tables * 16 > size) return false;
    for (size_t i = 0; i < tables; ++i) {
        const unsigned char* t = d + base + 12 + i * 16;
        // Offset and length are 32-bit in the file; adding them as 64-bit values keeps a huge pair
        // from wrapping round to a small sum. Offsets count from the start of the file, in a
        // collection too, so base is not added.
        const uint64_t at = Be32(t + 8), length = Be32(t + 12);
        if (at + length > size) return false;
    }
    return true;
}

}  // namespace

// Owns the font's bytes and the stb state that points into them, so the bytes must stay in place
// as long as info is used.
struct Font::Impl {
    /// The font file's bytes: mapped read-only where the system can, so only the pages of the tables and
    /// glyphs actually read come into memory (a CJK system font runs to tens of megabytes); else read.
    std::string data;
    // Points into the mapping or into data, whichever Open filled.
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    void* mapped = nullptr;
    stbtt_fontinfo info{};

    // Tries the mapping first; if opening, fstat or mmap fails, or the file is empty, it falls
    // through to reading the file whole.
    bool Open(const std::string& path) {
#if !defined(__EMSCRIPTEN__)
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && st.st_size > 0) {
                void* m = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
                if (m != MAP_FAILED) {
                    // Glyph outlines are read here and there: no read-ahead of the whole file.
                    ::madvise(m, static_cast<size_t>(st.st_size), MADV_RANDOM);
                    mapped = m;
                    bytes = static_cast<const unsigned char*>(m);
                    size = static_cast<size_t>(st.st_size);
                }
            }
            ::close(fd);
            // The mapping outlives the closed descriptor.
            if (mapped) return true;
        }
#endif
        std::optional<std::string> read = ReadFile(path);
        if (!read) return false;
        data = std::move(*read);
        bytes = reinterpret_cast<const unsigned char*>(data.data());
        size = data.size();
        return true;
    }
    ~Impl() {
#if !defined(__EMSCRIPTEN__)
        // When mapped is set, size is the length that was mapped, as munmap needs.
        if (mapped) ::munmap(mapped, size);
#endif
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& name, const std::string& path, std::string* error) {
    std::unique_ptr<Font> f(new Font());
    if (!f->impl_->Open(path)) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    const unsigned char* d = f->impl_->bytes;
    // A failed check becomes offset -1, so damaged files take the same error path as files stb
    // rejects, and stb never sees their bytes.
    const int offset = TablesFit(d, f->impl_->size) ? stbtt_GetFontOffsetForIndex(d, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&f->impl_->info, d, offset)) {
        if (error) *error = path + " is not a TrueType font";
        return nullptr;
    }
    int a = 0, dsc = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->impl_->info, &a, &dsc, &gap);
    f->ascent_ = static_cast<float>(a);
    f->descent_ = static_cast<float>(dsc);
    f->lineGap_ = static_cast<float>(gap);
    // Either a kern or a GPOS table counts; with neither, Kern returns early without asking stb.
    f->hasKern_ = f->impl_->info.kern != 0 || f->impl_->info.gpos != 0;
    f->name_ = name;
    return f;
}

int Font::GlyphIndex(char32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    const int g = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
    // A result of 0 is stored as well, so a missing character is searched for only once.
    glyphs_.emplace(cp, g);
    return g;
}

// Size divided by units per em: at 1000 units per em, 20 px gives 0.02, and an advance of 500
// becomes 10 px.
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
    // Glyph 0 stands for a missing character and has no kerning pairs worth looking up.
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
    // Glyphs without an outline, such as a space, return here with an empty alpha.
    if (bm.width == 0 || bm.height == 0) return bm;
    bm.alpha.assign(static_cast<size_t>(bm.width * bm.height), 0);
    // The stride equals the width, so rows are packed: a box 8 wide and 12 high takes 96 bytes.
    stbtt_MakeGlyphBitmap(&impl_->info, bm.alpha.data(), bm.width, bm.height, bm.width, scale, scale, glyph);
    return bm;
}

FontLibrary::FontLibrary() {
    if (Engine* e = Engine::CurrentOrNull(); e && !e->resourceDir().empty()) {
        const std::string dir = e->resourceDir() + "/fonts";
        searchDirs.push_back(dir);
        if (std::optional<std::string> text = ReadFile(dir + "/fallback.json")) {
            // With exceptions turned off, malformed text yields a discarded value, which fails
            // is_object() and ends in the warning below.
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
    // Must come before any Adopt, so that the first real font gets id 1.
    byId_.push_back(nullptr);  // id 0 = no font
}
FontLibrary::~FontLibrary() = default;

Font* FontLibrary::Adopt(std::unique_ptr<Font> font) {
    // The id is the slot filled on the next line, which is what ById relies on.
    font->id_ = static_cast<uint16_t>(byId_.size());
    byId_.push_back(font.get());
    fonts_.push_back(std::move(font));
    return fonts_.back().get();
}

std::string FontLibrary::FindFile(const std::string& name) const {
    for (const auto& dir : searchDirs) {
        // Folder order wins over extension: an .otf in the first folder beats a .ttf in the
        // second.
        for (const char* ext : {".ttf", ".otf"}) {
            const std::string path = dir + "/" + name + ext;
            std::error_code ec;
            // The error_code overload reports an unreadable path as no file instead of throwing.
            if (std::filesystem::is_regular_file(path, ec)) return path;
        }
    }
    return {};
}

Font* FontLibrary::Get(const std::string& name) {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    std::string why = "no " + name + ".ttf or .otf in the font folders";
    if (const std::string path = FindFile(name); !path.empty()) {
        // If the file exists but does not load, Load replaces the text in why, and the messages
        // below give that reason.
        if (auto f = Font::Load(name, path, &why)) return byName_[name] = Adopt(std::move(f));
    }
    // Without the game's own copy, a full system font of the same family still draws the text.
    if (Font* f = LoadFallback(name)) {
        Log::Warning("ui.font.system: font '" + name + "' is not among the resources (" + why + "); using " +
                     f->name());
        return byName_[name] = f;
    }
    // Remembering the failure keeps later calls from searching and logging again.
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
            // A file that does not load is passed over for the next in the list. The suffix added
            // to the name is what Fallback checks to stop at a system font.
            if (auto f = Font::Load(name + " (system)", path, &why)) {
                found = Adopt(std::move(f));
                break;
            }
        }
    }
    // Null is stored too, so the files are probed once per name.
    fallbacks_[name] = found;
    return found;
}

Font* FontLibrary::Fallback(const Font* font) {
    if (!font) return nullptr;
    const std::string& name = font->name();
    // A system font is its own last resort.
    if (name.ends_with(" (system)")) return nullptr;
    // Has to be read before LoadFallback, which adds the entry; this way the message appears at
    // most once per name.
    const bool first = !fallbacks_.count(name);
    Font* f = LoadFallback(name);
    if (first && f)
        Log::Info("ui.font.fallback: characters missing from '" + name + "' come from " + f->name());
    return f;
}

}  // namespace eng
