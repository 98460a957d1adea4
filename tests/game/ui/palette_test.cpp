// The game's colours live in game/ui/palette.h: no source of the game writes a colour as "#RRGGBB".
#include "game/ui/palette.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

TEST(Palette, NoGameSourceWritesAColourLiteral) {
    const std::regex literal(R"re("#[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?")re");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(STONEFLICK_SOURCE_DIR "/game")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const std::string code = line.substr(0, line.find("//"));
            EXPECT_FALSE(std::regex_search(code, literal))
                << entry.path().lexically_relative(STONEFLICK_SOURCE_DIR).string() << ":" << n
                << " writes a colour; name it in game/ui/palette.h";
        }
    }
    EXPECT_GT(files, 100);
}

// The palette's numbers are the look guide's colours, as "#RRGGBB" and "#RRGGBBAA" read.
TEST(Palette, ColoursReadAsTheirHexNumbers) {
    EXPECT_FLOAT_EQ(Palette::kGoWood.r, 0xD9 / 255.0f);
    EXPECT_FLOAT_EQ(Palette::kGoWood.g, 0xB7 / 255.0f);
    EXPECT_FLOAT_EQ(Palette::kGoWood.b, 0x7E / 255.0f);
    EXPECT_FLOAT_EQ(Palette::kGoWood.a, 1.0f);
    EXPECT_FLOAT_EQ(Palette::kChipOnTable.r, 0x2B / 255.0f);
    EXPECT_FLOAT_EQ(Palette::kChipOnTable.a, 0xD0 / 255.0f);
    EXPECT_FLOAT_EQ(Palette::kBackdrop.a, 0.55f);
}

}  // namespace
