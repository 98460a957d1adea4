// Tweens of UI properties: anchored position, group opacity, colour and fill.
#include "ui_test_support.h"

namespace uitest {
namespace {

// Runs tweens on UI elements for a set number of frames or seconds and compares the property with
// the value worked out for that moment. Besides the end values, the tests cover a stopped time
// scale, killing by target and destruction in mid-tween.
class UiTweensTest : public UiTest {
  protected:
    void SetUp() override { canvas = MakeCanvas(); }
    GameObject* canvas = nullptr;
};

TEST_F(UiTweensTest, ABannerSlidesInFromTheTop) {
    // The pivot is the bottom edge and sits on the top of the screen, so the banner starts just
    // out of sight.
    auto* banner = Box("Banner", canvas, {{0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 0}, {600, 120}});
    auto* rt = RT(banner);
    Tweens::AnchorPos(*rt, {0, -160}, {.duration = 12 * kDt, .ease = Ease::InOutSine});
    Frame(3);
    EXPECT_NEAR(rt->anchoredPosition.y, -160 * Evaluate(Ease::InOutSine, 0.25f), 0.01f);
    Frame(3);
    EXPECT_NEAR(rt->anchoredPosition.y, -80, 0.01f);  // InOutSine passes the middle at half time
    // One frame more than the 12 needed, so rounding in the summed time cannot leave the tween
    // short of its end.
    Frame(7);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, -160);
    ui.Layout();
    EXPECT_NEAR(ScreenRect(*banner).max.y, 1280 - 160 + 120, 0.01f);
}

TEST_F(UiTweensTest, ABackdropFadesInOnRealTimeWhilePaused) {
    GameObject* backdrop = Box("Backdrop", canvas, Ui::Stretch(), {0, 0, 0, 0.55f})->gameObject();
    auto* group = backdrop->AddComponent<OpacityGroup>();
    group->alpha = 0;
    Time::SetTimeScale(0);
    Tweens::Fade(*group, 1, {.duration = 0.15f, .unscaledTime = true});
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    ui.BuildDrawList();
    // The group's alpha of 1 multiplies the image's own 0.55.
    EXPECT_NEAR(ui.drawList().quads().at(0).color.a, 0.55f, 1e-5f);
}

TEST_F(UiTweensTest, ColourAndFillTweens) {
    auto* img = Ui::CreateImage("Timer", canvas, Ui::Centered({100, 100}), {1, 1, 1, 1}, Sprites::Circle(),
                                ImageType::Filled);
    img->fillAmount = 1;
    Tweens::Fill(*img, 0, {.duration = 1});
    Tweens::ColorTo(*img, Hex("#B5473A"), {.duration = 1});
    Seconds(0.5f);
    EXPECT_NEAR(img->fillAmount, 0.5f, 0.02f);
    // Halfway from 1 to 0x47 / 255, about 0.64. The tolerance is a little over one frame's
    // progress, 1/60.
    EXPECT_NEAR(img->color.g, (1 + 0x47 / 255.0f) / 2, 0.02f);
    // Both tweens are still running and are found through the game object, though they were
    // started on the image.
    EXPECT_EQ(Tweens::KillTarget(*img->gameObject()), 2);
}

TEST_F(UiTweensTest, DestroyingTheElementEndsItsTweensQuietly) {
    auto* img = Box("Gone", canvas, Ui::Centered({10, 10}));
    bool completed = false;
    Tweens::AnchorPos(*RT(img), {100, 0}, {.duration = 1, .onComplete = [&] { completed = true; }});
    Frame();
    Destroy(img->gameObject());
    // Longer than the tween's one second, so a surviving tween would have completed.
    Seconds(1.5f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace uitest
