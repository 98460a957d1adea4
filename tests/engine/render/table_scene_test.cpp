// The reference table scene at 720 x 1280, checked on real pixels.
#include "table_scene.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "gl_fixture.h"

namespace sftest {
namespace {

class TableSceneTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        scene_.Build(*renderer_, screen_);
    }

    eng::Image RenderScene(bool shadows) {
        renderer_->Render(scene_.Frame(screen_, shadows));
        return Read();
    }

    glm::ivec2 ScreenOf(glm::vec3 world) const {
        const glm::vec3 s = eng::WorldToScreenPoint(scene_.camera, screen_, world);
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }

    // Where a stone's shadow lies on the board just beyond its rim (sign +1), or the lit board on the
    // lamp's side (sign -1), optionally turned by `degrees` around the stone.
    glm::vec3 ShadowSide(glm::vec3 stone, float sign, float degrees = 0.0f) const {
        glm::vec3 d = scene_.lighting.keyDirection;
        glm::vec2 along = glm::normalize(glm::vec2(d.x, d.z));
        const float a = glm::radians(degrees);
        along = {along.x * std::cos(a) - along.y * std::sin(a),
                 along.x * std::sin(a) + along.y * std::cos(a)};
        const float reach = TableScene::kStoneRadius + 0.08f;
        return {stone.x + sign * along.x * reach, 0.0f, stone.z + sign * along.y * reach};
    }

    // The brightest of three 5 x 5 means on the lamp's side: a printed line under one of them does not
    // make the lit board look dark.
    float LitBoardBeside(const eng::Image& img, glm::vec3 stone) const {
        float best = 0;
        for (float deg : {-35.0f, 0.0f, 35.0f}) {
            const glm::ivec2 p = ScreenOf(ShadowSide(stone, -1.0f, deg));
            best = std::max(best, Luma(img.MeanAtScreen(p.x, p.y, 2)));
        }
        return best;
    }

    TableScene scene_;
};

TEST_F(TableSceneTest, BoardStonesAndShadowsShowOnRealPixels) {
    const eng::Image img = RenderScene(true);
    ASSERT_EQ(img.width, 720);
    ASSERT_EQ(img.height, 1280);
    const auto path = SaveShot(img, "table_scene.png");
    SCOPED_TRACE("screenshot: " + path.string());

    // The board between the two armies: warm wood (red over green over blue, clearly lit).
    const glm::ivec2 boardPx = ScreenOf({0.24f, 0.0f, 0.24f});
    const glm::vec4 board = img.MeanAtScreen(boardPx.x, boardPx.y, 2);
    EXPECT_GT(board.r, 150.0f);
    EXPECT_GT(board.r, board.g + 10.0f);
    EXPECT_GT(board.g, board.b + 25.0f);

    // The table well outside the board is dark.
    const glm::vec4 table = img.MeanAtScreen(20, 20, 3);
    EXPECT_LT(Luma(table), 60.0f);

    for (size_t i = 0; i < scene_.blackStones.size(); ++i) {
        SCOPED_TRACE("stone " + std::to_string(i));
        const glm::vec3 top = scene_.blackStones[i] + glm::vec3(0, TableScene::kStoneHeight * 0.5f, 0);
        const glm::ivec2 b = ScreenOf(top);
        EXPECT_LT(Luma(img.MeanAtScreen(b.x, b.y, 2)), 75.0f) << "black stone at " << b.x << "," << b.y;
        const glm::ivec2 w =
            ScreenOf(scene_.whiteStones[i] + glm::vec3(0, TableScene::kStoneHeight * 0.5f, 0));
        EXPECT_GT(Luma(img.MeanAtScreen(w.x, w.y, 2)), 170.0f) << "white stone at " << w.x << "," << w.y;
    }

    // Beside a stone, the board on the side away from the lamp lies in shadow; towards the lamp it is lit.
    int shadowed = 0;
    for (const auto& s : scene_.blackStones) {
        const glm::ivec2 sp = ScreenOf(ShadowSide(s, 1.0f));
        const float inShadow = Luma(img.MeanAtScreen(sp.x, sp.y, 1)), lit = LitBoardBeside(img, s);
        EXPECT_LT(inShadow, lit * 0.8f) << "shadow at " << sp.x << "," << sp.y;
        shadowed += inShadow < lit * 0.8f ? 1 : 0;
    }
    EXPECT_EQ(shadowed, 12);
}

TEST_F(TableSceneTest, TheDarkPatchBesideAStoneIsItsShadow) {
    const eng::Image with = RenderScene(true);
    const eng::Image without = RenderScene(false);
    std::vector<glm::vec3> stones = scene_.whiteStones;
    stones.insert(stones.end(), scene_.blackStones.begin(), scene_.blackStones.end());
    for (const auto& s : stones) {
        const glm::ivec2 p = ScreenOf(ShadowSide(s, 1.0f));
        EXPECT_LT(Luma(with.MeanAtScreen(p.x, p.y, 1)), Luma(without.MeanAtScreen(p.x, p.y, 1)) * 0.8f)
            << "at " << p.x << "," << p.y;
        // Towards the lamp nothing changes.
        const glm::ivec2 q = ScreenOf(ShadowSide(s, -1.0f));
        EXPECT_NEAR(Luma(with.MeanAtScreen(q.x, q.y, 1)), Luma(without.MeanAtScreen(q.x, q.y, 1)), 2.0f);
    }
}

TEST_F(TableSceneTest, StonesAreInstancedIntoFewDrawCallsAndNoShadowPass) {
    renderer_->Render(scene_.Frame(screen_, true));  // the board's top is lit into its texture
    renderer_->RedrawWholeWindow();
    renderer_->Render(scene_.Frame(screen_, true));
    const eng::FrameStats& st = renderer_->Stats();
    // Board sides and top, white stones, black stones, their contact shadows, the background
    // gradient, the board's drop shadow; no shadow pass, whether the stones rest or one moves.
    EXPECT_EQ(st.instances, 27);
    EXPECT_EQ(st.contactShadows, 24);
    EXPECT_EQ(st.drawCalls, 7);
    EXPECT_EQ(st.shadowDrawCalls, 0);
    EXPECT_LE(st.shadowMapSize, 1);
    EXPECT_GT(st.triangles, 24 * 700);
    eng::FrameDesc moved = scene_.Frame(screen_, true);
    moved.items.back().world[3].x += 0.05f;
    renderer_->Render(moved);
    EXPECT_EQ(st.drawCalls, 7);
    EXPECT_FALSE(st.shadowMapUpdated);
}

TEST_F(TableSceneTest, StonesCastingIntoTheShadowMapRedrawItOnlyWhenOneMoves) {
    scene_.contactShadows = false;
    renderer_->Render(scene_.Frame(screen_, true));
    const eng::FrameStats& st = renderer_->Stats();
    EXPECT_TRUE(st.shadowMapUpdated);
    EXPECT_EQ(st.shadowDrawCalls, 1);  // the stones only: the board casts onto nothing
    EXPECT_EQ(st.contactShadows, 0);
    renderer_->Render(scene_.Frame(screen_, true));
    EXPECT_FALSE(st.shadowMapUpdated);
    EXPECT_EQ(st.shadowDrawCalls, 0);
    eng::FrameDesc moved = scene_.Frame(screen_, true);
    moved.items.back().world[3].x += 0.05f;
    renderer_->Render(moved);
    EXPECT_TRUE(st.shadowMapUpdated);
    // Its shadows fall where the contact shadows do.
    const eng::Image img = Read();
    for (const auto& s : scene_.blackStones) {
        const glm::ivec2 sp = ScreenOf(ShadowSide(s, 1.0f));
        EXPECT_LT(Luma(img.MeanAtScreen(sp.x, sp.y, 1)), LitBoardBeside(img, s) * 0.8f)
            << "shadow at " << sp.x << "," << sp.y;
    }
}

TEST_F(TableSceneTest, HitEffectBrightensTheAirAboveTheStruckStone) {
    const glm::vec3 at = scene_.blackStones[5] + glm::vec3(0, 0.15f, 0);
    const glm::ivec2 p = ScreenOf(at + glm::vec3(0, 0.5f, 0));
    const eng::Image before = RenderScene(true);
    scene_.AddHitEffect(at, 0.08f);
    const eng::Image after = RenderScene(true);
    SaveShot(after, "table_scene_hit.png");
    EXPECT_GT(renderer_->Stats().particles, 20);
    EXPECT_GT(Luma(after.MeanAtScreen(p.x, p.y, 6)), Luma(before.MeanAtScreen(p.x, p.y, 6)) + 3.0f);
}

}  // namespace
}  // namespace sftest
