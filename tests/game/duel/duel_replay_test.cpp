// Watching a duel again from its result popup, on the real engine: the popup keeps its own buttons and
// gets "watch replay" beside them; the replay opens the same board, and its controls play it at 0.5x,
// 1x and 2x, hold it and step it a tenth of a second at a time, and take the player home. Whatever the
// speed and the pauses, the replay ends exactly as the match did.
#include "duel_fixture.h"
#include "game/core/replay_director.h"
#include "game/core/replay_recorder.h"
#include "game/modes/duel/auto_match.h"
#include "game/shell/replay_viewer.h"

namespace duel {
namespace {

using Container::Shell::ReplayViewer;

class DuelReplay : public DuelTest {
  protected:
    /// A computer duel to its result popup (two computers: a match that plays itself), then both sides
    /// are back to normal for whatever comes next.
    void PlayToTheResult() {
        Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
        am.on = true;
        am.level1 = 10;
        am.level2 = 10;
        am.turnLimit = 40;
        GameState::SetTotalAlCnt(2);
        OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
        ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 600)) << "the duel should end";
        Pvp::AutoMatch() = {};
        ASSERT_TRUE(Replay::LastRecorded().has_value());
    }
    Replay::ReplayDirector* Director() const { return Find<Replay::ReplayDirector>(); }
    ReplayViewer* Viewer() const { return Find<ReplayViewer>(); }
    void WatchFromThePopup() {
        TapUi("btn_WatchReplay");
        ASSERT_TRUE(SettleOn("AlPvp_Baduk_Game"));
        ASSERT_NE(Director(), nullptr) << "the board should be a replay";
        ASSERT_NE(Viewer(), nullptr);
    }
};

TEST_F(DuelReplay, TheResultPopupOffersTheReplayBesideItsOwnButtons) {
    PlayToTheResult();
    EXPECT_EQ(PopupTitle(), "게임 종료");
    EXPECT_EQ(PopupButtons(),
              (std::vector<PopupButtonType>{PopupButtonType::RePlay, PopupButtonType::GoHome}));
    eng::GameObject* watch = Object("btn_WatchReplay");
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->activeInHierarchy());

    // Home instead: the offer goes with the popup.
    PressPopupButton(PopupButtonType::GoHome);
    ASSERT_TRUE(SettleOn("AlPvP_Robby"));
    EXPECT_EQ(Object("btn_WatchReplay"), nullptr);
    EXPECT_EQ(Replay::Playback(), nullptr);
}

TEST_F(DuelReplay, TheViewerPlaysAtEachSpeedHoldsStepsAndTheReplayStillEndsExactly) {
    PlayToTheResult();
    const Replay::Record recorded = *Replay::LastRecorded();
    WatchFromThePopup();
    Replay::ReplayDirector* d = Director();
    EXPECT_EQ(d->shotCount(), static_cast<int>(recorded.shots.size()));

    // The speeds set the game's pace.
    const struct {
        const char* toggle;
        float scale;
    } speeds[] = {{"toggle_Speed2", 2.0f}, {"toggle_Speed0", 0.5f}, {"toggle_Speed1", 1.0f}};
    for (const auto& s : speeds) {
        TapUi(s.toggle);
        Frames(2);
        EXPECT_EQ(eng::Time::timeScale(), s.scale) << s.toggle;
        EXPECT_EQ(Viewer()->speed(), s.scale);
    }

    // Held: not a step goes by, however long the player looks.
    TapUi("btn_ReplayPause");
    Frames(2);
    const long long held = d->Step();
    Seconds(2);
    EXPECT_EQ(d->Step(), held);
    EXPECT_TRUE(Viewer()->paused());
    // A step plays a tenth of a second of fixed steps and holds again.
    TapUi("btn_ReplayStep");
    Seconds(1);
    EXPECT_EQ(d->Step(), held + ReplayViewer::kStepSteps);
    TapUi("btn_ReplayStep");
    Seconds(1);
    EXPECT_EQ(d->Step(), held + 2 * ReplayViewer::kStepSteps);

    // On again at 2x to the end: the same end as the match, to the bit.
    TapUi("btn_ReplayPause");
    TapUi("toggle_Speed2");
    ASSERT_TRUE(RunUntil([] { return Replay::LastPlaybackEnd().has_value(); }, 600));
    EXPECT_TRUE(Replay::LastPlaybackEnd()->exact);
    EXPECT_TRUE(Director()->endMatches());
    EXPECT_EQ(Director()->shotsGiven(), Director()->shotCount());
    EXPECT_EQ(Manager()->turnCount(), recorded.turns);
    EXPECT_TRUE(RunUntil([] { return PopupOpen(); }, 3));
    EXPECT_EQ(PopupTitle(), "리플레이 종료");
    // The result stands over a board at the game's own pace, whatever speed the replay had.
    Frames(3);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    // Watching recorded nothing new.
    EXPECT_EQ(Replay::Encode(*Replay::LastRecorded()), Replay::Encode(recorded));
}

TEST_F(DuelReplay, ExitAndTheBackKeyLeaveTheReplay) {
    PlayToTheResult();
    WatchFromThePopup();
    // The back key opens the duel's menu over the replay and closes it again; the replay holds meanwhile.
    PressKey(eng::Key::Escape);
    ASSERT_TRUE(PopupOpen());
    const long long step = Director()->Step();
    Seconds(1);
    EXPECT_EQ(Director()->Step(), step);
    PressKey(eng::Key::Escape);
    Seconds(1);
    EXPECT_FALSE(PopupOpen());
    EXPECT_GT(Director()->Step(), step);

    TapUi("btn_ReplayExit");
    ASSERT_TRUE(SettleOn("AlPvP_Robby"));
    EXPECT_EQ(Replay::Playback(), nullptr);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f) << "the game runs at its own pace again";
    EXPECT_EQ(Viewer(), nullptr);
}

}  // namespace
}  // namespace duel
