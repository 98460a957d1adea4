/*
 * Turns colour text into a Color by packing it as 0xRRGGBBAA and splitting that value into four
 * floats. ParseColor reads the '#' forms digit by digit and looks anything else up in a table of
 * names. Hex wraps it for callers that need a colour in any case, trading the empty result for a
 * logged fallback.
 */
#include "engine/ui/ui_color.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace eng {
namespace {

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Only a is folded, and only its ASCII letters, so b must already be lower-case, as the names in
// kNamed are.
bool SameLower(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

constexpr std::array<std::pair<std::string_view, uint32_t>, 21> kNamed = {{
    {"black", 0x000000ff}, {"white", 0xffffffff},  {"red", 0xff0000ff},     {"green", 0x008000ff},
    {"blue", 0x0000ffff},  {"yellow", 0xffff00ff}, {"orange", 0xffa500ff},  {"purple", 0x800080ff},
    {"cyan", 0x00ffffff},  {"aqua", 0x00ffffff},   {"magenta", 0xff00ffff}, {"grey", 0x808080ff},
    {"gray", 0x808080ff},  {"brown", 0xa52a2aff},  {"lime", 0x00ff00ff},    {"navy", 0x000080ff},
    {"teal", 0x008080ff},  {"olive", 0x808000ff},  {"maroon", 0x800000ff},  {"silver", 0xc0c0c0ff},
    {"clear", 0x00000000},
}};

Color FromRgba(uint32_t v) {
    return {static_cast<float>((v >> 24) & 0xff) / 255.0f, static_cast<float>((v >> 16) & 0xff) / 255.0f,
            static_cast<float>((v >> 8) & 0xff) / 255.0f, static_cast<float>(v & 0xff) / 255.0f};
}

}  // namespace

std::optional<Color> ParseColor(std::string_view s) {
    if (!s.empty() && s[0] == '#') {
        // The lengths count the '#'; eight digits just fill the 32 bits of v.
        if (s.size() != 7 && s.size() != 9) return std::nullopt;
        uint32_t v = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            const int h = HexDigit(s[i]);
            if (h < 0) return std::nullopt;
            v = (v << 4) | static_cast<uint32_t>(h);
        }
        // Six digits carry no alpha, so an opaque one is appended: "#E2703A" becomes 0xE2703AFF.
        if (s.size() == 7) v = (v << 8) | 0xff;
        return FromRgba(v);
    }
    for (const auto& [name, rgba] : kNamed)
        if (SameLower(s, name)) return FromRgba(rgba);
    return std::nullopt;
}

Color Hex(std::string_view s) {
    if (auto c = ParseColor(s)) return *c;
    Log::Warning("ui.color.malformed: '" + std::string(s) + "' is not a colour");
    return {1, 0, 1, 1};
}

}  // namespace eng
