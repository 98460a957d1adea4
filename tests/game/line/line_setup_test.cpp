// Before and around the flicks: the player-count chooser and its stored count, the goal's place and the
// lane growing with it, the sideways placement, the stone touch that hides the move buttons, the menu,
// and the way in from the lobby's Line card.
#include <cstdio>
#include <set>

#include "engine/tween/tween.h"
#include "game/core/enum_manager.h"
#include "game/modes/duel/flick_aim.h"
#include "line_fixture.h"

namespace line {
namespace {

class LineSetupTest : public LineTest {
  protected:
    eng::GameObject* Lane() const { return Manager()->transPlayGround.Get(); }
    eng::GameObject* Goal() const { return Manager()->trans_goal.Get(); }
    std::string CountShown() const { return Chooser()->txt_number->text; }
    int MarkersShown() const {
        int n = 0;
        for (const auto& m : Chooser()->list_marker) n += m->activeSelf();
        return n;
    }
};

TEST_F(LineSetupTest, TheChooserOffersTwoToSixAndRemembersTheLastCount) {
    OpenLine();
    // A first run offers 2, and stores nothing until the count changes.
    EXPECT_EQ(Chooser()->nMinNumber, 2);
    EXPECT_EQ(Chooser()->nMaxNumber, 6);
    EXPECT_EQ(CountShown(), "2");
    EXPECT_EQ(MarkersShown(), 2);
    EXPECT_FALSE(eng::Prefs::HasKey("LinePlayerNumber"));
    EXPECT_FALSE(Chooser()->btn_left->interactable);

    struct Step {
        const char* button;
        int shown;
        bool stored;  // the press changed the count and stored it
    } steps[] = {{"btn_Minus", 2, false}, {"btn_Plus", 3, true}, {"btn_Plus", 4, true},
                 {"btn_Plus", 5, true},   {"btn_Plus", 6, true}, {"btn_Plus", 6, false},
                 {"btn_Minus", 5, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " -> " + std::to_string(s.shown));
        eng::Prefs::DeleteKey("LinePlayerNumber");
        TapUi(s.button);
        EXPECT_EQ(Chooser()->nNumber, s.shown);
        EXPECT_EQ(CountShown(), std::to_string(s.shown));
        EXPECT_EQ(MarkersShown(), s.shown);
        EXPECT_EQ(eng::Prefs::HasKey("LinePlayerNumber"), s.stored);
        if (s.stored) {
            EXPECT_EQ(eng::Prefs::GetInt("LinePlayerNumber"), s.shown);
        }
    }
    EXPECT_TRUE(Chooser()->btn_left->interactable);

    // The next visit (a new engine on the same store) offers the stored count, and plays with it.
    TapUi("btn_Plus");
    ASSERT_EQ(eng::Prefs::GetInt("LinePlayerNumber"), 6);
    StartEngine();
    OpenLine();
    EXPECT_EQ(CountShown(), "6");
    EXPECT_FALSE(Chooser()->btn_right->interactable);
    TapUi("btn_Start");
    EXPECT_FALSE(Chooser()->gameObject()->activeSelf());
    ASSERT_EQ(Manager()->list_player.size(), 6u);
    for (int k = 1; k <= 6; ++k) {
        const Player* p = PlayerAt(k - 1);
        EXPECT_EQ(p->gameObject()->name, "Player" + std::to_string(k));
        EXPECT_EQ(p->GetPlayerInfo()->Name(), "Player" + std::to_string(k));
        EXPECT_EQ(p->GetPlayerInfo()->Order(), k);
        ASSERT_EQ(p->GetPlayerInfo()->ListOfMyAl().size(), 1u);
        // Each player's stone waits asleep under its player, in its player's colour.
        const Al* al = p->GetPlayerInfo()->ListOfMyAl().front().Get();
        EXPECT_TRUE(al->transform().IsChildOf(p->transform()));
        EXPECT_FALSE(al->gameObject()->activeSelf());
        EXPECT_EQ(al->GetColor(), Line::Look::PlayerColor(k));
    }
}

// A damaged or hand-edited store must not offer a count the match cannot play: it is pulled into the
// limits with a warning, and the store itself is left as it is until the player changes the count.
TEST_F(LineSetupTest, AStoredCountOutsideTheLimitsIsPulledIntoThem) {
    struct Case {
        int stored;
        int offered;
    } cases[] = {{0, 2}, {1, 2}, {-5, 2}, {7, 6}, {99, 6}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StartEngine();
        eng::Prefs::SetInt("LinePlayerNumber", c.stored);
        eng::Log::ClearLines();
        OpenLine();
        EXPECT_EQ(Chooser()->nNumber, c.offered);
        EXPECT_EQ(CountShown(), std::to_string(c.offered));
        const bool pulled = c.stored != c.offered;
        EXPECT_EQ(eng::Log::Contains("UILineSelectMenu: stored LinePlayerNumber " + std::to_string(c.stored) +
                                     " is outside 2..6; using " + std::to_string(c.offered)),
                  pulled);
        EXPECT_EQ(eng::Prefs::GetInt("LinePlayerNumber"), c.stored);
        TapUi("btn_Start");
        EXPECT_EQ(Manager()->list_player.size(), static_cast<size_t>(c.offered));
    }
}

// Over 100 seeds the goal ends within [15, 40]; the lane is twice as long, its texture repeats once every
// 10 units, and the start popup shows the goal's world z with exactly two decimals.
TEST_F(LineSetupTest, TheGoalLandsWithinItsRangeOverAHundredSeeds) {
    OpenLine();
    TapUi("btn_Start");
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 6));
    std::set<int> metres;
    float lo = 1e9f, hi = -1e9f;
    for (uint64_t s = 1; s <= 100; ++s) {
        SCOPED_TRACE(s);
        Popups()->HidePopup();
        Goal()->transform().localPosition.z = Line::Look::kGoalStartZ;
        engine->random().Seed(s);
        Manager()->SetGoalDistance();
        ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 5));
        const float z = Goal()->transform().localPosition.z;
        EXPECT_GE(z, 15.0f);
        EXPECT_LE(z, 40.0f);
        lo = std::min(lo, z);
        hi = std::max(hi, z);
        metres.insert(static_cast<int>(z));
        EXPECT_FLOAT_EQ(Manager()->goalDistance, Goal()->transform().position().z);
        EXPECT_FLOAT_EQ(Lane()->transform().localScale.z, 2 * z);
        EXPECT_FLOAT_EQ(Lane()->transform().localScale.x, 10);
        EXPECT_FLOAT_EQ(Manager()->laneTextureScale().y, 2 * z * 0.1f);
        char two[32];
        std::snprintf(two, sizeof two, "%.2f", static_cast<double>(Manager()->goalDistance));
        EXPECT_NE(PopupContent().find(std::string("<color=green>") + two + "m</color>"), std::string::npos)
            << PopupContent();
    }
    // The draws spread over the range rather than sticking to a few places.
    EXPECT_LT(lo, 17.0f);
    EXPECT_GT(hi, 38.0f);
    EXPECT_GE(metres.size(), 20u);
}

// The lane keeps its length while twice the goal's local z stays at or below 10, and grows with it after.
TEST_F(LineSetupTest, AGoalAtOrBelowFiveLeavesTheLaneUnscaled) {
    OpenLine();
    Goal()->transform().localPosition.z = 2;
    TapUi("btn_Start");
    ASSERT_EQ(Phase(), LinePhase::GoalMoving);
    // The camera looks past the goal from its start pose while the goal slides.
    const eng::Vec3 cameraAt = Manager()->cam_Line->transform().position();
    bool sawShort = false, sawLong = false;
    while (Phase() == LinePhase::GoalMoving) {
        Frames(1);
        const float z = Goal()->transform().localPosition.z;
        const float length = Lane()->transform().localScale.z;
        if (z <= 5) {
            sawShort = true;
            EXPECT_FLOAT_EQ(length, 10) << "goal at " << z;
            EXPECT_FLOAT_EQ(Manager()->laneTextureScale().y, 1) << "goal at " << z;
        } else {
            sawLong = true;
            EXPECT_FLOAT_EQ(length, 2 * z);
        }
        EXPECT_EQ(Manager()->cam_Line->transform().position(), cameraAt);
        ASSERT_LT(Now(), 20);
    }
    EXPECT_TRUE(sawShort);
    EXPECT_TRUE(sawLong);
}

// Ten presses of the right button from the centre move the stone nine times, to +4.5, where it still lies
// wholly on the lane, so a straight flick from there keeps it on; the same to the left. Once the stone has
// been touched the buttons are gone, and the moves do nothing while it is in flight.
TEST_F(LineSetupTest, TheMoveButtonsShiftTheStoneWithinTheLane) {
    OpenLine();
    ChooseAndStart(2);
    PressStartAndAim();
    Al* al = Manager()->CurrentAl();
    const float x0 = al->transform().position().x;
    for (int i = 1; i <= 10; ++i) {
        TapUi("btn_MoveRight");
        EXPECT_FLOAT_EQ(Manager()->nCurrentMoveValue, 0.5f * std::min(i, 9));
    }
    EXPECT_NEAR(al->transform().position().x, x0 + 4.5f, 0.01f);
    const float edge = Line::Look::kLaneWidth * 0.5f;
    EXPECT_LT(al->transform().position().x + Line::Look::kStoneRadius, edge)
        << "the stone hangs over the edge";
    for (int i = 1; i <= 20; ++i) TapUi("btn_MoveLeft");
    EXPECT_FLOAT_EQ(Manager()->nCurrentMoveValue, -4.5f);
    EXPECT_NEAR(al->transform().position().x, x0 - 4.5f, 0.01f);
    Seconds(0.5f);

    // Touching the stone hides the buttons.
    Play({sftest::TouchEvent(0, 0, eng::TouchPhase::Began, Pixel(al->transform().position()))}, 1);
    EXPECT_FALSE(Manager()->gbj_movePanel->activeSelf());
    EXPECT_EQ(Phase(), LinePhase::Flicking);
    Play({sftest::TouchEvent(0, 0, eng::TouchPhase::Ended, Pixel(al->transform().position()))}, 1);

    // A straight flick along the left edge: the stone stays on the lane.
    Play({FlickEvent(3, 0.8)});
    Manager()->MoveRightAl();  // in flight: the buttons' calls do nothing
    EXPECT_FLOAT_EQ(Manager()->nCurrentMoveValue, -4.5f);
    ASSERT_TRUE(RunUntil([&] { return Ranking()->GetRanking() != nullptr; }, 20));
    EXPECT_TRUE(PlayerAt(0)->IsAlStillAlive());
    EXPECT_GT(al->transform().position().z, 5);
}

// While a stone is held the flick's feedback lies on the lane: the glow under the stone and the arrow of
// the shot the release would give; it goes with the release.
TEST_F(LineSetupTest, TheHeldStoneShowsTheAimOnTheLane) {
    OpenLine();
    ChooseAndStart(2);
    PressStartAndAim();
    const Pvp::FlickAim* aim = Find<Pvp::FlickAim>();
    ASSERT_NE(aim, nullptr);
    EXPECT_FALSE(aim->ringShown());
    eng::ScriptEvent drag = FlickEvent(4, 1.0);
    drag.t = Now() + kDt * 0.5;
    eng::InputSystem::Find()->SetScript({drag});
    Seconds(0.7f);
    EXPECT_TRUE(aim->ringShown());
    EXPECT_TRUE(aim->arrowShown());
    EXPECT_GT(aim->arrowDirection().z, 0.99f) << "the arrow points up the lane";
    const eng::GameObject* ring = Object("AimRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_NEAR(ring->transform().position().y, Line::Look::kLaneTop, 0.01f);
    RunUntil([] { return eng::InputSystem::Find()->scriptFinished(); }, 5);
    Frames(2);
    EXPECT_FALSE(aim->ringShown());
    EXPECT_FALSE(aim->arrowShown());
}

// A press elsewhere (the lane, a button) keeps the move buttons.
TEST_F(LineSetupTest, OnlyATouchOfTheOwnStoneHidesTheMoveButtons) {
    OpenLine();
    ChooseAndStart(2);
    PressStartAndAim();
    Tap(Pixel({2.5f, 0, 6}));
    EXPECT_TRUE(Manager()->gbj_movePanel->activeSelf());
    TapUi("btn_MoveRight");
    EXPECT_TRUE(Manager()->gbj_movePanel->activeSelf());
    EXPECT_EQ(Phase(), LinePhase::Aiming);
}

// Stones that barely left the start line lie where the next one wakes: it waits beside them instead of
// waking inside one (which would throw both apart), and the buttons do not push it into them.
TEST_F(LineSetupTest, ANewStoneNeverWakesInsideOrIsPushedIntoAnother) {
    OpenLine();
    ChooseAndStart(3);
    PressStartAndAim();
    FlickAndSettle(1.0f, 2.5);  // the weakest flick: the stone moves a few centimetres
    ASSERT_TRUE(RunUntilNextAim());
    const Al* first = StoneOf(PlayerAt(0));
    const Al* second = Manager()->CurrentAl();
    const eng::Vec3 a = first->transform().position(), b = second->transform().position();
    EXPECT_LT(a.z, 0.5f);
    EXPECT_GE(std::hypot(a.x - b.x, a.z - b.z), 2 * Line::Look::kStoneRadius);
    EXPECT_NE(Manager()->nCurrentMoveValue, 0);
    EXPECT_TRUE(eng::Log::Contains("LineManager: the start place is taken"));
    // Back towards the first stone: refused, and the first stone does not move.
    const float before = Manager()->nCurrentMoveValue;
    if (before > 0)
        TapUi("btn_MoveLeft");
    else
        TapUi("btn_MoveRight");
    EXPECT_FLOAT_EQ(Manager()->nCurrentMoveValue, before);
    EXPECT_TRUE(eng::Log::Contains("LineManager: Player1's stone is in the way"));
    Seconds(0.5f);
    EXPECT_EQ(first->transform().position(), a);
}

// The camera looks past the goal while it slides, trails the stone from the start of its turn (through its
// flight, at the offset it had when the stone was shot) and jumps back to its start pose after the turn.
TEST_F(LineSetupTest, TheCameraTrailsTheFlickedStoneAndJumpsBack) {
    OpenLine();
    FollowCamera* cam = Manager()->cam_Line.Get();
    const eng::Vec3 start = cam->_initPos;
    TapUi("btn_Start");
    EXPECT_STREQ(cam->ModeName(), "looking");
    EXPECT_EQ(cam->_target.Get(), Goal());
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 6));
    Seconds(0.6f);
    PressStartAndAim();
    Al* al = Manager()->CurrentAl();
    // The camera keeps its place relative to the stone, which only settles onto the lane.
    EXPECT_LT(eng::Vector3::Distance(cam->transform().position(), start), 0.01f);
    EXPECT_STREQ(cam->ModeName(), "trailing");
    EXPECT_EQ(cam->_target.Get(), al->gameObject());
    const eng::Vec3 offset = cam->_offset;
    EXPECT_LT(eng::Vector3::Distance(offset, start - al->transform().position()), 0.01f);

    Play({FlickEvent(5, 0.7)}, 1);
    ASSERT_EQ(cam->_target.Get(), al->gameObject());
    // In flight the camera keeps close behind: within a few units of its place behind the stone.
    float furthest = 0;
    int frames = 0;
    while (Phase() == LinePhase::Flicking && frames++ < 600) {
        Frames(1);
        const eng::Vec3 wanted = al->transform().position() + offset;
        EXPECT_LT(eng::Vector3::Distance(cam->transform().position(), wanted), 3.0f) << "frame " << frames;
        furthest = std::max(furthest, cam->transform().position().z);
    }
    EXPECT_GT(furthest, start.z + 10) << "the camera went down the lane with the stone";
    // Settled, scored: back at the start pose at once.
    ASSERT_TRUE(RunUntil([&] { return Ranking()->GetRanking() != nullptr; }, 5));
    EXPECT_EQ(cam->transform().position(), start);
    EXPECT_LT(1 - std::abs(glm::dot(cam->transform().rotation(), cam->_initRot)), 1e-6f);
    EXPECT_STREQ(cam->ModeName(), "idle");
}

// The back key opens the menu at any stage, and closes it again; its Close button closes it too. The
// goal's popup waits for the menu to go instead of being lost behind it.
TEST_F(LineSetupTest, TheMenuOpensAndClosesWithTheBackKeyAtAnyStage) {
    OpenLine();
    PressKey(eng::Key::Escape);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "메뉴");
    EXPECT_EQ(PopupContent(), "메뉴를 선택해주세요");
    EXPECT_EQ(PopupButtons(), (std::vector<PopupButtonType>{PopupButtonType::GoHome, PopupButtonType::RePlay,
                                                            PopupButtonType::FinishGame}));
    EXPECT_TRUE(Object("btn_Close")->activeInHierarchy());
    PressKey(eng::Key::Escape);
    EXPECT_FALSE(PopupOpen());

    // Open while the goal slides: the start popup follows once the menu is closed.
    TapUi("btn_Start");
    PressKey(eng::Key::Escape);
    ASSERT_TRUE(PopupOpen());
    Seconds(5);
    EXPECT_EQ(PopupTitle(), "메뉴");
    EXPECT_EQ(Phase(), LinePhase::StartPopup);
    TapUi("btn_Close");
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 1));
    EXPECT_EQ(PopupTitle(), "목표 거리");
    // With the start popup up, the back key neither closes it nor opens the menu over it.
    EXPECT_FALSE(Object("btn_Close")->activeInHierarchy());
    PressKey(eng::Key::Escape);
    EXPECT_EQ(PopupTitle(), "목표 거리");
    Seconds(0.6f);
    PressStartAndAim();

    // During a turn the menu button opens it as well; the match goes on behind it.
    TapUi("btn_Menu");
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "메뉴");
    EXPECT_EQ(Phase(), LinePhase::Aiming);
    PressKey(eng::Key::Escape);
    EXPECT_FALSE(PopupOpen());

    // Home goes to the lobby.
    PressKey(eng::Key::Escape);
    Seconds(0.2f);
    PressPopupButton(PopupButtonType::GoHome);
    ASSERT_TRUE(SettleOn("AlPvP_Robby"));
    EXPECT_FALSE(IsLoaded("AlLine"));
}

// The lobby's Line card ("2-6P") opens the Line scene through the scene loader.
TEST_F(LineSetupTest, TheLobbysLineCardOpensTheLineScene) {
    platform.language = "English";
    StartEngine();
    Open("AlPvP_Robby");
    // Two slow drags across the pager, a page each: the Go board, the Janggi board, then Line.
    for (int i = 0; i < 2; ++i) {
        Play({DragEvent(0, {560, 784}, {-18, 784}, 0.2)});
        Seconds(0.5f);
    }
    ASSERT_EQ(EnumManager::eMap, EnumManager::Map::eLine);
    TapUi("StartButton");
    EXPECT_EQ(Loader()->targetScene(), "AlLine");
    ASSERT_TRUE(SettleOn("AlLine"));
    EXPECT_FALSE(IsLoaded("AlPvP_Robby"));
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Phase(), LinePhase::Choosing);
    EXPECT_EQ(Chooser()->txt_number->text, "2");
    EXPECT_FALSE(eng::Log::Contains("no scene named 'AlLine'"));
}

}  // namespace
}  // namespace line
