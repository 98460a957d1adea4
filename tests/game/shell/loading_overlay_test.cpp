// The two overlays at work: the spinner's turn, and the progress overlay following a real scene load
// to its end, its percentages and bar, and when it hides itself.
#include <cmath>

#include "game/shell/shell_texts.h"
#include "loading_test_support.h"

namespace loadingtest {
namespace {

/// The icon's turn about the screen-facing axis, degrees in (-180, 180] (positive: anticlockwise).
float ZDegrees(const eng::Transform& t) {
    // Turns the unit x axis and reads its angle in the screen plane. A quarter turn clockwise
    // takes (1, 0, 0) to (0, -1, 0), and atan2(-1, 0) gives -90 degrees.
    const eng::Vec3 x = t.localRotation * eng::Vec3(1, 0, 0);
    return std::atan2(x.y, x.x) * eng::Mathf::Rad2Deg;
}

TEST_F(LoadingTest, TheSpinnerTurnsClockwiseOnceASecondEvenWhilePaused) {
    LoadingManager* m = StartService();
    auto* common = static_cast<LoadingCommon*>(m->GetLoading(LoadingType::Common));
    eng::Transform& icon = common->rTrm_loading->transform();
    // With the time scale at 0, a turn driven by scaled time would stand still, so the spinner has
    // to run on unscaled time.
    eng::Time::SetTimeScale(0);

    ASSERT_EQ(m->ShowLoading(LoadingType::Common, nullptr), common);
    EXPECT_TRUE(common->IsSpinning());
    Seconds(0.25f);
    // One turn a second makes a quarter of a second 90 degrees, negative because the turn is
    // clockwise.
    EXPECT_NEAR(ZDegrees(icon), -90.0f, 0.01f);
    Seconds(0.25f);
    // Half a turn lies where the angle wraps, and rounding may give it either sign, so only its
    // size is compared.
    EXPECT_NEAR(std::abs(ZDegrees(icon)), 180.0f, 0.01f);
    Seconds(0.5f);
    EXPECT_NEAR(ZDegrees(icon), 0.0f, 0.01f) << "one whole turn, then again from the start";
    Seconds(0.125f);
    EXPECT_NEAR(ZDegrees(icon), -45.0f, 0.01f);
}

TEST_F(LoadingTest, ShowingTheSpinnerAgainKeepsOneTurnAndHidingStopsIt) {
    LoadingManager* m = StartService();
    auto* common = static_cast<LoadingCommon*>(m->GetLoading(LoadingType::Common));
    eng::Transform& icon = common->rTrm_loading->transform();
    m->ShowLoading(LoadingType::Common, nullptr);
    Seconds(0.25f);
    m->ShowLoading(LoadingType::Common, nullptr);
    // The second call must not add another tween to the icon while the first is still running.
    EXPECT_EQ(eng::Tweens::CountTarget(icon.gameObject()), 1);
    // It goes on from where it was.
    Seconds(0.25f);
    // Two quarters of a second add up to half a turn. A restart from zero at the second call would
    // read -90 here.
    EXPECT_NEAR(std::abs(ZDegrees(icon)), 180.0f, 0.01f);

    m->HideLoading();
    EXPECT_FALSE(common->IsShown());
    EXPECT_FALSE(common->IsSpinning());
    // The tween is removed, not just paused, so nothing is left working on a hidden icon.
    EXPECT_EQ(eng::Tweens::CountTarget(icon.gameObject()), 0);
    const float stopped = ZDegrees(icon);
    Seconds(0.5f);
    // Compared exactly, since after hiding nothing may write the rotation any more.
    EXPECT_EQ(ZDegrees(icon), stopped);

    m->ShowLoading(LoadingType::Common, nullptr);
    Seconds(0.25f);
    EXPECT_NEAR(ZDegrees(icon), stopped - 90.0f, 0.01f);
}

TEST_F(LoadingTest, TheProgressOverlayFollowsARealSceneLoadToItsEnd) {
    LoadingManager* m = StartService();
    auto* scene = static_cast<LoadingScene*>(m->GetLoading(LoadingType::Scene));
    eng::SceneManager::Register("AlStage", [](eng::Scene&) { eng::GameObject::Create("StageManager"); });

    // The load is already under way when the overlay gets it. The overlay only watches the
    // operation and does not start it.
    eng::AsyncOp load = eng::SceneManager::LoadSceneAsync("AlStage");
    ASSERT_EQ(m->ShowLoading(LoadingType::Scene, load), scene);
    EXPECT_TRUE(scene->IsShown());
    EXPECT_TRUE(scene->txt_percentage->gameObject()->activeSelf());

    // One line per frame while it shows: the percentage and the bar.
    std::vector<std::string> seen;
    std::vector<float> bars;
    // The limit of 20 ends the loop if the overlay never hides. Text and bar are read after each
    // frame, so the last entry comes from the frame in which it hid.
    while (scene->IsShown() && seen.size() < 20) {
        Frames(1);
        seen.push_back(scene->txt_percentage->text);
        bars.push_back(scene->img_progress->fillAmount);
    }
    // The engine's load reports 0 twice, then a third and two thirds of 0.9, then completes. Those
    // are 0.29999998 and 0.59999996 as floats, which truncate to 29 and 59; the done load reads full.
    EXPECT_EQ(seen, (std::vector<std::string>{"0%", "0%", "29%", "59%", "100%"}));
    // The bar takes the fraction untruncated: about 0.3 and 0.6 where the text says 29% and 59%.
    const std::vector<float> want{0.0f, 0.0f, 0.9f * 1.0f / 3.0f, 0.9f * 2.0f / 3.0f, 1.0f};
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(bars.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(bars[i], want[i]) << "frame " << i;
    // It hid itself in the frame it saw the load done, and let the load go.
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(scene->IsShown());
    EXPECT_EQ(scene->operation_current, nullptr);
    // The scene's builder has run, so the overlay hid after a load that really produced its
    // objects.
    EXPECT_NE(eng::GameObject::Find("StageManager"), nullptr);
}

TEST_F(LoadingTest, PercentagesAreWholeNumbersTruncated) {
    LoadingManager* m = StartService();
    auto* scene = static_cast<LoadingScene*>(m->GetLoading(LoadingType::Scene));
    struct Case {
        float progress;  // the operation's
        const char* text;
        float bar;
    };
    // Up to and including 0.89 the bar takes the raw progress and the text its whole percent, so
    // 0.7399 reads 73%. Anything above counts as full in both, even though the operation is not
    // done.
    const Case cases[] = {
        {0.0f, "0%", 0.0f},
        {0.5f, "50%", 0.5f},
        {0.257f, "25%", 0.257f},
        {0.7399f, "73%", 0.7399f},
        {0.88f, "88%", 0.88f},
        {0.889f, "88%", 0.889f},
        // 0.89 as a float lies just under 0.89: it still shows itself.
        {0.89f, "89%", 0.89f},
        {0.8900001f, "100%", 1.0f},
        {0.9f, "100%", 1.0f},
        {0.95f, "100%", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        eng::AsyncOp op = Operation(c.progress);
        // The overlay is not hidden between cases; each new operation simply replaces the last.
        m->ShowLoading(LoadingType::Scene, op);
        Frames(1);
        // Reading 100% is not enough to hide. At 0.9 and 0.95 the overlay stays up, because only a
        // finished operation ends it.
        EXPECT_TRUE(scene->IsShown()) << "not done yet";
        EXPECT_EQ(scene->txt_percentage->text, c.text);
        EXPECT_FLOAT_EQ(scene->img_progress->fillAmount, c.bar);
    }
    // SetProgress itself truncates too.
    scene->SetProgress(0.999f);
    // 0.999 stays at 99% here, so the jump to full above 0.89 is made before SetProgress is called
    // and not inside it.
    EXPECT_EQ(scene->txt_percentage->text, "99%");
    scene->SetProgress(1.0f);
    EXPECT_EQ(scene->txt_percentage->text, "100%");
}

TEST_F(LoadingTest, ADoneOperationHidesTheOverlayInTheFrameItIsSeen) {
    LoadingManager* m = StartService();
    auto* scene = static_cast<LoadingScene*>(m->GetLoading(LoadingType::Scene));
    eng::AsyncOp op = Operation(0.4f);
    m->ShowLoading(LoadingType::Scene, op);
    Frames(3);
    ASSERT_TRUE(scene->IsShown());
    op->Complete(true);
    Frames(1);
    EXPECT_FALSE(scene->IsShown());
    EXPECT_EQ(scene->operation_current, nullptr);
    // The operation stood at 0.4 until it completed, yet the last text is 100%: the full reading
    // is written in the same frame that hides the overlay.
    EXPECT_EQ(scene->txt_percentage->text, "100%");
}

TEST_F(LoadingTest, WithoutAnOperationTheOverlayShowsNoPercentageAndStays) {
    LoadingManager* m = StartService();
    auto* scene = static_cast<LoadingScene*>(m->GetLoading(LoadingType::Scene));
    // A percentage left from an earlier load goes.
    m->ShowLoading(LoadingType::Scene, Operation(0.5f));
    Frames(1);
    ASSERT_TRUE(scene->txt_percentage->gameObject()->activeSelf());
    // Without an operation the text's object is switched off, so the 50% from the call before
    // cannot stay on screen.
    m->ShowLoading(LoadingType::Scene, nullptr);
    EXPECT_FALSE(scene->txt_percentage->gameObject()->activeSelf());
    EXPECT_EQ(scene->operation_current, nullptr);
    // With nothing to finish, no amount of time hides the overlay. Whoever shows it this way must
    // also hide it.
    Seconds(3);
    EXPECT_TRUE(scene->IsShown());
    EXPECT_FALSE(scene->txt_percentage->gameObject()->activeSelf());
    m->HideLoading();
    EXPECT_FALSE(scene->IsShown());
}

TEST_F(LoadingTest, ShowingAgainFollowsTheNewOperation) {
    LoadingManager* m = StartService();
    auto* scene = static_cast<LoadingScene*>(m->GetLoading(LoadingType::Scene));
    eng::AsyncOp first = Operation(0.2f), second = Operation(0.7f);
    m->ShowLoading(LoadingType::Scene, first);
    Frames(1);
    m->ShowLoading(LoadingType::Scene, second);
    // The first operation finishes only after it has been replaced. An overlay still watching it
    // would hide in the next frame.
    first->Complete(true);
    Frames(1);
    EXPECT_TRUE(scene->IsShown()) << "the old operation no longer counts";
    EXPECT_EQ(scene->txt_percentage->text, "70%");
    second->Complete(true);
    Frames(1);
    EXPECT_FALSE(scene->IsShown());
}

TEST_F(LoadingTest, WithoutAPercentageTextNeitherTextNorBarMoves) {
    LoadingManager* m = StartService();
    auto* scene = static_cast<LoadingScene*>(m->GetLoading(LoadingType::Scene));
    scene->txt_percentage.Reset();
    // A value that neither a reset to 0 nor the operation's 0.6 would produce, so any write to the
    // bar shows up.
    scene->img_progress->fillAmount = 0.1f;
    eng::AsyncOp op = Operation(0.6f);
    m->ShowLoading(LoadingType::Scene, op);
    Frames(2);
    EXPECT_EQ(scene->img_progress->fillAmount, 0.1f);
    // The check for a finished operation does not depend on the text, so an overlay lacking one
    // cannot be left standing over the screen.
    op->Complete(true);
    Frames(1);
    EXPECT_FALSE(scene->IsShown()) << "it still hides when done";
}

TEST_F(LoadingTest, HidingOrDisablingAnOverlayEndsItsRoutines) {
    LoadingManager* m = StartService();
    auto* scene = static_cast<LoadingScene*>(m->GetLoading(LoadingType::Scene));
    // The counter comes in as a parameter, which a coroutine keeps in its own frame. A capture
    // would live in the lambda object instead.
    auto forever = [](int* ticks) -> eng::Routine {
        for (;;) {
            ++*ticks;
            co_await eng::Wait::NextFrame{};
        }
    };
    int ticks = 0;
    eng::RoutineHandle r = scene->StartCoroutine(forever(&ticks));
    Frames(2);
    ASSERT_TRUE(r.IsRunning());
    // Called on the overlay itself, so stopping routines belongs to the overlay's own hiding and
    // not to the manager.
    scene->HideLoading();
    EXPECT_FALSE(r.IsRunning());

    // A hidden overlay still accepts a new routine, which lets the same handle test disabling
    // next.
    r = scene->StartCoroutine(forever(&ticks));
    scene->SetEnabled(false);
    EXPECT_FALSE(r.IsRunning());
    const int at = ticks;
    Frames(2);
    // The counter confirms what the handle says: the body really has stopped running.
    EXPECT_EQ(ticks, at);
}

TEST_F(LoadingTest, CaptionsReadInTheDeviceLanguage) {
    struct Case {
        const char* language;
        const char* wait;
        const char* loading;
    };
    for (const Case c :
         {Case{"Korean", "잠시만 기다려 주세요", "불러오는 중"}, Case{"English", "Please wait", "Loading"}}) {
        SCOPED_TRACE(c.language);
        // The fixture is taken down and set up again by hand, so each language starts on a fresh
        // engine. The last round stays set up for the test's regular TearDown.
        TearDown();
        SetUp();
        // Comes before the service is built, so the captions find their table and language ready.
        StartLocalization(c.language);
        LoadingManager* m = StartService();
        const auto caption = [](Loading* l) -> eng::Text* {
            // The path is relative to the content object, so both overlays must keep a Caption
            // under a Card. A missing one gives null and fails the asserts below.
            eng::Transform* t = l->gbj_root->transform().Find("Card/Caption");
            return t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
        };
        Loading* common = m->ShowLoading(LoadingType::Common, nullptr);
        Loading* scene = m->ShowLoading(LoadingType::Scene, nullptr);
        ASSERT_NE(caption(common), nullptr);
        ASSERT_NE(caption(scene), nullptr);
        EXPECT_EQ(caption(common)->text, c.wait);
        EXPECT_EQ(caption(scene)->text, c.loading);
    }
    // Every caption's key is in the shipped table.
    auto* table = Container::Localization::LocalizationManager::Instance();
    for (std::string_view key : {Container::Shell::Texts::Wait, Container::Shell::Texts::Loading}) {
        EXPECT_NE(table->Langs.find(std::string(key)), table->Langs.end()) << key;
        // A lookup that merely hands the key back would pass as text, so the result must also
        // differ from the key.
        EXPECT_NE(table->GetText(std::string(key)), std::string(key)) << key;
    }
}

}  // namespace
}  // namespace loadingtest
