// The button press: scales to 0.95 in 0.06 s and springs back with an overshoot, on unscaled time.
#include "ui_test_support.h"

namespace uitest {
namespace {

// Fixture with one 320 x 110 button in the centre of the canvas, where the touches at (360, 640)
// land. SetUp runs a frame before any input.
class ButtonTest : public UiTest {
  protected:
    void SetUp() override {
        GameObject* canvas = MakeCanvas();
        button = Ui::CreateButton("Start", canvas, Ui::Centered({320, 110}), {.label = "시작"});
        Frame();
    }
    float Scale() const { return button->transform().localScale.x; }
    Button* button = nullptr;
};

TEST_F(ButtonTest, PressAndReleaseAnimateTheScale) {
    Touch(0, TouchPhase::Began, {360, 640});
    Frame();
    EXPECT_LT(Scale(), 1.0f);
    Frame(4);  // 5 frames > 0.06 s
    EXPECT_FLOAT_EQ(Scale(), 0.95f);
    Touch(0, TouchPhase::Ended, {360, 640});
    float peak = 0;
    // The peak is sampled every frame because the overshoot is gone by the time the scale settles.
    for (int i = 0; i < 12; ++i) {
        Frame();
        peak = std::max(peak, Scale());
    }
    EXPECT_GT(peak, 1.0f);  // OutBack overshoots before it settles
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonTest, ItAnimatesWhileTheGameIsPaused) {
    // A press on scaled time would stay at scale 1 here.
    Time::SetTimeScale(0);
    Touch(0, TouchPhase::Began, {360, 640});
    Frame(6);
    EXPECT_FLOAT_EQ(Scale(), 0.95f);
    Touch(0, TouchPhase::Ended, {360, 640});
    Frame(12);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonTest, QuickTapsReturnToTheRestScale) {
    // The rest scale is changed after the button's first frame, so it cannot be assumed to be 1.
    // Taking a half-animated scale as the rest value would make it drift from tap to tap.
    button->transform().localScale = Vec3(1.2f);
    for (int i = 0; i < 3; ++i) Tap({360, 640});
    Frame(12);
    EXPECT_FLOAT_EQ(Scale(), 1.2f);
}

TEST_F(ButtonTest, PressedTintFollowsTheLookPalette) {
    auto* bg = dynamic_cast<UiImage*>(button->targetGraphic.Get());
    ASSERT_NE(bg, nullptr);
    Touch(0, TouchPhase::Began, {360, 640});
    Frame();
    ui.BuildDrawList();
    // The background's quads carry the pressed colour #C95E2C.
    const Color c = ui.drawList().quads().at(0).color;
    EXPECT_NEAR(c.r * 255, 0xC9, 1.0f);
    EXPECT_NEAR(c.g * 255, 0x5E, 1.0f);
    EXPECT_NEAR(c.b * 255, 0x2C, 1.0f);
}

}  // namespace
}  // namespace uitest
