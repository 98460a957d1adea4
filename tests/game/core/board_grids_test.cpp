// The boards' printed grids, checked on pixels.
#include "game/core/board_grids.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The weights add up to 1, so the result stays on the 0 to 255 scale of the channels. The bare
// wood colour (230, 200, 140) comes to about 202, well above the 180 the tests ask of empty wood,
// while line pixels must fall below 120.
float Luma(glm::u8vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Fractions are cut to whole pixels, and a point beyond the image reads the nearest edge pixel
// instead of indexing out of range.
float LumaAt(const eng::Image& img, glm::vec2 p) {
    return Luma(img.At(std::clamp(static_cast<int>(p.x), 0, img.width - 1),
                       std::clamp(static_cast<int>(p.y), 0, img.height - 1)));
}

class GoGridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        img = eng::Image(760, 760, {230, 200, 140, 255});
        Boards::DrawGoGrid(img, desc);
    }
    // Interpolates between the pixels of the first and last intersections, so fractions and values
    // off the grid work too: c = 9 gives 9/18, the middle line, and c = -0.5 lies half a cell
    // outside.
    glm::vec2 Pt(float c, float r) const {
        const glm::vec2 a = Boards::GridPointPixel(img, desc.placement, 19, 19, 0, 0);
        const glm::vec2 b = Boards::GridPointPixel(img, desc.placement, 19, 19, 18, 18);
        return a + (b - a) * glm::vec2(c / 18.0f, r / 18.0f);
    }
    Boards::GoGridDesc desc{};
    eng::Image img;
};

TEST_F(GoGridTest, NineteenLinesEachWayAndNothingBetween) {
    // Sampling half a cell along the line keeps clear of the crossing lines, which would otherwise
    // be dark themselves.
    for (int i = 0; i < 19; ++i) {
        EXPECT_LT(LumaAt(img, Pt(i, 0.5f)), 120) << "vertical line " << i;
        EXPECT_LT(LumaAt(img, Pt(0.5f, i)), 120) << "horizontal line " << i;
    }
    for (int i = 0; i < 18; ++i) EXPECT_GT(LumaAt(img, Pt(i + 0.5f, 4.5f)), 180) << "cell " << i;
    // Outside the outer lines the wood stays bare.
    EXPECT_GT(LumaAt(img, Pt(-0.5f, 5.5f)), 180);
}

TEST_F(GoGridTest, StarPointsOnlyAtTheNineHoshi) {
    const auto stars = Boards::GoStarPoints(19);
    ASSERT_EQ(stars.size(), 9u);
    const float off = 0.07f;  // a little off the intersection, along a diagonal: only a disc is dark there
    for (const auto& s : stars) EXPECT_LT(LumaAt(img, Pt(s.x + off, s.y + off)), 120) << s.x << "," << s.y;
    // Plain intersections get the same diagonal offset, which shows that the offset clears the
    // lines and that a dark reading above came from a disc.
    for (glm::ivec2 p :
         {glm::ivec2{4, 4}, glm::ivec2{9, 3} + glm::ivec2{1, 0}, glm::ivec2{15, 9} + glm::ivec2{0, 1}})
        EXPECT_GT(LumaAt(img, Pt(p.x + off, p.y + off)), 180) << p.x << "," << p.y;
}

TEST(GoStarPoints, SmallerBoardsHaveTheirOwnPattern) {
    EXPECT_EQ(Boards::GoStarPoints(13).size(), 5u);  // four corners and the centre
    EXPECT_EQ(Boards::GoStarPoints(9).size(), 5u);
    EXPECT_TRUE(Boards::GoStarPoints(5).empty());
}

class JanggiGridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        img = eng::Image(720, 800, {230, 200, 140, 255});
        Boards::DrawJanggiGrid(img, desc);
    }
    // Nine files and ten ranks leave 8 and 9 gaps, hence the different divisors.
    glm::vec2 Pt(float f, float r) const {
        const glm::vec2 a = Boards::GridPointPixel(img, desc.placement, 9, 10, 0, 0);
        const glm::vec2 b = Boards::GridPointPixel(img, desc.placement, 9, 10, 8, 9);
        return a + (b - a) * glm::vec2(f / 8.0f, r / 9.0f);
    }
    Boards::JanggiGridDesc desc{};
    eng::Image img;
};

TEST_F(JanggiGridTest, NineFilesTenRanks) {
    for (int f = 0; f < 9; ++f) EXPECT_LT(LumaAt(img, Pt(f, 4.5f)), 120) << "file " << f;
    for (int r = 0; r < 10; ++r) EXPECT_LT(LumaAt(img, Pt(4.5f, r)), 120) << "rank " << r;
}

TEST_F(JanggiGridTest, DiagonalsOnlyInsideThePalaces) {
    // Both palaces: the four half-cells around each centre are crossed.
    for (int r0 : {0, 7}) {
        EXPECT_LT(LumaAt(img, Pt(3.5f, r0 + 0.5f)), 120);
        EXPECT_LT(LumaAt(img, Pt(4.5f, r0 + 0.5f)), 120);
        EXPECT_LT(LumaAt(img, Pt(3.5f, r0 + 1.5f)), 120);
        EXPECT_LT(LumaAt(img, Pt(4.5f, r0 + 1.5f)), 120);
    }
    // Cells outside the palaces have no diagonal.
    EXPECT_GT(LumaAt(img, Pt(1.5f, 0.5f)), 180);
    EXPECT_GT(LumaAt(img, Pt(4.5f, 4.5f)), 180);
    // These ranks belong to the lower palace, but file 6.5 lies beyond its files 3 to 5.
    EXPECT_GT(LumaAt(img, Pt(6.5f, 8.5f)), 180);
}

}  // namespace
