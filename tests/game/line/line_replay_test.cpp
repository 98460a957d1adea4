// Watching a Line match again from its end popup, on the real engine: the popup keeps its own buttons
// and gets "watch replay"; the replay opens the lane without the chooser, with the match's players and
// goal, wakes and slides each stone as the players did (one of them beside a stone lying at the start)
// and ends with the same stones to the bit, the same ranking and the same winner, whatever speed it is
// watched at and however it is held on the way.
#include <cstring>

#include "game/core/replay_director.h"
#include "game/core/replay_recorder.h"
#include "game/shell/replay_viewer.h"
#include "line_fixture.h"

namespace line {
namespace {

using Container::Shell::ReplayViewer;

class LineReplay : public LineTest {
  protected:
    Replay::ReplayDirector* Director() const { return Find<Replay::ReplayDirector>(); }
    ReplayViewer* Viewer() const { return Find<ReplayViewer>(); }
    std::vector<std::string> StoneBitsNow() const { return Replay::StoneBits(Manager()->MatchStones()); }
};

TEST_F(LineReplay, AMatchWatchedFromItsEndPopupEndsWithTheSameStonesRankingAndWinner) {
    OpenLine();
    ChooseAndStart(3);
    const float goal = Manager()->goalDistance;
    PressStartAndAim();
    // Player1 slides half a step and barely flicks: the stone stays by the start, and Player2's wakes
    // beside it.
    Move(true, 1);
    FlickAndSettle(1.0f, 2.5);
    ASSERT_TRUE(RunUntilNextAim());
    EXPECT_TRUE(eng::Log::Contains("LineManager: the start place is taken"));
    Move(false, 1);
    FlickAndSettle(6, 0.6, 2);
    ASSERT_TRUE(RunUntilNextAim());
    Move(true, 3);
    Move(false, 1);
    FlickAndSettle(5, 0.7, -3);
    ASSERT_TRUE(RunUntil([&] { return Phase() == LinePhase::Over && PopupOpen(); }, 20));
    Seconds(0.6f);

    // The end popup: its own buttons, and the offer over it.
    EXPECT_EQ(PopupButtons(),
              (std::vector<PopupButtonType>{PopupButtonType::RePlay, PopupButtonType::GoHome}));
    eng::GameObject* watch = Object("btn_WatchReplay");
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->activeInHierarchy());
    ASSERT_TRUE(Replay::LastRecorded().has_value());
    const Replay::Record recorded = *Replay::LastRecorded();
    EXPECT_EQ(recorded.mode, Replay::Mode::Line);
    EXPECT_EQ(recorded.params[0], 3);
    float recordedGoal;
    std::memcpy(&recordedGoal, &recorded.params[1], sizeof recordedGoal);
    EXPECT_EQ(recordedGoal, goal);
    ASSERT_EQ(recorded.shots.size(), 3u);
    EXPECT_EQ(recorded.marks.size(), 3u);
    // Each shot's stone woke once and was then slid as often as a press moved it (the first player's
    // press did; a press refused by a stone in the way is not kept).
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Replay::Shot& s = recorded.shots[i];
        EXPECT_EQ(s.stone, i);
        ASSERT_FALSE(s.placements.empty());
        EXPECT_TRUE(s.placements.front().wake);
        for (size_t k = 1; k < s.placements.size(); ++k) EXPECT_FALSE(s.placements[k].wake);
        ASSERT_TRUE(s.from.has_value());
    }
    EXPECT_EQ(recorded.shots[0].placements.size(), 2u);
    const std::vector<std::string> endStones = StoneBitsNow();
    const std::vector<std::string> rows = Rows();
    const std::string winner = Manager()->winnerName();
    EXPECT_EQ(Replay::LastRecordedEnd(), endStones);

    TapUi("btn_WatchReplay");
    ASSERT_TRUE(SettleOn("AlLine"));
    ASSERT_NE(Director(), nullptr) << "the lane should be a replay";
    ASSERT_NE(Viewer(), nullptr);
    // Nobody chooses and nothing is drawn: the match's players and goal stand at once.
    EXPECT_FALSE(Chooser() && Chooser()->gameObject()->activeInHierarchy());
    EXPECT_EQ(Manager()->list_player.size(), 3u);
    EXPECT_EQ(Manager()->goalDistance, goal);
    EXPECT_FALSE(Manager()->gbj_movePanel->activeSelf());

    // Fast, held, stepped, slow: the replay keeps its steps whatever the pace.
    TapUi("toggle_Speed2");
    ASSERT_TRUE(RunUntil([&] { return Director()->shotsGiven() >= 1; }, 20));
    TapUi("btn_ReplayPause");
    Frames(2);
    const long long held = Director()->Step();
    Seconds(1);
    EXPECT_EQ(Director()->Step(), held);
    // The move buttons are not the watcher's: a press moves nothing.
    Al* current = Manager()->CurrentAl();
    ASSERT_NE(current, nullptr);
    const eng::Vec3 at = current->transform().position();
    Manager()->MoveRightAl();
    EXPECT_EQ(current->transform().position(), at);
    TapUi("btn_ReplayStep");
    Frames(10);
    EXPECT_GE(Director()->Step(), held + ReplayViewer::kStepSteps);
    TapUi("btn_ReplayPause");
    TapUi("toggle_Speed0");
    ASSERT_TRUE(RunUntil([&] { return Replay::LastPlaybackEnd().has_value() && PopupOpen(); }, 120));

    EXPECT_TRUE(Replay::LastPlaybackEnd()->exact);
    EXPECT_EQ(Director()->endStones(), endStones);
    EXPECT_EQ(StoneBitsNow(), endStones);
    EXPECT_EQ(Manager()->turnsPlayed(), 3);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Manager()->winnerName(), winner);
    EXPECT_EQ(PopupTitle(), "리플레이 종료");
    // Watching records nothing.
    EXPECT_EQ(Replay::LastRecorded()->shots.size(), recorded.shots.size());
    EXPECT_EQ(Replay::Encode(*Replay::LastRecorded()), Replay::Encode(recorded));

    // Again from the replay's own end popup, at the normal pace: the same end.
    PressPopupButton(PopupButtonType::RePlay);
    ASSERT_TRUE(SettleOn("AlLine"));
    ASSERT_NE(Director(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Director()->finished() && PopupOpen(); }, 120));
    EXPECT_TRUE(Replay::LastPlaybackEnd()->exact);
    EXPECT_EQ(Director()->endStones(), endStones);

    PressPopupButton(PopupButtonType::GoHome);
    ASSERT_TRUE(SettleOn("AlPvP_Robby"));
    EXPECT_EQ(Replay::Playback(), nullptr);
}

}  // namespace
}  // namespace line
