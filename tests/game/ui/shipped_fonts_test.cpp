// The fonts the game ships are subsets: every character the game can show must be in them, or a phone
// browser (which has no system fonts to fall back on) draws boxes. Regenerate with tools/subset-fonts/run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/ui/font.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every printable character of the localization table, the game's and app's sources (string literals
// and all) and the resource records: the same text the subset tool reads.
std::set<char32_t> ShownCharacters() {
    const fs::path root = STONEFLICK_SOURCE_DIR;
    std::vector<fs::path> files{root / "resources/localization.tsv"};
    for (const char* dir : {"game", "app", "resources"}) {
        for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
            const auto ext = e.path().extension();
            const bool code = ext == ".cpp" || ext == ".h";
            if (e.is_regular_file() && ((code && dir != std::string("resources")) || ext == ".json"))
                files.push_back(e.path());
        }
    }
    std::set<char32_t> chars;
    for (const auto& f : files)
        for (char32_t c : eng::DecodeUtf8(Slurp(f)))
            if (c >= 0x20 && c != 0x7F && c != 0xFFFD) chars.insert(c);
    return chars;
}

std::unique_ptr<eng::Font> LoadShipped(const std::string& file) {
    std::string why;
    auto f = eng::Font::Load(file, std::string(STONEFLICK_SOURCE_DIR) + "/resources/fonts/" + file, &why);
    EXPECT_NE(f, nullptr) << why;
    return f;
}

TEST(ShippedFonts, HoldEveryCharacterTheGameShows) {
    const std::set<char32_t> shown = ShownCharacters();
    ASSERT_GT(shown.size(), 150u);  // Hangul in use, Latin, digits, punctuation
    const char32_t pieces[] = {U'楚', U'漢', U'車', U'馬', U'象', U'士', U'包', U'卒', U'兵'};
    for (const char* file : {"StoneflickGothic.ttf", "StoneflickGothicBold.ttf"}) {
        auto font = LoadShipped(file);
        ASSERT_NE(font, nullptr);
        std::string missing;
        for (char32_t c : shown) {
            const bool piece = std::find(std::begin(pieces), std::end(pieces), c) != std::end(pieces);
            if (!piece && font->GlyphIndex(c) == 0) {
                char hex[16];
                std::snprintf(hex, sizeof hex, " U+%04X", static_cast<unsigned>(c));
                missing += hex;
            }
        }
        EXPECT_EQ(missing, "") << file << " lacks these characters: run tools/subset-fonts/run";
    }
    auto pieceFont = LoadShipped("StoneflickPieces.otf");
    ASSERT_NE(pieceFont, nullptr);
    for (char32_t c : pieces) EXPECT_NE(pieceFont->GlyphIndex(c), 0) << static_cast<int>(c);
}

}  // namespace
