// Computer against computer: both sides get a brain at their own level, the duel runs to its result by
// itself, and the outcome handed out agrees with the board.
#include "game/modes/duel/auto_match.h"

#include "duel_fixture.h"
#include "game/core/computer_ai.h"

namespace duel {
namespace {

class AutoMatchTest : public DuelTest {
  protected:
    void TearDown() override {
        Pvp::AutoMatch() = {};
        DuelTest::TearDown();
    }
    /// Switches computer-against-computer on and records every outcome.
    void SwitchOn(int level1, int level2) {
        Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
        am.on = true;
        am.level1 = level1;
        am.level2 = level2;
        am.onFinished = [this](const Pvp::AutoMatchResult& r) { results.push_back(r); };
    }
    static int LevelOf(const Player* side) {
        const auto* ai = side ? side->gameObject()->GetComponent<ComputerAI>() : nullptr;
        return ai ? ai->Level : -1;
    }
    std::vector<Pvp::AutoMatchResult> results;
};

TEST_F(AutoMatchTest, BothBoardsPlayThemselvesToAResultThatAgreesWithTheBoard) {
    struct Case {
        const char* scene;
        int level1, level2;
        int stonesPerSide;
    } cases[] = {{"AlPvp_Janggi_Game", 2, 7, 16}, {"AlPvp_Baduk_Game", 6, 3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        results.clear();
        SwitchOn(c.level1, c.level2);
        OpenDuel(c.scene, Mode::ePvsCom);
        // Side 1 is a computer too, and neither side takes the lobby's level.
        EXPECT_NE(dynamic_cast<ComputerPlayer*>(Side(0)), nullptr);
        EXPECT_NE(dynamic_cast<ComputerPlayer*>(Side(1)), nullptr);
        EXPECT_EQ(LevelOf(Side(0)), c.level1);
        EXPECT_EQ(LevelOf(Side(1)), c.level2);
        EXPECT_EQ(Stones(Side(0)).size(), static_cast<size_t>(c.stonesPerSide));
        EXPECT_EQ(Stones(Side(1)).size(), static_cast<size_t>(c.stonesPerSide));

        ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 1800)) << "no result";
        Seconds(1);
        ASSERT_EQ(results.size(), 1u) << "one duel, one outcome";
        const Pvp::AutoMatchResult& r = results[0];
        EXPECT_EQ(r.scene, c.scene);
        EXPECT_EQ(r.level1, c.level1);
        EXPECT_EQ(r.level2, c.level2);
        EXPECT_EQ(r.turns, Manager()->turnCount());
        EXPECT_GE(r.turns, 2);
        EXPECT_EQ(r.stones1, static_cast<int>(Stones(Side(0)).size()));
        EXPECT_EQ(r.stones2, static_cast<int>(Stones(Side(1)).size()));
        // The winner is the side with stones left, and it matches the result popup.
        if (r.winner == 1) {
            EXPECT_TRUE(r.stones1 > 0 && r.stones2 == 0);
        } else if (r.winner == 2) {
            EXPECT_TRUE(r.stones2 > 0 && r.stones1 == 0);
        } else {
            EXPECT_TRUE(r.stones1 == 0 && r.stones2 == 0);
        }
        EXPECT_TRUE(PopupOpen());
        EXPECT_GT(r.gameSeconds, r.turns * Pvp::PvpGameManager::kTurnPause);
        const std::string line = Pvp::DescribeAutoMatch(r);
        EXPECT_NE(line.find(std::string("auto-match: ") + c.scene), std::string::npos) << line;
        EXPECT_NE(line.find("after " + std::to_string(r.turns) + " turns"), std::string::npos) << line;
        Open("AlPvP_Robby");
    }
}

TEST_F(AutoMatchTest, SwitchedOffTheFirstSideIsAPersonAgain) {
    SwitchOn(4, 4);
    Pvp::AutoMatch().on = false;
    OpenDuel("AlPvp_Janggi_Game", Mode::ePvsCom);
    EXPECT_EQ(dynamic_cast<ComputerPlayer*>(Side(0)), nullptr);
    EXPECT_NE(dynamic_cast<ComputerPlayer*>(Side(1)), nullptr);
    // The computer side keeps the lobby's level when the switch is off.
    EXPECT_EQ(LevelOf(Side(1)), GameState::ComLevel());
}

}  // namespace
}  // namespace duel
