// Whole matches on the real engine: a person (scripted flicks) against the computer from the placement
// screen to the result and on to a replay and the lobby; two people on one device; and the Janggi board
// where the computer beats a person who only nudges stones away.
#include <algorithm>
#include <limits>

#include "duel_fixture.h"
#include "game/core/al_controller.h"

namespace duel {
namespace {

class Match : public DuelTest {
  protected:
    /// How a scripted person plays a turn.
    enum class Style { Attack, Passive };

    /// Plays until the result: every turn of a person is one flick of `style`; the computer plays itself.
    /// Returns the number of flicks made.
    int PlayToTheEnd(Style style, float maxSeconds) {
        int flicks = 0;
        const double limit = engine->clock().time + maxSeconds;
        while (engine->clock().time < limit && !PopupOpen()) {
            Pvp::PvpGameManager* m = Manager();
            if (!m) return flicks;
            const int side = m->currentSide();
            Player* me = side >= 0 ? Side(side) : nullptr;
            AlController* c = me ? me->mController.Get() : nullptr;
            if (!c || !c->IsControlPossible() || c->IsPicking()) {
                Seconds(0.1f);
                continue;
            }
            Seconds(0.2f);  // a moment to look at the board
            if (Flick(side, style)) ++flicks;
            RunUntil([&] { return !Manager() || Manager()->currentSide() != side; }, 15);
        }
        return flicks;
    }

    /// One flick of side `side`: at the nearest opposing stone, or a nudge towards its own end.
    bool Flick(int side, Style style) {
        const std::vector<Al*> mine = Stones(Side(side));
        const std::vector<Al*> theirs = Stones(Side(1 - side));
        if (mine.empty()) return false;
        const float home = side == 0 ? -1.0f : 1.0f;  // the z direction of the side's own end
        if (style == Style::Passive || theirs.empty()) {
            Al* back = *std::max_element(mine.begin(), mine.end(), [&](Al* a, Al* b) {
                return a->transform().position().z * home < b->transform().position().z * home;
            });
            Play({FlickEvent(*back, {0, 0, home}, 1.2f, 2.1)});
            return true;
        }
        float best = std::numeric_limits<float>::max();
        Al *shooter = nullptr, *target = nullptr;
        for (Al* a : mine)
            for (Al* b : theirs) {
                const float d = eng::Vector3::Distance(a->transform().position(), b->transform().position());
                if (d < best) best = d, shooter = a, target = b;
            }
        // Harder the longer a match goes, so that two last stones cannot push each other to and fro for ever.
        const float length = std::min(8.0f, 4.0f + 0.05f * static_cast<float>(Manager()->turnCount()));
        Play({FlickEvent(*shooter, target->transform().position() - shooter->transform().position(), length,
                         0.15)});
        return true;
    }

    /// The result text that matches who still has stones.
    std::string ExpectedWinner() const {
        const bool a = Side(0)->IsAlStillAlive(), b = Side(1)->IsAlStillAlive();
        if (!a && !b) return "무승부! 입니다";
        if (!a) return Manager()->pMode == Mode::ePvsP ? "플레이어2 승리!" : "알까고 승리!";
        return "플레이어1 승리!";
    }

    void PlaceThroughTheScreen(Mode mode, const std::vector<eng::Vec2>& side1,
                               const std::vector<eng::Vec2>& side2) {
        EnumManager::playerMode = mode;
        Open("AlPvP_Baduk_Setting");
        Seconds(0.5f);
        auto* s = Find<Pvp::PvPPositionSetter>();
        ASSERT_NE(s, nullptr);
        while (s->alNum > static_cast<int>(side1.size())) TapUi("btn_Left");
        TapUi("btn_Ok");
        for (size_t i = 0; i < side1.size(); ++i) {
            TapBoard(side1[i].x, side1[i].y);
            if (i < side2.size()) TapBoard(side2[i].x, side2[i].y);
        }
        ASSERT_TRUE(RunUntil([&] { return s->btn_Start->activeInHierarchy(); }, 2));
        TapUi("btn_GameStart");
        ASSERT_TRUE(SettleOn("AlPvp_Baduk_Game"));
    }
};

TEST_F(Match, APersonAgainstTheComputerFromPlacementToResultReplayAndHome) {
    const std::vector<eng::Vec2> placed = {{-2.5f, -3}, {0, -2}, {2.5f, -3}};
    PlaceThroughTheScreen(Mode::ePvsCom, placed, {});
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(dynamic_cast<ComputerPlayer*>(Side(1)) != nullptr, true);

    const int flicks = PlayToTheEnd(Style::Attack, 900);
    ASSERT_TRUE(PopupOpen()) << "flicks " << flicks << ", turns " << Manager()->turnCount();
    EXPECT_GE(flicks, 1);
    EXPECT_EQ(PopupTitle(), "게임 종료");
    EXPECT_EQ(PopupContent(), ExpectedWinner());
    EXPECT_EQ(PopupButtons(),
              (std::vector<PopupButtonType>{PopupButtonType::RePlay, PopupButtonType::GoHome}));
    // What the automation dump reports.
    const eng::Json dump = engine->Dump();
    EXPECT_EQ(dump["duel"]["popup"]["open"], true);
    EXPECT_EQ(dump["duel"]["popup"]["title"], "게임 종료");
    EXPECT_EQ(dump["duel"]["result"]["content"], ExpectedWinner());
    EXPECT_EQ(dump["duel"]["result"]["scene"], "AlPvp_Baduk_Game");

    // RePlay: the same scene again, side 1 back on the points placed before, the computer drawn anew.
    PressPopupButton(PopupButtonType::RePlay);
    ASSERT_TRUE(RunUntil(
        [&] { return Manager() && Manager()->phase() == Pvp::DuelPhase::Intro && !Stones(Side(1)).empty(); },
        5));
    EXPECT_FALSE(IsLoaded("AlPvP_Baduk_Setting"));
    const std::vector<Al*> again = Stones(Side(0));
    ASSERT_EQ(again.size(), placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_NEAR(again[i]->transform().position().x, placed[i].x, 0.05f);
        EXPECT_NEAR(again[i]->transform().position().z, placed[i].y, 0.05f);
    }
    ASSERT_TRUE(SettleOn("AlPvp_Baduk_Game"));

    // Home through the back-key menu.
    PressKey(eng::Key::Escape);
    ASSERT_TRUE(PopupOpen());
    PressPopupButton(PopupButtonType::GoHome);
    ASSERT_TRUE(SettleOn("AlPvP_Robby"));
    EXPECT_FALSE(IsLoaded("AlPvp_Baduk_Game"));
}

TEST_F(Match, TwoPeopleShareTheDeviceEachFlickingOnlyItsOwnStonesFromItsOwnEnd) {
    PlaceThroughTheScreen(Mode::ePvsP, {{-2, -3}, {2, -3}}, {{-2, 3}, {2, 3}});
    Pvp::PvpGameManager* m = Manager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(dynamic_cast<ComputerPlayer*>(Side(1)), nullptr);
    Common::MultiTouchCamera* cam = m->cameraNavigator.Get();
    ASSERT_NE(cam, nullptr);

    // Side 1's turn, seen from side 1's end.
    ASSERT_TRUE(RunUntilTurn(1, 8));
    EXPECT_NEAR(eng::Mathf::Repeat360(cam->m_fRotX), 0.0f, 1.0f);
    ASSERT_TRUE(Flick(0, Style::Attack));
    // Side 2's turn: the board has turned round for the second person.
    ASSERT_TRUE(RunUntilTurn(2, 15));
    ASSERT_EQ(m->currentSide(), 1);
    EXPECT_NEAR(eng::Mathf::Repeat360(cam->m_fRotX), 180.0f, 1.0f);
    const eng::Vec3 screenUp = cam->transform().up();
    EXPECT_LT(screenUp.z, -0.9f);
    // The second person cannot flick side 1's stones: nothing moves and the turn stays open.
    Al* foreign = Stones(Side(0)).at(0);
    const eng::Vec3 before = foreign->transform().position();
    Play({FlickEvent(*foreign, {0, 0, 1}, 3.0f, 0.15)});
    Seconds(1);
    EXPECT_EQ(foreign->transform().position(), before);
    EXPECT_EQ(m->currentSide(), 1);
    EXPECT_EQ(Side(1)->GetCurrentPlayerState(), PlayerState::Play);

    PlayToTheEnd(Style::Attack, 1200);
    ASSERT_TRUE(PopupOpen()) << "turns " << m->turnCount();
    EXPECT_EQ(PopupTitle(), "게임 종료");
    EXPECT_EQ(PopupContent(), ExpectedWinner());
    EXPECT_GE(m->turnCount(), 2);
}

TEST_F(Match, OnTheJanggiBoardTheComputerClearsAPersonWhoOnlyNudgesStonesAway) {
    GameState::SetComLevel(5);
    OpenDuel("AlPvp_Janggi_Game", Mode::ePvsCom);
    const int flicks = PlayToTheEnd(Style::Passive, 2400);
    ASSERT_TRUE(PopupOpen()) << "flicks " << flicks << ", stones " << Side(0)->GetAliveAlCount() << " : "
                             << Side(1)->GetAliveAlCount();
    EXPECT_GE(flicks, 8);
    EXPECT_EQ(Side(0)->GetAliveAlCount(), 0);
    EXPECT_GT(Side(1)->GetAliveAlCount(), 0);
    EXPECT_EQ(PopupContent(), "알까고 승리!");
    EXPECT_EQ(CounterText(*Manager(), 0), "0");
}

}  // namespace
}  // namespace duel
