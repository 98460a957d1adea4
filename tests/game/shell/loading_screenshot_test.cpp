// The progress overlay at half of a load, and the spinner overlay, drawn by the real renderer
// offscreen over a stand-in screen and checked on their pixels.
#include "loading_test_support.h"
#include "support/game/shot_test.h"

namespace loadingtest {
namespace {

using sftest::At;
using sftest::ExpectColor;
using sftest::InkIn;
using sftest::Luma;

class LoadingShotTest : public sftest::ShotTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShotTest::SetUp());
        StartLocalization("Korean");
        // A lobby-like screen behind: a wooden card and a primary button.
        eng::GameObject* canvas = eng::Ui::CreateCanvas("Lobby", 0);
        eng::Ui::CreateImage("Map", canvas, eng::Ui::Centered({560, 560}, {0, 120}), eng::Hex("#D9B77E"),
                             eng::Sprites::Rounded(28), eng::ImageType::Sliced);
        eng::Ui::CreateButton("Start", canvas, eng::Ui::Bottom({560, 110}, 160), {.label = "게임 시작"});
        BuildLoadingService();
        Frames(1);
    }
};

TEST_F(LoadingShotTest, TheProgressOverlayAtHalfALoad) {
    const eng::Image before = Grab();
    eng::AsyncOp load = Operation(0.5f);
    LoadingManager::Instance->ShowLoading(LoadingType::Scene, load);
    const eng::Image img = Shot("loading_progress_50.png");
    auto* scene = static_cast<LoadingScene*>(LoadingManager::Instance->GetLoading(LoadingType::Scene));
    ASSERT_EQ(scene->txt_percentage->text, "50%");

    // The screen behind is covered by the table's colour.
    EXPECT_LT(Luma(At(img, 360, 300)), 60.0f);
    EXPECT_GT(Luma(At(before, 360, 300)), 150.0f);
    // The card (560 x 300, centred: x 80..640, y 490..790) in cream, the percentage in dark ink.
    ExpectColor(At(img, 110, 520), "#FFF8EC", 10, "card");
    EXPECT_GT(InkIn(img, 280, 582, 440, 662, "#FFF8EC"), 120) << "the percentage";
    // The bar (460 x 32 at the card's bottom, fill inset 6: x 136..584) is orange up to its middle.
    const eng::UiRect bar =
        scene->img_progress->gameObject()->GetComponent<eng::RectTransform>()->screenRect();
    const float y = 1280 - (bar.min.y + bar.max.y) / 2, mid = (bar.min.x + bar.max.x) / 2;
    ExpectColor(At(img, bar.min.x + 20, y), "#E2703A", 4, "bar, filled part");
    ExpectColor(At(img, mid - 8, y), "#E2703A", 4, "bar, just before half");
    ExpectColor(At(img, mid + 8, y), "#EFE3CF", 6, "bar, just after half");
    ExpectColor(At(img, bar.max.x - 20, y), "#EFE3CF", 6, "bar, empty part");
}

TEST_F(LoadingShotTest, TheSpinnerOverlay) {
    const eng::Image before = Grab();
    LoadingManager::Instance->ShowLoading(LoadingType::Common, nullptr);
    engine->RunFrames(8, kDt);
    const eng::Image img = Shot("loading_spinner.png");
    // The screen behind is dimmed, not hidden.
    const float behind = Luma(At(before, 360, 300)), dimmed = Luma(At(img, 360, 300));
    EXPECT_LT(dimmed, behind * 0.6f);
    EXPECT_GT(dimmed, 20.0f);
    // The card (300 x 300 centred: y 490..790) with the orange arc on its cream ring track.
    ExpectColor(At(img, 360 - 130, 640), "#FFF8EC", 10, "card");
    int orange = 0, track = 0;
    for (int a = 0; a < 360; a += 10) {
        const float rad = a * eng::Mathf::Deg2Rad;
        const glm::vec4 c = At(img, 360 + 57 * std::cos(rad), 640 - 30 - 57 * std::sin(rad), 0);
        const eng::Color o = eng::Hex("#E2703A") * 255.0f, t = eng::Hex("#EFE3CF") * 255.0f;
        orange += std::abs(c.r - o.r) + std::abs(c.g - o.g) + std::abs(c.b - o.b) < 30 ? 1 : 0;
        track += std::abs(c.r - t.r) + std::abs(c.g - t.g) + std::abs(c.b - t.b) < 30 ? 1 : 0;
    }
    EXPECT_GE(orange, 8) << "about 0.3 of the ring";
    EXPECT_LE(orange, 14);
    EXPECT_GE(track, 20);
}

}  // namespace
}  // namespace loadingtest
