// Master, the thinking computer, on the sandbox table (10 x 10, real physics): it finds the board's
// edges, scores a shot's outcome by the stones off and the safety of those left, finds a known winning
// shot, plays the shot it foresaw, and thinks within its budget over several frames without moving a
// stone of the real table.
#include <gtest/gtest.h>

#include <limits>

#include "event_recorder.h"
#include "game/core/computer_ai.h"
#include "game/core/computer_player.h"
#include "game/core/master_brain.h"
#include "play_table.h"

namespace {

class MasterTest : public PlayTableTest {
  protected:
    void SetUp() override {
        PlayTableTest::SetUp();
        events = eng::GameObject::Create("Events")->AddComponent<EventRecorder>();
        events->ListenTo(*bus, {EVENT_TYPE::EVENT_MOVING_START_AL});
        GameState::SetComMaster(true);
    }
    /// The human side and the Master side, stones at these board points, wired as a duel does.
    void Sides(std::initializer_list<eng::Vec2> human, std::initializer_list<eng::Vec2> master) {
        eng::GameObject* a = eng::GameObject::Create("Human");
        eng::GameObject* c = eng::GameObject::Create("Master");
        humanSide = a->AddComponent<Player>();
        masterSide = c->AddComponent<ComputerPlayer>();
        std::vector<Al*> hs, cs;
        for (eng::Vec2 p : human) hs.push_back(Stone(p.x, p.y, &a->transform()));
        for (eng::Vec2 p : master) cs.push_back(Stone(p.x, p.y, &c->transform(), "MapParts/EnemyAl"));
        humanInfo = PlayerInfo::Builder().SetName("Human").SetListOfMyAl(hs).Build();
        masterInfo = PlayerInfo::Builder()
                         .SetName("Master")
                         .SetPlayerType(PlayerType::Computer)
                         .SetListOfMyAl(cs)
                         .Build();
        humanSide->SetPlayerInfo(humanInfo, masterInfo);
        masterSide->SetPlayerInfo(masterInfo, humanInfo);
        ai = masterSide->autoPlayer.Get();
        // The wall-clock safety net off: what Master finds here must not depend on how busy the machine is
        // (the budget test sets its own limits).
        ai->budget.maxMillis = std::numeric_limits<double>::infinity();
    }
    ShotSearch::Table Table() const { return {masterInfo->ListOfMyAl(), humanInfo->ListOfMyAl()}; }
    /// Runs Master's turn to End; false when it did not end within the limit.
    bool MasterTurn(float maxSeconds = 15.0f) {
        masterSide->SetState(PlayerState::Play);
        return RunUntil([&] { return masterSide->GetCurrentPlayerState() == PlayerState::End; }, maxSeconds);
    }
    int Alive(const PlayerInfo& p) {
        int n = 0;
        for (const auto& h : p.ListOfMyAl())
            if (h && !h->IsDie()) ++n;
        return n;
    }

    EventRecorder* events = nullptr;
    Player* humanSide = nullptr;
    ComputerPlayer* masterSide = nullptr;
    ComputerAI* ai = nullptr;
    std::shared_ptr<PlayerInfo> humanInfo, masterInfo;
};

TEST_F(MasterTest, TheLobbysChoiceMakesTheComputerMaster) {
    Sides({{0, -2}}, {{0, 2}});
    EXPECT_TRUE(ai->Master);
    GameState::SetComMaster(false);
    masterSide->SetPlayerInfo(masterInfo, humanInfo);
    EXPECT_FALSE(ai->Master);
}

TEST_F(MasterTest, TheBoardIsFoundUnderTheStones) {
    Sides({{0, -2}}, {{0, 2}});
    Frames(2);
    const MasterBrain::Board b = MasterBrain::ProbeBoard({1, -1}, kStoneY);
    ASSERT_TRUE(b.known());
    EXPECT_NEAR(b.center.x, 0, 0.06f);
    EXPECT_NEAR(b.center.y, 0, 0.06f);
    EXPECT_NEAR(b.half.x, 5, 0.06f);
    EXPECT_NEAR(b.half.y, 5, 0.06f);
    EXPECT_FALSE(MasterBrain::ProbeBoard({30, 0}, kStoneY).known()) << "off the board";
    // Along a line: to the edge it crosses first; outside the board nothing is left.
    EXPECT_NEAR(MasterBrain::EdgeDistance(b, {3, 0}, {1, 0}), 2, 0.06f);
    EXPECT_NEAR(MasterBrain::EdgeDistance(b, {0, 4}, {0.6f, 0.8f}), 1.25f, 0.08f);
    EXPECT_EQ(MasterBrain::EdgeDistance(b, {6, 0}, {-1, 0}), 0);
}

// The outcome's stones off decide first, then the safety of the stones left: a stone of one's own on
// the edge in line with an opponent stone is worth less than one in the middle.
TEST_F(MasterTest, TheScoreRanksWinsStonesOffAndSafety) {
    Sides({{0, 3}, {-3, 3}}, {{0, -1}, {3, -2}});
    Frames(2);
    const ShotSearch::Table t = Table();
    const ShotSearch::State before = ShotSearch::Searcher(t).Capture();
    const MasterBrain::Board board{{0, 0}, {5, 5}};
    auto score = [&](std::vector<bool> own, std::vector<bool> other, bool settled = true) {
        ShotSearch::Outcome o;
        o.after = before;
        o.after.ownAlive = own;
        o.after.otherAlive = other;
        o.ownLeft = o.after.OwnLeft();
        o.otherLeft = o.after.OtherLeft();
        o.settled = settled;
        return MasterBrain::Score(t, before, o, board);
    };
    const float won = score({true, true}, {false, false});
    const float wonLosingOne = score({true, false}, {false, false});
    const float oneOff = score({true, true}, {false, true});
    const float oneEach = score({true, false}, {false, true});
    const float nothing = score({true, true}, {true, true});
    const float unsettled = score({true, true}, {true, true}, false);
    const float ownOff = score({false, true}, {true, true});
    const float draw = score({false, false}, {false, false});
    const float lost = score({false, false}, {true, true});
    EXPECT_GT(won, wonLosingOne);
    EXPECT_GT(wonLosingOne, oneOff);
    EXPECT_GT(oneOff, nothing);
    EXPECT_GT(nothing, oneEach) << "trading a stone for a stone loses ground";
    EXPECT_GT(oneEach, ownOff);
    EXPECT_GT(nothing, unsettled);
    EXPECT_GT(ownOff, draw);
    EXPECT_GT(draw, lost);
    EXPECT_GE(wonLosingOne, 1e5f);
    EXPECT_LE(lost, -1e5f);

    // Safety, counts equal: Master's stone 1 on the +x edge straight across from the opponent stones
    // at z = 3, against the same stone in the middle of its half.
    Al* mine = masterInfo->ListOfMyAl()[1].Get();
    mine->transform().localPosition = {4.6f, kStoneY, 3};
    const float exposed = score({true, true}, {true, true});
    mine->transform().localPosition = {0.5f, kStoneY, -2};
    const float sheltered = score({true, true}, {true, true});
    EXPECT_GT(sheltered, exposed);
    EXPECT_LT(sheltered - exposed, 50.0f) << "safety never outweighs a stone";
}

// Two opponent stones in a row along the x axis, the second near the edge: one firm shot straight
// through the first drives both off. Master finds it, the table ends as foreseen, and its own stones stay.
TEST_F(MasterTest, MasterFindsTheKnownWinningShotAndTheTableEndsAsForeseen) {
    Sides({{1.5f, 0}, {3.6f, 0}}, {{-2, 0}, {-3, -4}});
    Frames(30);
    ShotSearch::Table t = Table();
    ShotSearch::Searcher probe(t);
    const ShotSearch::State before = probe.Capture();
    const MasterBrain::Board board = MasterBrain::ProbeBoard({0, 0}, kStoneY);
    const MasterBrain::Candidates c = MasterBrain::MakeCandidates(t, before, board);
    ASSERT_FALSE(c.shots.empty());
    ShotSearch::Planner plan(
        t, c.shots,
        [&](const ShotSearch::Shot&, const ShotSearch::Outcome& o) {
            return MasterBrain::Score(t, before, o, board);
        },
        ai->budget);
    plan.Finish();
    ASSERT_TRUE(plan.best());
    EXPECT_GE(plan.best()->score, 1e5f) << "a winning shot was found";
    EXPECT_EQ(plan.best()->outcome.otherLeft, 0);
    EXPECT_EQ(plan.best()->shot.stone, 0) << "the stone in line";

    ASSERT_TRUE(MasterTurn());
    EXPECT_EQ(ai->playAl.Get(), masterInfo->ListOfMyAl()[0].Get());
    EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_START_AL), 1);
    RunUntil([&] { return Alive(*humanInfo) == 0; }, 4);
    EXPECT_EQ(Alive(*humanInfo), 0);
    EXPECT_EQ(Alive(*masterInfo), plan.best()->outcome.ownLeft);
}

// A turn's thinking is spread over frames within the budget, and the real table does not move while
// Master thinks: every search is put back.
TEST_F(MasterTest, ThinkingStaysWithinItsBudgetOverSeveralFramesAndLeavesTheTableAlone) {
    struct Case {
        ShotSearch::Budget budget;
        int shots;  ///< candidates it plays
    } cases[] = {
        {{.maxShots = 4, .maxWork = 1'000'000, .sliceWork = 1}, 4},  // one candidate a frame
        {{.maxShots = 6, .maxWork = 1'000'000, .sliceWork = 1'000'000}, 6},
        {{.maxShots = 48, .maxWork = 1, .sliceWork = 1}, 1},  // the work runs out after the first
        {{.maxShots = 48, .maxWork = 1'000'000, .sliceWork = 1, .maxMillis = 0}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.budget.maxShots);
        TearDown();
        SetUp();
        services = {};
        Sides({{0, 3}, {-3, 3}, {3, 2}}, {{0, -1}, {3, -2}, {-2, -3}});
        Frames(40);
        std::vector<eng::Vec3> at;
        for (const auto* side : {&masterInfo->ListOfMyAl(), &humanInfo->ListOfMyAl()})
            for (const auto& h : *side) at.push_back(Pos(h.Get()));
        ai->budget = k.budget;
        ai->thinkShots.clear();
        masterSide->SetState(PlayerState::Play);
        int frames = 0;
        ASSERT_TRUE(RunUntil(
            [&] {
                ++frames;
                return !ai->thinkShots.empty();
            },
            5));
        EXPECT_EQ(ai->thinkShots.back(), k.shots);
        if (k.budget.sliceWork == 1) EXPECT_GE(frames, k.shots) << "a candidate a frame";
        EXPECT_LE(ai->thinkMillis.back(), k.budget.maxMillis + 100);
        size_t i = 0;
        for (const auto* side : {&masterInfo->ListOfMyAl(), &humanInfo->ListOfMyAl()})
            for (const auto& h : *side) EXPECT_LT(eng::Vector3::Distance(Pos(h.Get()), at[i++]), 1e-4f);
        EXPECT_TRUE(RunUntil([&] { return masterSide->GetCurrentPlayerState() == PlayerState::End; }, 15))
            << "the chosen shot was played";
        EXPECT_EQ(services.moveEffects, 1);
    }
}

TEST_F(MasterTest, WithNoOpponentStoneMasterEndsItsTurnWithoutAShot) {
    Sides({}, {{0, 2}});
    Frames(2);
    ASSERT_TRUE(MasterTurn(3));
    EXPECT_FALSE(ai->IsPlaying);
    EXPECT_EQ(services.moveEffects, 0);
    EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_START_AL), 0);
}

}  // namespace
