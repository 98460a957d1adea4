// The match routine: turns, the pause, the decisive tests and the result popup; the back-key menu and
// where the popups' buttons lead.
#include "duel_fixture.h"
#include "game/core/al_controller.h"

namespace duel {
namespace {

/// How side 1's only turn goes.
enum class Knock { OpponentOff, OwnOff, BothOff };

// winner is the exact text expected from GetWinner(), from the popup's content and from the stored
// LastDuelResult(); for a draw it is the draw's message.
struct EndCase {
    const char* name;
    Mode mode;
    Knock knock;
    const char* winner;
};

class MatchEnd : public DuelTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(MatchEnd, TheDecidingTurnEndsTheMatchAndTheResultOpensASecondAfterThePause) {
    const EndCase& c = GetParam();
    StorePlacements({{0, -2}}, {{0, 2}});
    OpenDuel("AlPvp_Baduk_Game", c.mode);
    ASSERT_TRUE(RunUntilTurn(1, 8));
    Pvp::PvpGameManager* m = Manager();
    EXPECT_EQ(m->currentSide(), 0);
    EXPECT_TRUE(m->panel_Player[0]->IsOn());
    EXPECT_FALSE(m->panel_Player[1]->IsOn());
    Al* mine = Stones(Side(0)).at(0);
    Al* theirs = Stones(Side(1)).at(0);

    // BothOff takes this push and the hard shot below, OwnOff only the shot. OpponentOff takes the
    // push and still needs a shot, because the match is judged after side 1's turn has ended.
    if (c.knock != Knock::OwnOff) {
        PushOff(*theirs);
        ASSERT_TRUE(RunUntil([&] { return Side(1)->GetAliveAlCount() == 0; }, 3));
        // The counter waits for the routine's next refresh.
        EXPECT_EQ(CounterText(*m, 1), "1");
    }
    // Side 1's shot: gently sideways, or hard over the near edge.
    if (c.knock == Knock::OpponentOff)
        Play({FlickEvent(*mine, {1, 0, 0}, 1.5f, 2.2)});
    else
        Play({FlickEvent(*mine, {0, 0, -1}, 9.0f, 0.2)});
    // currentSide() is negative between turns, so this stops as the pause begins. The clock is
    // read right here because the popup's delay is measured from this moment.
    ASSERT_TRUE(RunUntil(
        [&] { return Side(0)->GetCurrentPlayerState() == PlayerState::Wait && m->currentSide() < 0; }, 10));
    const double ended = engine->clock().time;
    EXPECT_FALSE(m->panel_Player[0]->IsOn());

    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 6));
    // The turn's pause and the game-over delay run one after the other, so their sum is expected,
    // with a tenth of a second of slack for the frames it takes to notice both ends.
    EXPECT_NEAR(engine->clock().time - ended,
                Pvp::PvpGameManager::kTurnPause + Pvp::PvpGameManager::kGameOverDelay, 0.1);
    // Side 2 never got a turn.
    EXPECT_EQ(m->turnCount(), 1);
    EXPECT_FALSE(m->panel_Player[1]->IsOn());
    EXPECT_EQ(Side(1)->GetCurrentPlayerState(), PlayerState::Wait);
    EXPECT_EQ(m->phase(), Pvp::DuelPhase::Over);
    EXPECT_EQ(PopupTitle(), "게임 종료");
    EXPECT_EQ(PopupContent(), c.winner);
    EXPECT_EQ(m->GetWinner(), c.winner);
    EXPECT_EQ(PopupButtons(),
              (std::vector<PopupButtonType>{PopupButtonType::RePlay, PopupButtonType::GoHome}));
    // By now the routine has refreshed the labels: with only the opponent knocked off they read 1
    // and 0, where side 2's still read 1 during the turn.
    EXPECT_EQ(CounterText(*m, 0), std::to_string(Side(0)->GetAliveAlCount()));
    EXPECT_EQ(CounterText(*m, 1), std::to_string(Side(1)->GetAliveAlCount()));
    // The game goes on running under the result.
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(Pvp::LastDuelResult().content, c.winner);
    // shown is separate from content: a match can end with its result stored but no popup, as when
    // the menu is still open.
    EXPECT_TRUE(Pvp::LastDuelResult().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchEnd,
    ::testing::Values(
        EndCase{"Side1WinsAgainstTheComputer", Mode::ePvsCom, Knock::OpponentOff, "플레이어1 승리!"},
        EndCase{"Side1WinsAgainstAPerson", Mode::ePvsP, Knock::OpponentOff, "플레이어1 승리!"},
        EndCase{"OwnLastStoneOffGivesTheComputerTheWin", Mode::ePvsCom, Knock::OwnOff, "알까고 승리!"},
        EndCase{"OwnLastStoneOffGivesPlayer2TheWin", Mode::ePvsP, Knock::OwnOff, "플레이어2 승리!"},
        EndCase{"BothLastStonesInOneTurnIsADraw", Mode::ePvsCom, Knock::BothOff, "무승부! 입니다"}),
    [](const auto& info) { return std::string(info.param.name); });

// Side 2 has no placed points, so the board gives it as many stones as side 1 stored, two here.
// One can then fall without ending the match.
TEST_F(DuelTest, SidesAlternateWithTheIndicatorsAndTheCountersRefreshOnlyBetweenTurns) {
    StorePlacements({{-2, -2}, {2, -2}}, {});
    EnumManager::playerMode = Mode::ePvsCom;
    Loader()->LoadScene("AlPvp_Baduk_Game");
    // The scene is loaded directly instead of through OpenDuel, so that the clock is read as soon
    // as side 1 exists; the intro's length is measured from there.
    ASSERT_TRUE(RunUntil([&] { return Manager() && Manager()->obj_Player1; }, 3));
    Pvp::PvpGameManager* m = Manager();
    const double created = engine->clock().time;
    // The intro: nobody plays while the camera flies in, for its three seconds.
    Seconds(2.5f);
    EXPECT_EQ(m->phase(), Pvp::DuelPhase::Intro);
    EXPECT_EQ(Side(0)->GetCurrentPlayerState(), PlayerState::Wait);
    EXPECT_EQ(m->turnCount(), 0);
    ASSERT_TRUE(RunUntil([&] { return m->phase() == Pvp::DuelPhase::Match; }, 2));
    EXPECT_NEAR(engine->clock().time - created, Pvp::PvpGameManager::kIntroSeconds, 0.1);
    ASSERT_TRUE(RunUntilTurn(1, 2));
    EXPECT_EQ(Side(0)->GetCurrentPlayerState(), PlayerState::Play);

    // A stone of side 2 falls during side 1's turn; its counter keeps the old number until the refresh.
    PushOff(*Stones(Side(1)).at(0));
    // The alive count follows the fall at once, while the label belongs to the match routine.
    // Comparing the two shows when the refresh happens.
    ASSERT_TRUE(RunUntil([&] { return Side(1)->GetAliveAlCount() == 1; }, 3));
    EXPECT_EQ(CounterText(*m, 1), "2");
    Play({FlickEvent(*Stones(Side(0)).at(0), {1, 0, 0}, 1.5f, 2.2)});
    ASSERT_TRUE(RunUntil([&] { return m->currentSide() < 0; }, 10));
    // Still the old number once the turn has ended; the new one is there by the time turn 2 has
    // begun, so the refresh falls between these two checks.
    EXPECT_EQ(CounterText(*m, 1), "2");
    // Turn numbers run on across both sides: 1 and 3 are side 1's, 2 is side 2's.
    ASSERT_TRUE(RunUntilTurn(2, 3));
    EXPECT_EQ(CounterText(*m, 1), "1");
    EXPECT_EQ(m->currentSide(), 1);
    EXPECT_FALSE(m->panel_Player[0]->IsOn());
    EXPECT_TRUE(m->panel_Player[1]->IsOn());
    EXPECT_EQ(Side(1)->GetCurrentPlayerState(), PlayerState::Play);
    // The computer plays its turn and hands back to side 1.
    ASSERT_TRUE(RunUntilTurn(3, 20));
    EXPECT_EQ(m->currentSide(), 0);
    EXPECT_EQ(Side(1)->GetCurrentPlayerState(), PlayerState::Wait);
}

// Side 1 shoots first so that the menu opens during the computer's turn. That turn needs no touch,
// so turn 3 can arrive with the popup still covering the board.
TEST_F(DuelTest, TheBackKeyMenuOpensOnTopOfAMatchThatGoesOn) {
    StorePlacements({{-2, -2}, {2, -2}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    ASSERT_TRUE(RunUntilTurn(1, 8));
    Play({FlickEvent(*Stones(Side(0)).at(0), {1, 0, 0}, 1.5f, 2.2)});
    ASSERT_TRUE(RunUntilTurn(2, 10));

    PressKey(eng::Key::Escape);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "메뉴");
    EXPECT_EQ(PopupContent(), "메뉴를 선택해주세요");
    // The vector comparison covers the order in the row too. The result popup has a different set:
    // RePlay, then GoHome.
    EXPECT_EQ(PopupButtons(), (std::vector<PopupButtonType>{PopupButtonType::GoHome, PopupButtonType::RePlay,
                                                            PopupButtonType::FinishGame}));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    // Being closable is what sets the menu apart from the result popup, which has no way back to
    // the match.
    EXPECT_TRUE(Popups()->IsClosable());
    eng::GameObject* close = Object("btn_Close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->activeInHierarchy());
    // The computer finishes its turn behind the menu and side 1's next turn begins.
    ASSERT_TRUE(RunUntilTurn(3, 20));
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "메뉴");
}

// Opened by accident, the menu lets the player back: the back key (as it closes a phone's dialog) or
// its round close button shuts it, nothing else happens, and the turn goes on exactly where it was.
TEST_F(DuelTest, TheMenuClosesByTheBackKeyOrItsCloseButtonAndTheTurnGoesOnWhereItWas) {
    StorePlacements({{-2, -2}, {2, -2}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    ASSERT_TRUE(RunUntilTurn(1, 8));
    Pvp::PvpGameManager* m = Manager();
    auto* controller = Side(0)->gameObject()->GetComponent<AlController>();
    ASSERT_NE(controller, nullptr);
    eng::Camera* cam = eng::Camera::Main();
    // Remembered so that the loop can tell whether opening or closing the menu moved the view.
    const eng::Vec3 view = cam->transform().position();
    // Both passes run within the same turn 1 and open the menu by its button; they differ only in
    // how it is closed. The second pass therefore also shows that the menu can be opened again
    // after the key closed it.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "back key" : "close button");
        TapUi("btn_Menu");
        ASSERT_TRUE(PopupOpen());
        EXPECT_EQ(PopupTitle(), "메뉴");
        if (byKey)
            PressKey(eng::Key::Escape);
        else
            TapUi("btn_Close");
        EXPECT_FALSE(PopupOpen());
        EXPECT_TRUE(IsLoaded("AlPvp_Baduk_Game"));
        EXPECT_FALSE(engine->quitRequested());
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
        // Same turn, same side, controls open and no stone held: neither the taps on the menu nor
        // the key may have reached the board as a pick or ended the turn.
        EXPECT_EQ(m->turnCount(), 1);
        EXPECT_EQ(m->currentSide(), 0);
        EXPECT_EQ(Side(0)->GetCurrentPlayerState(), PlayerState::Play);
        EXPECT_TRUE(controller->IsControlPossible());
        EXPECT_FALSE(controller->IsPicking());
        EXPECT_LT(eng::Vector3::Distance(cam->transform().position(), view), 1e-3f);
    }
    // The turn is still side 1's to play, with the same flick as ever.
    Al* stone = Stones(Side(0)).at(0);
    const eng::Vec3 before = stone->transform().position();
    Play({FlickEvent(*stone, {-1, 0, 0}, 2.0f, 0.8)});
    ASSERT_TRUE(RunUntilTurn(2, 10));
    // The turn number alone would not prove the flick worked, so the stone must also have
    // travelled.
    EXPECT_GT(eng::Vector3::Distance(stone->transform().position(), before), 0.3f);
    // A third press opens the menu again.
    PressKey(eng::Key::Escape);
    EXPECT_TRUE(PopupOpen());
}

TEST_F(DuelTest, TheBackKeyLeavesTheResultPopupAsItIs) {
    StorePlacements({{0, -2}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    ASSERT_TRUE(RunUntilTurn(1, 8));
    // All of side 2's stones go, however many the board gave it; their spots are drawn at random,
    // so none is addressed by position.
    for (Al* a : Stones(Side(1))) PushOff(*a);
    Play({FlickEvent(*Stones(Side(0)).at(0), {1, 0, 0}, 1.5f, 2.2)});
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 20));
    EXPECT_FALSE(Popups()->IsClosable());
    EXPECT_FALSE(Object("btn_Close")->activeInHierarchy());
    // An unchanged popup would look the same if the key had never arrived. One more refusal in the
    // log shows that the press did ask for the menu; the count is taken beforehand so that earlier
    // entries do not matter.
    const int refused = eng::Log::Count("popup이 show 되어 있는 상태!!");
    PressKey(eng::Key::Escape);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "게임 종료");
    EXPECT_EQ(eng::Log::Count("popup이 show 되어 있는 상태!!"), refused + 1) << "the menu was refused";
}

// Unlike the back-key tests, this one waits for no turn before it opens the menu.
TEST_F(DuelTest, TheHudMenuButtonOpensTheSameMenu) {
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    Seconds(0.5f);  // the curtain has faded
    TapUi("btn_Menu");
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "메뉴");
}

TEST_F(DuelTest, AMenuStillOpenAtTheEndKeepsTheResultAwayAndStillLeadsOn) {
    StorePlacements({{0, -2}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    ASSERT_TRUE(RunUntilTurn(1, 8));
    PushOff(*Stones(Side(1)).at(0));
    Play({FlickEvent(*Stones(Side(0)).at(0), {1, 0, 0}, 1.5f, 2.2)});
    // The menu has to open in the pause after the deciding turn: late enough that the shot could
    // be made, early enough that the result popup is not up yet.
    ASSERT_TRUE(RunUntil([&] { return Manager()->currentSide() < 0; }, 10));
    PressKey(eng::Key::Escape);
    ASSERT_TRUE(RunUntil([&] { return Manager()->phase() == Pvp::DuelPhase::Over; }, 4));
    // Longer than the second between the end of the pause and the result popup, so the result has
    // had its chance to appear and the menu is still the one on screen.
    Seconds(1.5f);
    EXPECT_EQ(PopupTitle(), "메뉴");
    EXPECT_FALSE(Pvp::LastDuelResult().shown);
    EXPECT_EQ(Pvp::LastDuelResult().content, "플레이어1 승리!");
    // A handle, not an address: the new board's manager may well be allocated where the old one was.
    const eng::Handle<Pvp::PvpGameManager> before(Manager());
    // The leftover menu must still work after the match is over; its RePlay reloads the board just
    // as the result's would.
    PressPopupButton(PopupButtonType::RePlay);
    ASSERT_TRUE(SettleOn("AlPvp_Baduk_Game"));
    EXPECT_NE(Manager(), nullptr);
    EXPECT_FALSE(before.Get()) << "the old board should be gone";
    EXPECT_FALSE(PopupOpen());
}

// When leadsTo equals scene, a fresh copy of the same board is expected, not merely that the scene
// is loaded.
struct ButtonCase {
    const char* name;
    const char* scene;
    bool resultPopup;  ///< the result popup's button, else the menu's
    PopupButtonType button;
    const char* leadsTo;  ///< loaded afterwards ("" for a quit)
};

// Inside this class and its tests the name PopupButtons means the class and hides the fixture's
// method of that name.
class PopupButtons : public DuelTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PopupButtons, LeadWhereTheBoardSays) {
    const ButtonCase& c = GetParam();
    StorePlacements({{0, -2}}, {});
    OpenDuel(c.scene, Mode::ePvsCom);
    // Taken before the press: after a reload Manager() finds the new board's manager, so only this
    // handle can tell that the first one is gone.
    const eng::Handle<Pvp::PvpGameManager> first(Manager());
    if (c.resultPopup) {
        ASSERT_TRUE(RunUntilTurn(1, 8));
        for (Al* a : Stones(Side(1))) PushOff(*a);
        Play({FlickEvent(*Stones(Side(0)).at(0), {1, 0, 0}, 1.5f, 2.2)});
        ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 20));
        EXPECT_EQ(PopupTitle(), "게임 종료");
    } else {
        Seconds(0.5f);
        PressKey(eng::Key::Escape);
        ASSERT_TRUE(PopupOpen());
    }
    PressPopupButton(c.button);
    // Quitting loads no scene, so there is nothing to settle on and the request itself is the
    // outcome.
    if (std::string(c.leadsTo).empty()) {
        EXPECT_TRUE(engine->quitRequested());
        return;
    }
    ASSERT_TRUE(SettleOn(c.leadsTo));
    EXPECT_FALSE(PopupOpen());
    if (std::string(c.leadsTo) == c.scene) {
        EXPECT_FALSE(first.Get()) << "the old board should be gone";
        ASSERT_NE(Manager(), nullptr);
        // Back in the intro, so the match starts over instead of resuming.
        EXPECT_EQ(Manager()->phase(), Pvp::DuelPhase::Intro);
    } else {
        EXPECT_FALSE(IsLoaded(c.scene));
        EXPECT_EQ(Manager(), nullptr);
    }
}

// FinishGame appears only in the menu rows because the result popup offers just RePlay and GoHome,
// as MatchEnd checks. Janggi's result popup has its own test below.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupButtons,
    ::testing::Values(
        ButtonCase{"GoResultRePlay", "AlPvp_Baduk_Game", true, PopupButtonType::RePlay, "AlPvp_Baduk_Game"},
        ButtonCase{"GoResultGoHome", "AlPvp_Baduk_Game", true, PopupButtonType::GoHome, "AlPvP_Robby"},
        ButtonCase{"GoMenuRePlay", "AlPvp_Baduk_Game", false, PopupButtonType::RePlay, "AlPvp_Baduk_Game"},
        ButtonCase{"GoMenuGoHome", "AlPvp_Baduk_Game", false, PopupButtonType::GoHome, "AlPvP_Robby"},
        ButtonCase{"GoMenuFinishGame", "AlPvp_Baduk_Game", false, PopupButtonType::FinishGame, ""},
        ButtonCase{"JanggiMenuRePlay", "AlPvp_Janggi_Game", false, PopupButtonType::RePlay,
                   "AlPvp_Janggi_Game"},
        ButtonCase{"JanggiMenuGoHome", "AlPvp_Janggi_Game", false, PopupButtonType::GoHome, "AlPvP_Robby"},
        ButtonCase{"JanggiMenuFinishGame", "AlPvp_Janggi_Game", false, PopupButtonType::FinishGame, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// No placements are stored: this board takes its sixteen stones a side from the scene. All of side
// 2's are pushed off, and a slow flick towards -z, deeper into side 1's own half, ends the turn.
TEST_F(DuelTest, JanggiResultRePlayReloadsTheJanggiBoard) {
    OpenDuel("AlPvp_Janggi_Game", Mode::ePvsCom);
    ASSERT_TRUE(RunUntilTurn(1, 8));
    for (Al* a : Stones(Side(1))) PushOff(*a);
    Play({FlickEvent(*Stones(Side(0)).at(0), {0, 0, -1}, 1.2f, 2.2)});
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 20));
    EXPECT_EQ(PopupContent(), "플레이어1 승리!");
    const eng::Handle<Pvp::PvpGameManager> first(Manager());
    PressPopupButton(PopupButtonType::RePlay);
    ASSERT_TRUE(SettleOn("AlPvp_Janggi_Game"));
    EXPECT_NE(Manager(), nullptr);
    EXPECT_FALSE(first.Get()) << "the old board should be gone";
    // RePlay has to return to the board it was pressed on, not to the Go board.
    EXPECT_FALSE(IsLoaded("AlPvp_Baduk_Game"));
    EXPECT_EQ(Stones(Side(0)).size(), 16u);
}

}  // namespace
}  // namespace duel
