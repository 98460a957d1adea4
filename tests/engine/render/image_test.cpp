// Images: colours from hex, PNG files written and read back, bad files refused.
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace {

// Writes PNG files and reads them back, and hands the loader and the saver files, images and paths
// they must turn down. Each file test gets a fresh directory and an emptied, muted log, so log
// counts start from zero. The hex colour test touches no files and runs without the fixture.
class ImageFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "sf_image_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        eng::Log::ClearLines();
        // SetMuted returns the state it replaces, and TearDown puts that back for later tests.
        // Muted lines are still counted, which the malformed file test relies on.
        muted_ = eng::Log::SetMuted(true);
    }
    void TearDown() override {
        eng::Log::SetMuted(muted_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    bool muted_ = false;
};

TEST_F(ImageFiles, PngRoundTripKeepsPixelsAndRowOrder) {
    eng::Image img(3, 2, {10, 20, 30, 255});
    img.Set(0, 0, {255, 0, 0, 255});  // top-left
    img.Set(2, 1, {0, 0, 255, 128});  // bottom-right
    const std::string path = (dir_ / "a.png").string();
    ASSERT_TRUE(eng::SavePng(img, path));
    const auto back = eng::LoadImageFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pixels, img.pixels);
    // Row 1 of 2 from the top is screen row 2 - 1 - 1 = 0.
    EXPECT_EQ(back->AtScreen(2, 0), glm::u8vec4(0, 0, 255, 128));  // screen y counts from the bottom
}

TEST_F(ImageFiles, MissingOrMalformedFilesAreAbsentAndLogged) {
    EXPECT_FALSE(eng::LoadImageFile((dir_ / "nope.png").string()).has_value());
    std::ofstream(dir_ / "bad.png") << "this is not a png";
    EXPECT_FALSE(eng::LoadImageFile((dir_ / "bad.png").string()).has_value());
    EXPECT_EQ(eng::Log::Count("render.image.load"), 2);
    EXPECT_FALSE(eng::SavePng(eng::Image{}, (dir_ / "empty.png").string()));
    EXPECT_FALSE(eng::SavePng(eng::Image(2, 2), (dir_ / "no_such_dir" / "x.png").string()));
}

TEST(HexColor, ParsesAndRejects) {
    const glm::vec4 c = eng::HexColor("#D9B77E");
    EXPECT_NEAR(c.r, 0xD9 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.b, 0x7E / 255.0f, 1e-6f);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_NEAR(eng::HexColor("#00000040").a, 0x40 / 255.0f, 1e-6f);
    // No hash, four digits, and letters that are not hex: each gives opaque magenta instead of an
    // error.
    for (const char* bad : {"D9B77E", "#D9B7", "#GG0000", ""})
        EXPECT_EQ(eng::HexColor(bad), glm::vec4(1, 0, 1, 1)) << bad;
}

}  // namespace
