// The entrance of the popup panel and the fade of its backdrop: start states, end states and timing,
// all on unscaled time so that they play while a popup pauses the game.
#include <algorithm>

#include "engine/ui/opacity_group.h"
#include "game/ui/popup_dim.h"
#include "popup_test_support.h"

namespace popuptest {
namespace {

// Counts how many fixed test frames fit in a time, rounded to the nearest. The tests step frames
// by hand, read scale, position or alpha right after a popup opens, part of the way through and at
// the end, and compare exact values. PopupTest cases go through PopupManager with the game's own
// settings, while BareAnimatorTest drives a PopupAnimator directly with its defaults. Rounding can
// fall short of a duration: 0.3 s is 19.2 frames and gives 19, so those callers add one frame,
// whereas 0.5 s is exactly 32.
int FramesFor(float seconds) { return static_cast<int>(seconds / kDt + 0.5f); }

// The service's scale entrance starts at 0.6, while an animator with default settings starts at 0,
// as the table test further down shows.
TEST_F(PopupTest, TheGamesScaleEntranceGrowsFromSixTenthsOnUnscaledTime) {
    PopupManager* m = StartServices();
    eng::Transform& panel = m->popup->transform();
    m->ShowPopup(PopupInfo::Builder()
                     .SetButtons({PopupButtonType::Confirm})
                     .SetAnimation(PopupAnimationType::Scale)
                     .SetPauseScene(true)
                     .Build());
    // Game time has to stand still here, or the movement below would not prove that the tween runs
    // on unscaled time.
    ASSERT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_EQ(panel.localScale, eng::Vec3(0.6f));
    EXPECT_EQ(m->obj_Animator->currentTween()->desc().ease, eng::Ease::OutBack);

    // 0.3 s is 19.2 frames: still moving after 19, done after 20; OutBack passes 1 on the way.
    float highest = 0;
    // The peak is sampled after each frame because the overshoot lies in the middle of the run and
    // neither end shows it.
    for (int i = 0; i < 19; ++i) {
        Frames(1);
        highest = std::max(highest, panel.localScale.x);
    }
    EXPECT_NE(panel.localScale.x, 1.0f);
    EXPECT_GT(highest, 1.02f);
    // The twentieth frame brings the total to 0.3125 s, past the 0.3 s of the entrance.
    Frames(1);
    EXPECT_EQ(panel.localScale, eng::Vec3(1));
    // A finished tween leaves an invalid handle behind, which is how a caller can tell that the
    // entrance is over.
    EXPECT_FALSE(m->obj_Animator->currentTween().IsValid());
}

TEST_F(PopupTest, TheBackdropFadesInWhilePaused) {
    PopupManager* m = StartServices();
    auto* group = m->dim->GetComponent<eng::OpacityGroup>();
    ASSERT_NE(group, nullptr);
    // The image keeps its alpha of 0.55 throughout. The fade runs on the opacity group from 0 to
    // 1, so a group alpha of 1 means the full 0.55 backdrop and not an opaque one.
    EXPECT_EQ(m->dim->GetComponent<eng::UiImage>()->color, eng::WithAlpha(eng::Hex("#000000"), 0.55f));
    m->ShowPopup(PopupInfo::Builder().SetButtons({PopupButtonType::Confirm}).SetPauseScene(true).Build());
    EXPECT_EQ(group->alpha, 0.0f);
    // Five frames are about 0.078 s, roughly half of the 0.15 s fade.
    Frames(5);
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 1.0f);
    // FramesFor gives 10 here, so 6 more frames make 11 in all, or about 0.17 s.
    Frames(FramesFor(0.15f) - 5 + 1);
    EXPECT_EQ(group->alpha, 1.0f);
    // Each opening fades in again.
    m->HidePopup();
    m->ShowPopup("again");
    EXPECT_EQ(group->alpha, 0.0f);
}

// A bare animator on a panel, with the defaults it is made with: every entrance lasts MOTION_SPEED.
class BareAnimatorTest : public PopupTest {
  protected:
    // Puts one 400 by 300 panel in the middle of a canvas. The first frame runs at normal speed
    // and the time scale drops to 0 only afterwards, so whatever moves in these tests moves on
    // unscaled time.
    void SetUp() override {
        PopupTest::SetUp();
        eng::GameObject* canvas = eng::Ui::CreateCanvas("Canvas");
        panel = eng::Ui::CreateImage("Panel", canvas, eng::Ui::Centered({400, 300}), {1, 1, 1, 1});
        animator = panel->gameObject()->AddComponent<PopupAnimator>();
        rect = panel->gameObject()->GetComponent<eng::RectTransform>();
        Frames(1);
        eng::Time::SetTimeScale(0);
    }
    eng::UiImage* panel = nullptr;
    PopupAnimator* animator = nullptr;
    eng::RectTransform* rect = nullptr;
};

// Runs all the kinds in turn on the same panel, so each case also relies on the one before having
// come fully to rest.
TEST_F(BareAnimatorTest, EveryEntranceStartsWhereItShouldAndEndsInHalfASecond) {
    EXPECT_EQ(PopupAnimator::MOTION_SPEED, 0.5f);
    EXPECT_EQ(animator->tweenType, eng::Ease::OutBack);
    EXPECT_FALSE(animator->rect_Target.IsValid());

    struct State {
        float alpha;  // of the animator's opacity group, 1 when it has none
        eng::Vec3 scale;
        eng::Vec2 anchored;
    };
    struct Case {
        PopupAnimationType type;
        State start;
    };
    // Full alpha, full size and no offset: the end state shared by every kind, and for None the
    // start state as well.
    const State rest{1, eng::Vec3(1), {0, 0}};
    const Case cases[] = {
        {PopupAnimationType::None, rest},
        {PopupAnimationType::Alpha, {0, eng::Vec3(1), {0, 0}}},
        {PopupAnimationType::Scale, {1, eng::Vec3(0), {0, 0}}},
        {PopupAnimationType::LeftToRight, {1, eng::Vec3(1), {-720, 0}}},
        {PopupAnimationType::TopToBottom, {1, eng::Vec3(1), {0, 1280}}},
    };
    // Reads the panel's present state. A panel without an opacity group counts as fully opaque, so
    // the cases before the first fade can be compared too.
    const auto now = [&] {
        const auto* g = panel->gameObject()->GetComponent<eng::OpacityGroup>();
        return State{g ? g->alpha : 1.0f, rect->transform().localScale, rect->anchoredPosition};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        animator->startAnimation(c.type);
        // The target was unset before the first start, so startAnimation has filled in the
        // animator's own rectangle.
        EXPECT_EQ(animator->rect_Target.Get(), rect);
        State s = now();
        EXPECT_EQ(s.alpha, c.start.alpha);
        EXPECT_EQ(s.scale, c.start.scale);
        EXPECT_EQ(s.anchored, c.start.anchored);
        // None creates no tween at all, not even one that ends at once.
        EXPECT_EQ(animator->currentTween().IsValid(), c.type != PopupAnimationType::None);

        // 16 frames, half of the default duration.
        Frames(FramesFor(0.25f));
        if (c.type != PopupAnimationType::None) {
            s = now();
            EXPECT_TRUE(s.alpha != 1 || s.scale != eng::Vec3(1) || s.anchored != eng::Vec2(0))
                << "still moving";
        }
        // Another 16 frames make 32, exactly half a second, so no spare frame is needed here.
        Frames(FramesFor(0.25f));
        s = now();
        EXPECT_EQ(s.alpha, rest.alpha);
        EXPECT_EQ(s.scale, rest.scale);
        EXPECT_EQ(s.anchored, rest.anchored);
        EXPECT_FALSE(animator->currentTween().IsValid());
    }
    // Later entrances reuse the group that the fade needs and do not stack a second one on the
    // panel.
    EXPECT_EQ(panel->gameObject()->GetComponents<eng::OpacityGroup>().size(), 1u);
}

TEST_F(BareAnimatorTest, TheSlidesStartOneScreenOutside) {
    for (const auto type : {PopupAnimationType::LeftToRight, PopupAnimationType::TopToBottom}) {
        SCOPED_TRACE(ToString(type));
        animator->startAnimation(type);
        // No frame has run since the entrance started, so the layout is run by hand to bring
        // screenRect up to date.
        eng::UiSystem::Find()->Layout();
        const eng::UiRect r = rect->screenRect();
        if (type == PopupAnimationType::LeftToRight) {
            // The panel's centre rests at 360, 640. One screen width to the left, its right edge
            // is at 360 - 720 + 200 = -160, wholly off the screen.
            EXPECT_FLOAT_EQ(r.max.x, 360.0f - 720.0f + 200.0f);
            EXPECT_FLOAT_EQ(r.min.y, 640.0f - 150.0f);
        } else {
            // The vertical slide begins one screen height up: the lower edge is at 640 + 1280 -
            // 150 = 1770, beyond the top at 1280.
            EXPECT_FLOAT_EQ(r.min.y, 640.0f + 1280.0f - 150.0f);
            EXPECT_FLOAT_EQ(r.min.x, 360.0f - 200.0f);
        }
        Frames(FramesFor(0.5f));
        const eng::UiRect end = rect->screenRect();
        EXPECT_FLOAT_EQ(end.min.x, 160.0f);
        EXPECT_FLOAT_EQ(end.min.y, 490.0f);
    }
}

// Starting an entrance completes the running one before it sets its own start state. Without that,
// the panel would slide in at whatever scale the first tween had reached.
TEST_F(BareAnimatorTest, ANewEntranceFirstEndsTheRunningOne) {
    animator->startAnimation(PopupAnimationType::Scale);
    Frames(3);
    ASSERT_LT(rect->transform().localScale.x, 1.0f);
    animator->startAnimation(PopupAnimationType::LeftToRight);
    EXPECT_EQ(rect->transform().localScale, eng::Vec3(1)) << "the scale entrance jumped to its end";
    EXPECT_EQ(rect->anchoredPosition, eng::Vec2(-720, 0));
    // One active tween means that the scale tween is gone and does not run on beside the slide.
    EXPECT_EQ(eng::Tweens::ActiveCount(), 1);
}

// A target set beforehand is kept. Only an unset one falls back to the animator's own rectangle,
// so here the child scales and the panel stays at 1.
TEST_F(BareAnimatorTest, ATargetOtherThanTheAnimatorsOwnMoves) {
    eng::GameObject* inner =
        eng::Ui::CreateElement("Inner", panel->gameObject(), eng::Ui::Centered({100, 100}));
    animator->rect_Target = eng::Handle<eng::RectTransform>(inner->GetComponent<eng::RectTransform>());
    animator->startAnimation(PopupAnimationType::Scale);
    EXPECT_EQ(inner->transform().localScale, eng::Vec3(0));
    EXPECT_EQ(rect->transform().localScale, eng::Vec3(1));
    Frames(FramesFor(0.5f));
    EXPECT_EQ(inner->transform().localScale, eng::Vec3(1));
}

// Each popup shows the same panel, so an entrance cut short must not leave its half-way scale or
// offset to the next one.
TEST_F(PopupTest, ClosingResetsNothingAndNoneShowsTheLastEndState) {
    PopupManager* m = StartServices();
    eng::RectTransform* rect = m->popup->gameObject()->GetComponent<eng::RectTransform>();
    m->ShowPopup(PopupInfo::Builder().SetAnimation(PopupAnimationType::LeftToRight).Build());
    Frames(FramesFor(0.3f) + 1);
    m->HidePopup();
    EXPECT_EQ(rect->anchoredPosition, eng::Vec2(0, 0));

    // Closed half-way into a Scale entrance: the next popup without animation shows the end state.
    m->ShowPopup(PopupInfo::Builder().SetAnimation(PopupAnimationType::Scale).Build());
    Frames(3);
    m->HidePopup();
    m->ShowPopup(PopupInfo::Builder().SetAnimation(PopupAnimationType::None).Build());
    EXPECT_EQ(m->popup->transform().localScale, eng::Vec3(1));
    EXPECT_EQ(rect->anchoredPosition, eng::Vec2(0, 0));
}

TEST_F(PopupTest, AnAlphaEntranceFadesThePanelInWhilePaused) {
    PopupManager* m = StartServices();
    m->ShowPopup(PopupInfo::Builder().SetAnimation(PopupAnimationType::Alpha).SetPauseScene(true).Build());
    // Looked up after ShowPopup, since a panel may have no opacity group before a fade has
    // started.
    auto* group = m->popup->gameObject()->GetComponent<eng::OpacityGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0.0f);
    Frames(FramesFor(0.3f) + 1);
    EXPECT_EQ(group->alpha, 1.0f);
}

}  // namespace
}  // namespace popuptest
