// Wood and drawn lines, checked on pixels.
#include "engine/render/procedural_textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

float Luma(glm::u8vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

TEST(Wood, StaysInThePaletteAndHasGrain) {
    const eng::Image img = eng::MakeWoodImage({.width = 256, .height = 256});
    double sum = 0, sum2 = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const glm::u8vec4 c = img.At(x, y);
            ASSERT_GT(c.r, c.g);  // warm: red over green over blue everywhere
            ASSERT_GT(c.g, c.b);
            const float l = Luma(c);
            sum += l;
            sum2 += l * l;
        }
    }
    const double n = img.width * img.height, mean = sum / n, sd = std::sqrt(sum2 / n - mean * mean);
    // Between the light wood (#D9B77E) and the grain (#C49A5A).
    EXPECT_GT(mean, 150);
    EXPECT_LT(mean, 200);
    EXPECT_GT(sd, 3.0) << "flat colour: no grain";
}

TEST(Wood, SameSeedSameImageOtherSeedOtherImage) {
    EXPECT_EQ(eng::MakeWoodImage({.width = 64, .height = 64, .seed = 3}).pixels,
              eng::MakeWoodImage({.width = 64, .height = 64, .seed = 3}).pixels);
    EXPECT_NE(eng::MakeWoodImage({.width = 64, .height = 64, .seed = 3}).pixels,
              eng::MakeWoodImage({.width = 64, .height = 64, .seed = 4}).pixels);
}

TEST(DrawLine, AntialiasedEdgesBlendPartially) {
    eng::Image img(20, 20, {255, 255, 255, 255});
    eng::DrawLine(img, {2, 10.3f}, {18, 10.3f}, 2.0f, {0, 0, 0, 1});
    EXPECT_LT(Luma(img.At(10, 10)), 20);  // the covered row
    EXPECT_GT(Luma(img.At(10, 5)), 250);  // far away
    // The pixel rows at the line's edge are partly covered: neither white nor black.
    const float edge = std::min(Luma(img.At(10, 8)), Luma(img.At(10, 11)));
    EXPECT_GT(edge, 20);
    EXPECT_LT(edge, 250);
}

}  // namespace
