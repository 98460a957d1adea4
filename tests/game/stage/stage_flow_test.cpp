// The stage flow on the real engine, headless, in the real stage scene: shots go through the flick
// controller, the countdown and the shot loop run side by side, and the result is stored.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "game/camera/target_follow.h"
#include "game/duel/duel_fixture.h"
#include "game/modes/duel/flick_aim.h"
#include "game/modes/stage/stage_hint.h"
#include "game/modes/stage/stage_manager.h"
#include "game/shell/shell_debug_keys.h"
#include "game/ui/popup.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using Stage::StageManager;

class StageFlow : public duel::DuelTest {
  protected:
    void SetUp() override {
        DuelTest::SetUp();
        // The shipped resources with test levels in place of the shipped ones.
        const fs::path shipped = STONEFLICK_SOURCE_DIR "/resources";
        fs::create_directories(res.path / "Stage");
        for (const auto& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "Stage") fs::create_symlink(e.path(), res.path / e.path().filename());
        engine->SetResourceDir(res.path.string());
    }
    void TearDown() override {
        Container::Shell::ResetDevelopmentKeys();
        DuelTest::TearDown();
    }
    void Level(int n, const std::string& json) {
        std::ofstream(res.path / "Stage" / ("stage" + std::to_string(n) + ".json")) << json;
    }
    /// The level file of a single shot straight up the board at a target near the far edge.
    static std::string OneTarget(int chance) {
        return R"({"Chance": )" + std::to_string(chance) +
               R"(, "players": [{"position": {"x": 0, "y": 0.1, "z": -2}}], "enemys": [{"position": {"x": 0, "y": 0.1, "z": 4.4}}]})";
    }
    StageManager* M() const { return StageManager::Instance(); }
    Stage::StagePlayer* Shots() const { return M() ? M()->obj_StagePlayer.Get() : nullptr; }
    AlController* Controller() const {
        Player* p = Shots() ? Shots()->obj_Player.Get() : nullptr;
        return p ? p->mController.Get() : nullptr;
    }
    /// Opens the stage scene at `level` and runs until its start popup is up.
    void OpenLevel(int level) {
        engine->settings().SetInt(StageManager::STAGE_NUMBER, level);
        if (PopupOpen()) PopupManager::Instance->HidePopup();
        const eng::HandleId before = M() ? M()->id() : eng::HandleId{};
        Open("AlStage");
        ASSERT_TRUE(RunUntil(
            [&] {
                return M() && !(M()->id() == before) && M()->phase() != Stage::StagePhase::Loading &&
                       M()->phase() != Stage::StagePhase::Intro;
            },
            10));
    }
    void Start() {
        ASSERT_EQ(M()->phase(), Stage::StagePhase::Ready);
        Press(PopupButtonType::Start);
    }
    /// A press of the open popup's button of `type`: the listener hears it and the popup closes.
    static void Press(PopupButtonType type) { PopupManager::Instance->OnClosePopup(type); }
    /// Runs until the player's turn is open, then flicks stone 0 with `shot`.
    void Shoot(const eng::Vec3& shot) {
        ASSERT_TRUE(RunUntil([&] { return Controller() && Controller()->IsControlPossible(); }, 10));
        Al* al = Stones(Shots()->obj_Player.Get()).at(0);
        ASSERT_TRUE(Controller()->Flick(*al, shot));
    }
    static std::string PopupText(bool title) {
        auto* panel = PopupManager::Instance ? PopupManager::Instance->popup.Get() : nullptr;
        eng::Text* t = panel ? (title ? panel->txt_title.Get() : panel->txt_content.Get()) : nullptr;
        return t ? t->text : std::string();
    }
    static bool PopupOpen() { return PopupManager::Instance && PopupManager::Instance->IsShowed(); }
    std::string Display(const eng::Handle<eng::Text>& h) const {
        return h.Get() ? h.Get()->text : std::string();
    }
    Stage::UIStageTopDisplay* Hud() const { return M()->obj_uiDisplay.Get(); }
    int Stored(const char* key) const { return engine->settings().GetInt(key, -1); }

    sftest::TempDir res;
};

}  // namespace

TEST_F(StageFlow, AClearMovesTheStageNumberOnAndStopsTheCountdown) {
    Level(4, OneTarget(3));
    OpenLevel(4);
    EXPECT_EQ(PopupText(true), "Stage 4");
    EXPECT_EQ(PopupText(false), "3번의 찬스 안에 백돌을 떨어뜨리세요");
    Start();
    Shoot({0, -0.02f, 10});
    ASSERT_TRUE(RunUntil([&] { return M()->result().has_value(); }, 20));
    EXPECT_TRUE(*M()->result());
    EXPECT_EQ(Stored(StageManager::STAGE_NUMBER), 5);
    EXPECT_EQ(PopupText(true), "Stage Clear");
    EXPECT_EQ(PopupText(false), "미션 성공");
    EXPECT_FALSE(Hud()->IsTimmerRunning());
    const std::string left = Display(Hud()->txt_Time);
    Seconds(3);
    EXPECT_EQ(Display(Hud()->txt_Time), left) << "the countdown stopped with the result";

    // Next plays the next level in a fresh stage scene; past the last file, every stage is cleared.
    Press(PopupButtonType::Next);
    ASSERT_TRUE(SettleOn("AlStage"));
    ASSERT_TRUE(RunUntil([&] { return M() && M()->phase() == Stage::StagePhase::AllCleared; }, 8));
    EXPECT_EQ(M()->nCurrentStage, 5);
    EXPECT_EQ(PopupText(true), "스테이지 클리어");
    Press(PopupButtonType::GoHome);
    ASSERT_TRUE(SettleOn("AlPvP_Robby"));
}

TEST_F(StageFlow, ThreeChancesWithoutAFallFailAndKeepTheStageNumber) {
    Level(2, OneTarget(3));
    OpenLevel(2);
    EXPECT_EQ(Display(Hud()->txt_Heart), " x 무제한");
    EXPECT_EQ(Display(Hud()->txt_Chs), "3");
    Start();
    std::vector<std::string> banners;
    for (int i = 0; i < 3; ++i) {
        Shoot({0.3f, -0.01f, -0.3f});  // a nudge back
        banners.push_back(Shots()->uiSlideMenu.Get()->txt_Title.Get()->text);
        ASSERT_TRUE(RunUntil([&] { return Shots()->nCurrentStep == i + 2; }, 10));
        EXPECT_EQ(Display(Hud()->txt_Chs), std::to_string(2 - i));
    }
    EXPECT_EQ(banners, (std::vector<std::string>{"Chance 1", "Chance 2", "Chance 3"}));
    // 1 s after the third turn the chance is spent; 0.5 s later the result.
    EXPECT_FALSE(M()->result());
    Seconds(0.55f);
    ASSERT_TRUE(M()->result());
    EXPECT_FALSE(*M()->result());
    EXPECT_EQ(PopupText(true), "Game Over");
    EXPECT_EQ(PopupText(false), "미션 실패");
    EXPECT_EQ(Stored(StageManager::STAGE_NUMBER), 2);
    EXPECT_EQ(Stored(StageManager::HEART_NUMBER), 4);
    EXPECT_EQ(Display(Hud()->txt_Heart), " x 무제한");
    Press(PopupButtonType::RePlay);
    ASSERT_TRUE(SettleOn("AlStage"));
    ASSERT_TRUE(RunUntil([&] { return M() && M()->phase() == Stage::StagePhase::Ready; }, 8));
    EXPECT_EQ(M()->nCurrentStage, 2) << "RePlay plays the same level";
}

TEST_F(StageFlow, LevelsWithoutTargetsOrChancesEndAtOnce) {
    Level(1, R"({"players": [{"position": {"x": 0, "y": 0.1, "z": -2}}]})");
    Level(
        2,
        R"({"Chance": 0, "players": [{"position": {"x": 0, "y": 0.1, "z": -2}}], "enemys": [{"position": {"x": 0, "y": 0.1, "z": 2}}]})");
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        OpenLevel(level);
        Start();
        Seconds(0.45f);
        EXPECT_FALSE(M()->result());
        Seconds(0.1f);
        ASSERT_TRUE(M()->result());
        EXPECT_EQ(*M()->result(), level == 1);
        EXPECT_EQ(Shots()->nCurrentStep, 1) << "no shot was played";
    }
}

TEST_F(StageFlow, TheCountdownStandsStillBehindAPausedPopupAndFailsTheLevelAtZero) {
    Level(1, OneTarget(3));
    OpenLevel(1);
    Hud()->time = 6;
    Hud()->Initialize(*M()->stageData, M()->nLife);
    Start();
    EXPECT_EQ(Display(Hud()->txt_Time), "6초");
    Seconds(2.9f);
    EXPECT_EQ(Display(Hud()->txt_Time), "6초");
    Seconds(0.2f);
    EXPECT_EQ(Display(Hud()->txt_Time), "5초");
    PopupManager::Instance->ShowPopup(Container::Popup::PopupInfo::Builder()
                                          .SetTitle("pause")
                                          .SetButtons({PopupButtonType::Close})
                                          .SetPauseScene(true)
                                          .Build());
    Seconds(4);
    EXPECT_EQ(Display(Hud()->txt_Time), "5초") << "no game time passes behind a paused popup";
    PopupManager::Instance->HidePopup();
    ASSERT_TRUE(RunUntil([&] { return M()->result().has_value(); }, 8));
    EXPECT_FALSE(*M()->result());
    EXPECT_EQ(Display(Hud()->txt_Time), "0초");
}

// A replay shows the countdown from the steps it played; it must read as the level's own countdown did.
TEST_F(StageFlow, TheReplaysCountdownReadsAsTheLevelsDid) {
    Level(1, OneTarget(3));
    OpenLevel(1);
    Start();
    const double startedAt = engine->clock().time;
    int compared = 0;
    while (engine->clock().time - startedAt < 8.5) {
        engine->RunFrame(1.0f / 30.0f);
        if (M()->result()) break;
        const double elapsed = engine->clock().time - startedAt;
        // Away from a second's edge, where a frame's rounding decides which side it falls on.
        if (std::abs(elapsed - std::round(elapsed)) < 0.1) continue;
        EXPECT_EQ(Hud()->time, Stage::UIStageTopDisplay::SecondsLeftAt(elapsed)) << "at " << elapsed << " s";
        ++compared;
    }
    EXPECT_GT(compared, 150);
    EXPECT_LT(Hud()->time, Stage::UIStageTopDisplay::kStartTime) << "the countdown ran";
}

TEST_F(StageFlow, ASecondResultIsIgnored) {
    Level(3, OneTarget(3));
    OpenLevel(3);
    Start();
    // The countdown ends in the frame the last target falls: the first result wins, once.
    M()->GameOver(false);
    M()->GameOver(true);
    EXPECT_FALSE(*M()->result());
    EXPECT_EQ(PopupText(true), "Game Over");
    EXPECT_EQ(Stored(StageManager::STAGE_NUMBER), 3) << "no progress from the ignored clear";
    EXPECT_TRUE(eng::Log::Contains("a second result (cleared)"));
    EXPECT_FALSE(Shots()->IsPlaying()) << "the shot loop ended with the result";
}

TEST_F(StageFlow, ADamagedLevelSaysSoAndLeadsToTheLobby) {
    Level(6, R"({"players": [{"position": {"x": "near"}}]})");
    OpenLevel(6);
    EXPECT_EQ(M()->phase(), Stage::StagePhase::Broken);
    EXPECT_EQ(PopupText(true), "스테이지 오류");
    EXPECT_EQ(PopupText(false), "스테이지 6 파일이 손상되어 열 수 없습니다.");
    EXPECT_TRUE(eng::Log::Contains("players[0].position.x"));
    Press(PopupButtonType::GoHome);
    ASSERT_TRUE(SettleOn("AlPvP_Robby"));
}

TEST_F(StageFlow, SpaceWipesTheStoreOnlyWithDevelopmentKeys) {
    Level(1, OneTarget(1));
    OpenLevel(1);
    engine->settings().SetInt("ComLevel", 5);
    Container::Shell::SetDevelopmentKeys(false);
    PressKey(eng::Key::Space);
    EXPECT_EQ(Stored("ComLevel"), 5);
    EXPECT_EQ(Stored(StageManager::STAGE_NUMBER), 1);
    Container::Shell::SetDevelopmentKeys(true);
    PressKey(eng::Key::Space);
    EXPECT_EQ(Stored("ComLevel"), -1);
    EXPECT_FALSE(engine->settings().HasKey(StageManager::STAGE_NUMBER));
}

TEST_F(StageFlow, TheCameraPivotFollowsTheShotStoneAndGoesBackAfterItFalls) {
    Level(
        1,
        R"({"Chance": 2, "players": [{"position": {"x": 0, "y": 0.1, "z": 3}}], "enemys": [{"position": {"x": -3, "y": 0.1, "z": -3}}]})");
    OpenLevel(1);
    Start();
    Common::MultiTouchCamera* cam = M()->mCamera.Get();
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->gameObject()->GetComponent<Stage::TargetFollow>(), nullptr);
    Shoot({0, -0.02f, 16});  // off the far edge
    Al* stone = Stones(Shots()->obj_Player.Get()).at(0);
    Seconds(0.25f);
    const eng::Vec3 followed = cam->targetPosition;
    EXPECT_GT(followed.z, 3.5f) << "the pivot's goal follows the stone up the board";
    ASSERT_TRUE(RunUntil([&] { return stone->IsDie(); }, 5));
    Seconds(1.4f);
    EXPECT_NE(cam->targetPosition, eng::Vec3(0, 0, 0));
    Seconds(0.2f);
    EXPECT_EQ(cam->targetPosition, eng::Vec3(0, 0, 0))
        << "1.5 s after the fall the pivot goes back to the centre";
}

// The back key opens the menu during a level and closes it again, and the level goes on where it was; the
// start popup keeps the back key (it is left by its own button).
TEST_F(StageFlow, TheBackKeyOpensAndClosesTheMenuAndTheLevelGoesOn) {
    Level(1, OneTarget(3));
    OpenLevel(1);
    const std::string start = PopupText(true);
    PressKey(eng::Key::Escape);
    EXPECT_EQ(PopupText(true), start);
    EXPECT_EQ(M()->phase(), Stage::StagePhase::Ready);
    Start();
    ASSERT_TRUE(RunUntil([&] { return Controller() && Controller()->IsControlPossible(); }, 10));

    PressKey(eng::Key::Escape);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupText(true), "메뉴");
    EXPECT_TRUE(Object("btn_Close")->activeInHierarchy());
    PressKey(eng::Key::Escape);
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(M()->phase(), Stage::StagePhase::Playing);
    EXPECT_TRUE(Controller()->IsControlPossible());

    // The menu button opens it as well; its close button closes it, and Home still leads home.
    PressKey(eng::Key::Escape);
    TapUi("btn_Close");
    EXPECT_FALSE(PopupOpen());
    PressKey(eng::Key::Escape);
    Press(PopupButtonType::GoHome);
    ASSERT_TRUE(SettleOn("AlPvP_Robby"));
}

// The hint, pressed during the turn: the search finds a clearing shot and the flick arrow shows it
// from the player's stone towards the target for two seconds; the button then stays off for the
// level, the shown shot clears it, and the result says a hint was used.
TEST_F(StageFlow, TheHintShowsAClearingShotForTwoSecondsOnceALevelAndTheResultSaysSo) {
    Level(4, OneTarget(3));
    OpenLevel(4);
    Stage::StageHint* hint = M()->obj_Hint.Get();
    ASSERT_NE(hint, nullptr);
    auto* aim = Find<Pvp::FlickAim>();
    ASSERT_NE(aim, nullptr);
    EXPECT_FALSE(hint->CanHint()) << "before the level starts";
    TapUi("btn_Hint");
    EXPECT_FALSE(hint->searching());
    Start();
    ASSERT_TRUE(RunUntil([&] { return Controller() && Controller()->IsControlPossible(); }, 10));
    Frames(2);
    EXPECT_TRUE(hint->CanHint());
    EXPECT_TRUE(hint->button->interactable);

    TapUi("btn_Hint");
    ASSERT_TRUE(RunUntil([&] { return aim->shotShown(); }, 2)) << "the search ends within a few frames";
    ASSERT_TRUE(hint->shot());
    EXPECT_TRUE(hint->used());
    Al* stone = Stones(Shots()->obj_Player.Get()).at(0);
    Al* target = Stones(Shots()->obj_Enemy.Get()).at(0);
    EXPECT_EQ(hint->shot()->stone, 0);
    eng::Vec3 toTarget = target->transform().position() - stone->transform().position();
    toTarget.y = 0;
    EXPECT_LT(eng::Vector3::Angle(aim->arrowDirection(), toTarget), 12.0f);
    EXPECT_TRUE(aim->arrowShown());
    EXPECT_TRUE(aim->ringShown());
    EXPECT_FALSE(hint->button->interactable) << "one hint a level";
    const double shownAt = engine->clock().time;
    ASSERT_TRUE(RunUntil([&] { return !aim->shotShown(); }, 3));
    EXPECT_NEAR(engine->clock().time - shownAt, Stage::StageHint::kShowSeconds, 0.1);
    EXPECT_FALSE(aim->arrowShown());
    TapUi("btn_Hint");
    EXPECT_FALSE(hint->searching());
    EXPECT_FALSE(aim->shotShown());

    ASSERT_TRUE(Controller()->Flick(*stone, hint->shot()->Vector()));
    ASSERT_TRUE(RunUntil([&] { return M()->result().has_value(); }, 20));
    EXPECT_TRUE(*M()->result()) << "the hinted shot clears the level";
    EXPECT_EQ(PopupText(false), "미션 성공\n힌트를 사용했습니다");
}

// A stone picked while the search runs: the search stops, nothing shows, and the hint is still there.
TEST_F(StageFlow, APickDuringTheHintsSearchCancelsItAndKeepsTheHint) {
    Level(4, OneTarget(3));
    OpenLevel(4);
    Stage::StageHint* hint = M()->obj_Hint.Get();
    Start();
    ASSERT_TRUE(RunUntil([&] { return Controller() && Controller()->IsControlPossible(); }, 10));
    Frames(2);
    Al* stone = Stones(Shots()->obj_Player.Get()).at(0);
    const eng::Vec3 c = stone->transform().position();
    const eng::Vec2 onStone = Pixel({c.x, c.y + 0.1f, c.z});
    eng::GameObject* button = Object("btn_Hint");
    ASSERT_NE(button, nullptr);
    // The tap's lift and the press on the stone in the frames right after: the search has just begun.
    Play({sftest::TapEvent(0, Centre(*button)),
          sftest::TouchEvent(kDt * 2.5, 0, eng::TouchPhase::Began, onStone)},
         0);
    EXPECT_TRUE(Controller()->IsPicking());
    EXPECT_FALSE(hint->searching());
    EXPECT_FALSE(hint->used());
    EXPECT_FALSE(Find<Pvp::FlickAim>()->shotShown());
    // Let go where it was pressed: too short a drag, no shot; the hint can be had again.
    Play({sftest::TouchEvent(0, 0, eng::TouchPhase::Ended, onStone)});
    ASSERT_TRUE(RunUntil([&] { return hint->CanHint(); }, 2));
    TapUi("btn_Hint");
    ASSERT_TRUE(RunUntil([&] { return hint->used(); }, 2));
}
