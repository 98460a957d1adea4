// Sprite batching: as few draws as possible, never a different picture than submission order.
#include "engine/render/sprite_batch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

eng::TextureHandle Tex(uint32_t i) { return {i, 1}; }

struct Quad {
    glm::vec4 rect;
    uint32_t texture;  // 0 = white
};

struct BatchCase {
    std::string name;
    std::vector<Quad> quads;
    size_t draws;
    std::vector<std::vector<uint32_t>> order;  // expected quad indices per draw
};

class SpriteBatchCases : public ::testing::TestWithParam<BatchCase> {};

TEST_P(SpriteBatchCases, MergesWhatDoesNotOverlap) {
    eng::SpriteBatch b;
    for (const Quad& q : GetParam().quads)
        b.AddRect(q.rect, {1, 1, 1, 1}, q.texture ? Tex(q.texture) : eng::TextureHandle{});
    const auto draws = b.BuildDraws();
    ASSERT_EQ(draws.size(), GetParam().draws);
    for (size_t i = 0; i < draws.size(); ++i) EXPECT_EQ(draws[i].quads, GetParam().order[i]) << "draw " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteBatchCases,
    ::testing::Values(
        // Icons of two atlases side by side: everything joins its own texture's draw.
        BatchCase{"apart",
                  {{{0, 0, 10, 10}, 1}, {{20, 0, 10, 10}, 2}, {{40, 0, 10, 10}, 1}, {{60, 0, 10, 10}, 2}},
                  2,
                  {{0, 2}, {1, 3}}},
        // A label over a panel over a label: the middle one must stay between.
        BatchCase{"stacked",
                  {{{0, 0, 50, 50}, 1}, {{10, 10, 30, 30}, 2}, {{20, 20, 10, 10}, 1}},
                  3,
                  {{0}, {1}, {2}}},
        // The overlap is with an earlier quad of the same draw: still one draw.
        BatchCase{"same texture overlap", {{{0, 0, 50, 50}, 1}, {{10, 10, 30, 30}, 1}}, 1, {{0, 1}}},
        // Untextured quads are one state of their own.
        BatchCase{"white and textured",
                  {{{0, 0, 10, 10}, 0}, {{20, 0, 10, 10}, 3}, {{40, 0, 10, 10}, 0}},
                  2,
                  {{0, 2}, {1}}},
        // Touching edges do not overlap.
        BatchCase{
            "touching", {{{0, 0, 10, 10}, 1}, {{10, 0, 10, 10}, 2}, {{0, 10, 10, 10}, 1}}, 2, {{0, 2}, {1}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(SpriteBatch, ScissorSplitsDrawsAndClipsOverlapTests) {
    eng::SpriteBatch b;
    b.SetScissor(eng::PixelRect{0, 0, 100, 100});
    b.AddRect({0, 0, 10, 10}, {1, 1, 1, 1}, Tex(1));
    b.SetScissor(std::nullopt);
    b.AddRect({20, 0, 10, 10}, {1, 1, 1, 1}, Tex(1));
    EXPECT_EQ(b.BuildDraws().size(), 2u);  // different scissor: different state

    // A quad clipped away by its scissor covers nothing, so a later quad may pass it.
    eng::SpriteBatch c;
    c.AddRect({0, 0, 50, 50}, {1, 1, 1, 1}, Tex(1));
    c.SetScissor(eng::PixelRect{200, 200, 10, 10});
    c.AddRect({0, 0, 50, 50}, {1, 1, 1, 1}, Tex(2));
    c.SetScissor(std::nullopt);
    c.AddRect({5, 5, 5, 5}, {1, 1, 1, 1}, Tex(1));
    const auto draws = c.BuildDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].quads, (std::vector<uint32_t>{0, 2}));
}

TEST(SpriteBatch, RectCornersRunCounterClockwiseWithImageTopAtTheTop) {
    eng::SpriteBatch b;
    b.AddRect({10, 20, 30, 40}, {1, 0, 0, 1}, Tex(1), {0.25f, 0.5f, 0.75f, 1.0f});
    const eng::SpriteQuad& q = b.Quads()[0];
    EXPECT_EQ(q.corners[0], glm::vec2(10, 20));
    EXPECT_EQ(q.corners[2], glm::vec2(40, 60));
    EXPECT_EQ(q.uvs[0], glm::vec2(0.25f, 1.0f));  // bottom-left corner shows the image's bottom row
    EXPECT_EQ(q.uvs[2], glm::vec2(0.75f, 0.5f));
}

}  // namespace
