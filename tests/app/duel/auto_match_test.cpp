// Computer against computer in one process, as the soak and the balance runs play it: the strongest level
// meets others on both boards and every duel ends with a result; two levels too weak to knock a stone off
// are decided at the turn limit on the stones left.
#include "game/modes/duel/auto_match.h"

#include <gtest/gtest.h>

#include <string>

#include "app/game_host.h"
#include "game/core/computer_ai.h"
#include "game/game.h"
#include "support/temp_dir.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Outcome {
    bool done = false;
    Pvp::AutoMatchResult result;
};

Outcome Play(const sftest::TempDir& dir, const char* scene, int level1, int level2, int turnLimit) {
    game::ResetProcessState();
    const bool muted = eng::Log::SetMuted(true);
    Outcome out;
    Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
    am.on = true;
    am.level1 = level1;
    am.level2 = level2;
    am.turnLimit = turnLimit;
    am.onFinished = [&out](const Pvp::AutoMatchResult& r) {
        out.done = true;
        out.result = r;
    };
    {
        stoneflick::GameHost host(stoneflick::HostDesc{.seed = static_cast<uint64_t>(level1 * 100 + level2),
                                                       .dataDir = dir.str(),
                                                       .resourceDir = STONEFLICK_SOURCE_DIR "/resources",
                                                       .lang = "English",
                                                       .network = false});
        host.Start(scene);
        host.engine().RunUntil([&] { return out.done; }, 3600, kDt);
    }
    Pvp::AutoMatch() = {};
    eng::Log::SetMuted(muted);
    return out;
}

// A level-10 shot knocks stones off so hard that they fly past the floor volume; each of these duels
// (the seeds the benchmark gives them) used to wait for such a stone for ever.
TEST(AutoMatchLevels, TheStrongestLevelAgainstOthersEndsWithAResultOnBothBoards) {
    sftest::TempDir dir;
    const struct {
        const char* scene;
        int level1, level2;
    } duels[] = {{"AlPvp_Janggi_Game", 10, 2},
                 {"AlPvp_Janggi_Game", 2, 10},
                 {"AlPvp_Baduk_Game", 10, 5},
                 {"AlPvp_Baduk_Game", 10, 9}};
    for (const auto& d : duels) {
        SCOPED_TRACE(std::string(d.scene) + " " + std::to_string(d.level1) + ":" + std::to_string(d.level2));
        const Outcome o = Play(dir, d.scene, d.level1, d.level2, Pvp::AutoMatchConfig::kDefaultTurnLimit);
        ASSERT_TRUE(o.done) << "no result within an hour of game time";
        EXPECT_FALSE(o.result.byTurnLimit) << Pvp::DescribeAutoMatch(o.result);
        EXPECT_TRUE(o.result.stones1 == 0 || o.result.stones2 == 0);
    }
}

// Two level-1 sides only nudge stones towards each other: without the limit the duel would go on for
// ever. At the limit the side with more stones wins, equal counts are a draw, and the line says so.
TEST(AutoMatchLevels, TwoWeakSidesAreDecidedAtTheTurnLimitOnTheStonesLeft) {
    sftest::TempDir dir;
    const Outcome o = Play(dir, "AlPvp_Baduk_Game", 1, 1, 16);
    ASSERT_TRUE(o.done);
    EXPECT_EQ(o.result.turns, 16);
    EXPECT_TRUE(o.result.byTurnLimit);
    EXPECT_GT(o.result.stones1, 0);
    EXPECT_GT(o.result.stones2, 0);
    const int expected = o.result.stones1 > o.result.stones2   ? 1
                         : o.result.stones2 > o.result.stones1 ? 2
                                                               : 0;
    EXPECT_EQ(o.result.winner, expected);
    const std::string line = Pvp::DescribeAutoMatch(o.result);
    EXPECT_NE(line.find("after 16 turns"), std::string::npos) << line;
    EXPECT_NE(line.find(", decided at the turn limit"), std::string::npos) << line;
}

// Master against level 5 on the Go board, Master second: the duel ends with a result, the line names
// Master, and every Master turn thought within the default budget.
TEST(AutoMatchLevels, MasterAgainstLevelFiveEndsWithAResultAndThinksWithinItsBudget) {
    sftest::TempDir dir;
    game::ResetProcessState();
    const bool muted = eng::Log::SetMuted(true);
    Outcome out;
    std::vector<int> shots;
    Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
    am.on = true;
    am.level1 = 5;
    am.level2 = Pvp::kMasterLevel;
    {
        stoneflick::GameHost host(stoneflick::HostDesc{.seed = 21,
                                                       .dataDir = dir.str(),
                                                       .resourceDir = STONEFLICK_SOURCE_DIR "/resources",
                                                       .lang = "English",
                                                       .network = false});
        am.onFinished = [&](const Pvp::AutoMatchResult& r) {
            out.done = true;
            out.result = r;
            for (eng::GameObject* g : host.engine().SceneObjects())
                for (ComputerAI* ai : g->GetComponentsInChildren<ComputerAI>(true)) {
                    EXPECT_EQ(ai->Master, ai->gameObject()->name == "Computer") << ai->gameObject()->name;
                    if (ai->Master) shots = ai->thinkShots;
                }
        };
        host.Start("AlPvp_Baduk_Game");
        host.engine().RunUntil([&] { return out.done; }, 600, kDt);
    }
    Pvp::AutoMatch() = {};
    eng::Log::SetMuted(muted);
    ASSERT_TRUE(out.done);
    EXPECT_FALSE(out.result.byTurnLimit);
    const std::string line = Pvp::DescribeAutoMatch(out.result);
    EXPECT_NE(line.find("(levels 5:M)"), std::string::npos) << line;
    if (out.result.winner == 2) EXPECT_NE(line.find("winner side 2 (Master)"), std::string::npos) << line;
    ASSERT_FALSE(shots.empty());
    for (int n : shots) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, ShotSearch::Budget{}.maxShots);
    }
}

}  // namespace
