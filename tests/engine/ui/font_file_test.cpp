// Font files as Font::Load reads them: a good one draws, a damaged one is refused with a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ui/font.h"
#include "support/temp_dir.h"

namespace {

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, which
// the size check in the test catches.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kShipped = std::string(STONEFLICK_SOURCE_DIR) + "/resources/fonts/StoneflickGothic.ttf";

TEST(FontFile, AGoodFileDrawsAndDamagedOnesAreRefusedWithAReason) {
    sftest::TempDir dir;
    const std::string good = Slurp(kShipped);
    ASSERT_GT(good.size(), 1000u);
    std::string error;
    auto font = eng::Font::Load("Good", kShipped, &error);
    ASSERT_NE(font, nullptr) << error;
    const int glyph = font->GlyphIndex(U'A');
    // Glyph 0 is the missing-glyph slot in TrueType, so a real letter must map above it.
    EXPECT_GT(glyph, 0);
    EXPECT_GT(font->Rasterize(glyph, font->ScaleForSize(32)).width, 0);

    // A table pointing past the end: the directory's last entry given a length beyond the file.
    std::string pastEnd = good;
    // The table count is big-endian in bytes 4 and 5; the casts prevent sign extension.
    const size_t tables = (static_cast<unsigned char>(good[4]) << 8) | static_cast<unsigned char>(good[5]);
    // A 12-byte header, then 16 bytes per table: with 15 tables the last entry starts at 12 + 14 *
    // 16 = 236. Its length field is the final 4 bytes, at offset 12.
    const size_t last = 12 + (tables - 1) * 16;
    for (int i = 0; i < 4; ++i) pastEnd[last + 12 + i] = '\x7f';
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The collection bytes contain zeros, so the explicit length 16 is needed; otherwise the
    // string would stop after "ttcf".
    const Case cases[] = {
        {"empty", ""},
        {"text", "this is not a font at all, only some words"},
        {"cut after its header", good.substr(0, 40)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"a table past the end", pastEnd},
        {"a collection pointing nowhere", std::string("ttcf\0\1\0\0\0\0\0\1\x7f\xff\xff\xf0", 16)},
    };
    for (const Case& c : cases) {
        const auto path = dir.path / "damaged.ttf";
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before Load opens the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        // Cleared so that the previous case's message cannot pass for this one.
        error.clear();
        EXPECT_EQ(eng::Font::Load("Damaged", path.string(), &error), nullptr) << c.what;
        EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << c.what << ": " << error;
    }
    error.clear();
    EXPECT_EQ(eng::Font::Load("Missing", (dir.path / "none.ttf").string(), &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
