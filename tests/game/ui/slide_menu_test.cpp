// The banner: shown with a title, it slides in from the top over 0.25 s, holds and slides out;
// Hide switches it off; a second Show only replaces the title.
#include "engine/anim/animation_events.h"
#include "game/ui/slide_menu_builder.h"
#include "popup_test_support.h"

namespace popuptest {
namespace {

using Common::UISlideMenu;

// Hears the end of the banner's clip on the banner's root.
class BannerEnd : public eng::ComponentT<BannerEnd> {
    SF_COMPONENT(BannerEnd)
  public:
    int ends = 0;
    void OnSlideMenuEnd() { ++ends; }
};

class SlideMenuTest : public PopupTest {
  protected:
    void SetUp() override {
        PopupTest::SetUp();
        static const bool registered = [] {
            eng::AnimationEvents::Register<BannerEnd>("OnSlideMenuEnd", &BannerEnd::OnSlideMenuEnd);
            return true;
        }();
        (void)registered;
        canvas = eng::Ui::CreateCanvas("Stage");
        banner = Common::BuildSlideMenu(canvas);
        Frames(1);
    }
    float Y() const { return banner->root->anchoredPosition.y; }

    eng::GameObject* canvas = nullptr;
    UISlideMenu* banner = nullptr;
    static constexpr float kHidden = 128 + 40;
    static constexpr float kShown = -96;
};

TEST_F(SlideMenuTest, TheBannerStartsHiddenAndWellBuilt) {
    ASSERT_TRUE(banner->root.IsValid());
    ASSERT_TRUE(banner->txt_Title.IsValid());
    ASSERT_TRUE(banner->animator.IsValid());
    EXPECT_FALSE(banner->IsShown());
    EXPECT_EQ(banner->animator->gameObject(), banner->root->gameObject());
    const eng::AnimationClip* clip = banner->animator->FindClip(banner->animator->defaultClip);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->Duration(), 2.0f);
}

TEST_F(SlideMenuTest, ShowSlidesInFromTheTopHoldsAndSlidesOut) {
    banner->Show("Chance 1");
    EXPECT_TRUE(banner->IsShown());
    EXPECT_EQ(banner->txt_Title->text, "Chance 1");
    EXPECT_EQ(Y(), kHidden);

    // Above the screen at first: its bottom edge at or over the top of the screen.
    eng::UiSystem::Find()->Layout();
    EXPECT_GE(banner->root->screenRect().min.y, 1280.0f);

    Seconds(0.125f);
    EXPECT_LT(Y(), kHidden);
    EXPECT_GT(Y(), kShown);
    // InOutSine: half-way in time is half-way in place.
    EXPECT_NEAR(Y(), (kHidden + kShown) / 2, 0.5f);
    Seconds(0.125f);
    EXPECT_EQ(Y(), kShown);
    eng::UiSystem::Find()->Layout();
    EXPECT_FLOAT_EQ(banner->root->screenRect().max.y, 1280.0f - 96.0f);

    Seconds(1.5f);
    EXPECT_EQ(Y(), kShown) << "held";
    Seconds(0.125f);
    EXPECT_GT(Y(), kShown);
    Seconds(0.125f);
    EXPECT_EQ(Y(), kHidden);
    EXPECT_EQ(banner->root->gameObject()->GetComponent<eng::Animator>()->isPlaying(), false);
    // Gone from view, but switched off only by Hide.
    EXPECT_TRUE(banner->IsShown());
    banner->Hide();
    EXPECT_FALSE(banner->IsShown());
}

TEST_F(SlideMenuTest, ASecondShowOnlyReplacesTheTitle) {
    banner->Show("Player 1");
    Seconds(0.5f);
    const float t = banner->animator->time();
    banner->Show("Player 2");
    EXPECT_TRUE(banner->IsShown());
    EXPECT_EQ(banner->txt_Title->text, "Player 2");
    EXPECT_EQ(Y(), kShown) << "the slide did not start again";
    EXPECT_EQ(banner->animator->time(), t);
}

TEST_F(SlideMenuTest, HideOnAHiddenBannerChangesNothing) {
    banner->Hide();
    EXPECT_FALSE(banner->IsShown());
    EXPECT_EQ(banner->txt_Title->text, "");
    banner->Show("Chance 3");
    Seconds(0.5f);
    banner->Hide();
    banner->Hide();
    EXPECT_FALSE(banner->IsShown());
    EXPECT_EQ(banner->txt_Title->text, "Chance 3");
    // Shown again, it slides in again from the top.
    banner->Show("Chance 4");
    EXPECT_EQ(Y(), kHidden);
}

TEST_F(SlideMenuTest, TheClipEndsWithAnEventOnTheRoot) {
    auto* end = banner->root->gameObject()->AddComponent<BannerEnd>();
    banner->Show("Player 1");
    Seconds(1.9f);
    EXPECT_EQ(end->ends, 0);
    Seconds(0.2f);
    EXPECT_EQ(end->ends, 1);
}

TEST_F(SlideMenuTest, TheBannerStandsStillWhileTheGameIsPaused) {
    banner->Show("Chance 1");
    eng::Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_EQ(Y(), kHidden);
    eng::Time::SetTimeScale(1);
    Seconds(0.25f);
    EXPECT_EQ(Y(), kShown);
}

TEST_F(SlideMenuTest, WithoutAnAnimatorFieldTheOneOnTheOwnObjectIsTaken) {
    eng::GameObject* g = eng::Ui::CreateElement("Bare", canvas, eng::Ui::Top(100));
    auto* own = g->AddComponent<eng::Animator>();
    auto* menu = g->AddComponent<UISlideMenu>();
    EXPECT_EQ(menu->animator.Get(), own);

    // One without root or title shows and hides nothing, and does not fail.
    menu->Show("x");
    menu->Hide();
    EXPECT_FALSE(menu->IsShown());

    // A field set by scene data is kept.
    eng::GameObject* h = eng::Ui::CreateElement("Set", canvas, eng::Ui::Top(100));
    h->SetActive(false);
    h->AddComponent<eng::Animator>();
    auto* set = h->AddComponent<UISlideMenu>();
    set->animator = banner->animator;
    h->SetActive(true);
    EXPECT_EQ(set->animator.Get(), banner->animator.Get());
}

}  // namespace
}  // namespace popuptest
