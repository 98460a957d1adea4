// The duel as a player sees it, on real pixels: the real scenes drawn offscreen at 720 x 1280 by the
// real renderer. The boards read as their wood under the lamp (not washed out), a white stone keeps its
// shading, the table's gradient shows around the board, the aim arrow reads over the stones it crosses,
// a fallen stone fades into the dark, and the computer's counter reads on its chip.
#include <algorithm>
#include <cmath>

#include "duel_fixture.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/core/fall_fade.h"
#include "game/modes/duel/flick_aim.h"
#include "game/ui/palette.h"
#include "support/offscreen_shot.h"

namespace duel {
namespace {

constexpr glm::ivec2 kScreen{720, 1280};

glm::vec4 Bytes(eng::Color c) { return glm::vec4(c.r, c.g, c.b, c.a) * 255.0f; }

/// Relative luminance of a colour in 0..255 (sRGB), as contrast ratios are measured.
float Luminance(glm::vec4 c) {
    auto lin = [](float v) {
        v /= 255.0f;
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(glm::vec4 a, glm::vec4 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class DuelPictureTest : public DuelTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(sftest::OpenOffscreen(kScreen, window_, renderer_));
        runtime.renderer = renderer_.get();
        DuelTest::SetUp();
        eng::RenderSystem::Find()->SetScreenSize(kScreen);
    }
    void TearDown() override {
        DuelTest::TearDown();
        renderer_.reset();
        window_.reset();
    }
    /// Opens the duel against the computer and runs until the person's first turn, the camera at rest.
    /// Frames of 0.1 s while waiting (the curtain, the fly-in): each frame is drawn, and a tenth of the
    /// frames keeps the test quick on software GL.
    void OpenAtFirstTurn(const std::string& scene) {
        EnumManager::playerMode = Mode::ePvsCom;
        ASSERT_NE(Loader(), nullptr);
        Loader()->LoadScene(scene);
        ASSERT_TRUE(engine->RunUntil(
            [&] { return Manager() && Manager()->turnCount() >= 1 && Manager()->currentSide() == 0; }, 20,
            0.1f));
        Seconds(0.2f);
    }
    eng::Image Grab(const std::string& name) {
        Frames(1);
        eng::Image img = renderer_->ReadPixels({}, kScreen);
        sftest::SaveShot(img, ::testing::TempDir(), "duel_picture_" + name + ".png");
        return img;
    }
    /// Mean colour (0..255) around where a world point shows.
    static glm::vec4 AtWorld(const eng::Image& img, eng::Vec3 world, int r = 2) {
        const eng::Vec2 p = Pixel(world);
        return img.MeanAtScreen(static_cast<int>(p.x), static_cast<int>(p.y), r);
    }
    /// The table's gradient at a screen row (y from the bottom).
    static glm::vec4 TableAt(float yFromBottom) {
        const float t = yFromBottom / static_cast<float>(kScreen.y);
        return Bytes(Palette::kTableBottom + (Palette::kTableTop - Palette::kTableBottom) * t);
    }
    static void ExpectNear(glm::vec4 got, glm::vec4 want, float tol, const std::string& what) {
        EXPECT_NEAR(got.r, want.r, tol) << what;
        EXPECT_NEAR(got.g, want.g, tol) << what;
        EXPECT_NEAR(got.b, want.b, tol) << what;
    }

    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::Renderer> renderer_;
};

// Under the lamp each board's wood reads within 8 % of its palette colour (it read #FED492 and up to
// #FFE1A2 before the exposure), and the surround is the table's gradient, not a black floor.
TEST_F(DuelPictureTest, TheBoardsReadAsTheirWoodAndTheTableAsItsGradient) {
    struct Case {
        const char* scene;
        eng::Color wood;
        std::vector<eng::Vec3> samples;  // cell centres near the board's middle, clear of lines
    };
    const float top = Pvp::Look::kBoardTop;
    const float go = Pvp::Look::kGoSpacing * 0.5f, janggi = Pvp::Look::kJanggiSpacing * 0.5f;
    const Case cases[] = {
        {"AlPvp_Baduk_Game",
         Palette::kGoWood,
         {{go, top, go}, {-go, top, go}, {go, top, -go}, {-go, top, -go}}},
        {"AlPvp_Janggi_Game",
         Palette::kJanggiWood,
         {{janggi, top, 0}, {-janggi, top, 0}, {3 * janggi, top, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
        }
        StorePlacements({{-3, -3}, {3, -3}}, {{-3, 3}, {3, 3}});
        ASSERT_NO_FATAL_FAILURE(OpenAtFirstTurn(c.scene));
        const eng::Image img = Grab(c.scene);
        glm::vec4 mean(0);
        for (const eng::Vec3& p : c.samples) mean += AtWorld(img, p, 3);
        mean /= static_cast<float>(c.samples.size());
        const glm::vec4 want = Bytes(c.wood);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(mean[k], want[k], want[k] * 0.08f) << "channel " << k;
        // The surround, beside the board at mid height and under it near the bottom edge.
        for (float y : {640.0f, 40.0f})
            ExpectNear(img.MeanAtScreen(12, static_cast<int>(y), 3), TableAt(y), 8, "table");
    }
}

// A white stone under the lamp is not a flat #FFFFFF disc: nothing on it clips, and its top and its
// rim differ.
TEST_F(DuelPictureTest, AWhiteStoneKeepsItsShading) {
    StorePlacements({{-3, -3}}, {{2, 2}});
    ASSERT_NO_FATAL_FAILURE(OpenAtFirstTurn("AlPvp_Baduk_Game"));
    const eng::Image img = Grab("white_stone");
    Al* white = Stones(Side(1)).at(0);
    const eng::Vec3 c = white->transform().position();
    const eng::Vec2 centre = Pixel(c);
    const float radius = glm::length(Pixel(c + eng::Vec3(0.4f, 0, 0)) - centre);
    ASSERT_GT(radius, 8);
    float brightest = 0, darkest = 255;
    for (float f : {0.0f, 0.3f, 0.6f, 0.8f})
        for (int a = 0; a < 8; ++a) {
            const float ang = static_cast<float>(a) * eng::Mathf::PI / 4;
            const glm::vec4 px = img.MeanAtScreen(static_cast<int>(centre.x + std::cos(ang) * f * radius),
                                                  static_cast<int>(centre.y + std::sin(ang) * f * radius), 1);
            const float l = sftest::Luma(px);
            brightest = std::max(brightest, std::max({px.r, px.g, px.b}));
            darkest = std::min(darkest, l);
        }
    EXPECT_LT(brightest, 252) << "the white stone clips to white";
    EXPECT_GT(brightest - darkest, 12) << "the white stone has no shading";
    EXPECT_GT(darkest, 150) << "still a white stone";
}

// Mid-aim the arrow crosses a stone lying in the flick's way: the arrow is what shows there.
TEST_F(DuelPictureTest, TheAimArrowDrawsOverTheStonesItCrosses) {
    // The held stone with another of its side a little way along +z, the way the drag goes.
    StorePlacements({{0, -3.5f}, {0, -2.3f}}, {{3, 3}});
    ASSERT_NO_FATAL_FAILURE(OpenAtFirstTurn("AlPvp_Baduk_Game"));
    std::vector<Al*> mine = Stones(Side(0));
    ASSERT_EQ(mine.size(), 2u);
    Al* held = mine[0]->transform().position().z < mine[1]->transform().position().z ? mine[0] : mine[1];
    Al* crossed = held == mine[0] ? mine[1] : mine[0];
    // A fast, long pull: the arrow at its longest reaches well past the other stone.
    eng::ScriptEvent e = FlickEvent(*held, {0, 0, 1}, 5.0f, 0.6);
    e.t = Now() + kDt * 0.5;
    eng::InputSystem::Find()->SetScript({e});
    Seconds(0.5f);
    auto* aim = Find<Pvp::FlickAim>();
    ASSERT_NE(aim, nullptr);
    ASSERT_TRUE(aim->arrowShown());
    const eng::Vec3 c = crossed->transform().position();
    // The arrow starts just past the held stone's rim.
    ASSERT_GT(aim->arrowLength() + 0.5f, c.z - held->transform().position().z + 0.2f)
        << "the arrow must reach it";
    const eng::Image img = Grab("aim_over_stone");
    const glm::vec4 got = AtWorld(img, {c.x, c.y, c.z}, 1);
    ExpectNear(got, Bytes(aim->arrowColor()), 30, "the crossed stone shows the arrow");
    EXPECT_GT(Contrast(got, Bytes(Palette::kBlackStone)), 3.0f) << "the black stone shows through";
}

// A stone pushed off the board fades out as it falls and does not lie in view.
TEST_F(DuelPictureTest, AFallenStoneFadesIntoTheDark) {
    StorePlacements({{-3, -3}, {3, -3}}, {{-3, 3}});
    ASSERT_NO_FATAL_FAILURE(OpenAtFirstTurn("AlPvp_Baduk_Game"));
    Al* white = Stones(Side(1)).at(0);
    PushOff(*white);
    engine->RunFrames(25, 0.1f);
    ASSERT_TRUE(white->m_bIsDie);
    auto* fade = white->gameObject()->GetComponent<FallFade>();
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->faded());
    for (auto* mr : white->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true))
        EXPECT_FALSE(mr->enabled()) << "a faded stone stops drawing";
    const eng::Image img = Grab("fallen");
    const eng::Vec2 p = Pixel(white->transform().position());
    ASSERT_TRUE(p.x > 4 && p.x < kScreen.x - 4 && p.y > 4 && p.y < kScreen.y - 4) << "it lies in view";
    ExpectNear(img.MeanAtScreen(static_cast<int>(p.x), static_cast<int>(p.y), 3), TableAt(p.y), 8,
               "where the fallen stone lies, the table shows");
}

// The computer's counter (the white side on the Go board) reads on its cream chip: the numeral's ink
// has at least the 3:1 contrast large text needs (white numerals had about 1.2:1).
TEST_F(DuelPictureTest, TheComputersCounterReadsOnItsChip) {
    StorePlacements({{-3, -3}}, {{3, 3}});
    ASSERT_NO_FATAL_FAILURE(OpenAtFirstTurn("AlPvp_Baduk_Game"));
    const eng::Image img = Grab("counter");
    const eng::Text* count = Manager()->text_Cnt.at(1).Get();
    ASSERT_NE(count, nullptr);
    const auto r = count->gameObject()->GetComponent<eng::RectTransform>()->screenRect();
    const eng::RectTransform* chip =
        count->transform().parent()->gameObject().GetComponent<eng::RectTransform>();
    const auto cr = chip->screenRect();
    // The chip's own colour, inside its top-left corner and clear of the numeral, marker and name.
    const glm::vec4 background =
        img.MeanAtScreen(static_cast<int>(cr.min.x + 24), static_cast<int>(cr.max.y - 24), 2);
    int ink = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); y += 2)
        for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); x += 2)
            if (Contrast(img.MeanAtScreen(x, y, 0), background) >= 3.0f) ++ink;
    EXPECT_GT(ink, 40) << "the numeral's strokes do not stand out from the chip";
}

}  // namespace
}  // namespace duel
