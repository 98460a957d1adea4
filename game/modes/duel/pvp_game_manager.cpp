/*
 * Runs a duel from the creation of both sides to the result popup. Start makes the sides and their
 * stones and sends the camera in; when the camera arrives, StartGame launches the coroutine that
 * alternates the turns, or the replay one. The coroutine sets a side to Play, waits until that
 * side reports End, pauses, and tests for the end of the match. GameOver then records the result
 * and offers the popup. Callbacks that can outlive the manager hold a handle and do nothing once
 * it is gone.
 */
#include "game/modes/duel/pvp_game_manager.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/ui_image.h"
#include "game/core/al_controller.h"
#include "game/core/computer_ai.h"
#include "game/core/player_info.h"
#include "game/modes/duel/auto_match.h"
#include "game/modes/duel/duel_texts.h"
#include "game/services/localization_keys.h"
#include "game/services/localization_manager.h"
#include "game/shell/match_menu.h"
#include "game/shell/replay_viewer.h"
#include "game/ui/popup_info.h"
#include "game/ui/popup_manager.h"

namespace Pvp {

using Container::Popup::PopupAnimationType;
using Container::Popup::PopupInfo;
using Container::Popup::PopupManager;
using Container::SceneManageMent::SceneType;

namespace {
DuelResult& ResultRecord() {
    // Static, so the last result outlives the manager that wrote it and can still be read after
    // the scene has gone. Each finished duel overwrites it.
    static DuelResult r;
    return r;
}
}  // namespace

const DuelResult& LastDuelResult() { return ResultRecord(); }
void ResetLastDuelResult() { ResultRecord() = {}; }

// ---- PvpUIMyTurn ----

void PvpUIMyTurn::On() {
    if (auto* img = gameObject()->GetComponent<eng::UiImage>()) img->sprite = sp_enable;
}

void PvpUIMyTurn::Off() {
    if (auto* img = gameObject()->GetComponent<eng::UiImage>()) img->sprite = sp_basic;
}

// The state is read back from the sprite, with no flag of its own. An unset enabled sprite counts
// as off, or an image without a sprite would pass for on.
bool PvpUIMyTurn::IsOn() const {
    auto* img = gameObject()->GetComponent<eng::UiImage>();
    return img && !sp_enable.empty() && img->sprite == sp_enable;
}

// ---- PvpGameManager ----

std::string PvpGameManager::GetText(std::string_view key) {
    return Container::Localization::Translate(key, {});
}

void PvpGameManager::LoadScene(SceneType scene) { Container::Shell::OpenScene(scene, "PvpGameManager"); }

void PvpGameManager::Awake() { NoteSceneLoaded(); }

void PvpGameManager::Start() {
    CatchUpForPlayback();
    startedAt_ = eng::Engine::Current().clock().time;
    RegisterDump();
    // Copied once, so the turn texts, the view and the winner's text follow the mode this match
    // began with.
    pMode = EnumManager::playerMode;
    OnCreatePlayer(EnumManager::playerMode);
    OnCreateAl();
    BeginRecordingOrPlayback();
    // The sides have to exist by now: without a camera this starts the match at once, and a
    // missing side counts as beaten.
    MoveIntroCamera();
    // Whose turn comes first is in view while the camera flies in.
    ShowTurnBanner(0);
}

void PvpGameManager::OnDestroy() {
    // The popup listeners hold handles, so nothing dangles; the dump keeps the last result.
}

// Builds side 1 from the person's template and side 2 by the mode; an auto match overrides the
// mode and makes both sides computers. A missing template is logged and leaves that side's handle
// unset, which IsGameOver treats as a finished match. If side 1 fails, side 2 is not made either,
// and the result is a draw.
void PvpGameManager::OnCreatePlayer(PlayerMode mode) {
    auto makeSide = [this](const Player* tpl) -> Player* {
        if (!tpl) return nullptr;
        eng::GameObject* g = eng::Instantiate(*tpl->gameObject(), &transform());
        // The templates are kept inactive, so the copy has to be switched on.
        g->SetActive(true);
        return g->GetComponent<Player>();
    };
    const AutoMatchConfig& autoMatch = AutoMatch();

    Player* side1 = makeSide(autoMatch.on ? base_Computer.Get() : base_Player.Get());
    if (!side1) {
        eng::Log::Error(autoMatch.on ? "PvpGameManager: base_Computer is not set"
                                     : "PvpGameManager: base_Player is not set");
        return;
    }
    obj_Player1 = eng::Handle<Player>(side1);
    auto info1 = PlayerInfo::Builder().SetPlayerType(PlayerType::Player1).SetName("Player 1").Build();
    side1->gameObject()->name = info1->Name();

    Player* side2 = nullptr;
    std::shared_ptr<PlayerInfo> info2;
    if (mode == PlayerMode::ePvsCom || autoMatch.on) {
        side2 = makeSide(base_Computer.Get());
        info2 = PlayerInfo::Builder().SetPlayerType(PlayerType::Computer).SetName("Computer").Build();
    } else {
        side2 = makeSide(base_Player.Get());
        info2 = PlayerInfo::Builder().SetPlayerType(PlayerType::Player2).SetName("Player 2").Build();
    }
    if (autoMatch.on) {
        // Side 1 is a computer too; its brain aims at side 2's stones.
        side1->SetPlayerInfo(info1, info2);
    } else {
        side1->SetPlayerInfo(info1);
    }
    if (!side2) {
        eng::Log::Error("PvpGameManager: no template for side 2");
        return;
    }
    obj_Player2 = eng::Handle<Player>(side2);
    // Side 2 is given its opponent's info in every mode; side 1 gets it only in an auto match,
    // when it is a computer too.
    side2->SetPlayerInfo(info2, info1);
    side2->gameObject()->name = info2->Name();
    if (autoMatch.on) {
        // Each side plays at its own level instead of the lobby's one.
        const int levels[2] = {autoMatch.level1, autoMatch.level2};
        Player* sides[2] = {side1, side2};
        for (int i = 0; i < 2; ++i)
            if (auto* ai = sides[i]->gameObject()->GetComponent<ComputerAI>()) {
                // The master level is a flag, not a number on the scale: when it is chosen, Level
                // keeps its former value.
                ai->Master = levels[i] == kMasterLevel;
                if (!ai->Master) ai->Level = levels[i];
            }
    }
}

// The match begins in the callback at the end of the flight, so no side can play while the camera
// is still coming in.
void PvpGameManager::MoveIntroCamera() {
    Common::MultiTouchCamera* cam = cameraNavigator.Get();
    eng::GameObject* target = cam_Target.Get();
    if (!cam || !target) {
        // Without the camera the match still has to begin.
        eng::Log::Warning("PvpGameManager: no match camera or camera target; the match starts at once");
        StartGame();
        return;
    }
    eng::Handle<PvpGameManager> self(this);
    cam->MoveCamera(kIntroDistance, kIntroRotX, kIntroRotY, target->transform().position(), kIntroSeconds,
                    [self] {
                        if (PvpGameManager* m = self.Get()) m->StartGame();
                    });
}

void PvpGameManager::StartGame() {
    if (IsReplay())
        StartCoroutine(CoReplayProcess(), "CoReplayProcess");
    else
        StartCoroutine(CoGameProcess(), "CoGameProcess");
}

void PvpGameManager::SetIndicator(int side, bool on) {
    // The negative test comes first, since the side is used as an array index. Between turns
    // currentSide_ is -1, which is no valid panel.
    if (side < 0 || side >= static_cast<int>(panel_Player.size())) return;
    if (PvpUIMyTurn* p = panel_Player[side].Get()) on ? p->On() : p->Off();
}

// "My turn" appears only when a person faces the computer. In an auto match side 1 reads as player
// 1 and side 2 as the computer, whatever the mode.
std::string_view PvpGameManager::TurnKey(int side) const {
    if (side == 0)
        return pMode == PlayerMode::ePvsCom && !AutoMatch().on ? Texts::YourTurn : Texts::Player1Turn;
    return pMode == PlayerMode::ePvsP && !AutoMatch().on ? Texts::Player2Turn : Texts::ComputerTurn;
}

void PvpGameManager::ShowTurnBanner(int side) {
    Common::UISlideMenu* banner = banner_Turn.Get();
    if (!banner) return;
    // The pause after a turn already announces the next side, and the turn itself asks again. This
    // test keeps the card from sliding in twice for the same side.
    if (banner->IsShown() && bannerSide_ == side) return;
    // Off and on again: the card slides in anew with the other side's name, so the change is seen.
    banner->Hide();
    banner->Show(GetText(TurnKey(side)));
    bannerSide_ = side;
}

void PvpGameManager::HideTurnBanner() {
    if (Common::UISlideMenu* banner = banner_Turn.Get()) banner->Hide();
    bannerSide_ = -1;
}

void PvpGameManager::AnnounceNext(int side) {
    // Stones may still fall in the pause; the test after it decides, and hides the banner then.
    if (IsGameOver())
        HideTurnBanner();
    else
        ShowTurnBanner(1 - side);
}

void PvpGameManager::OfferFlickHint(int side) {
    const Player* p = side == 0 ? obj_Player1.Get() : obj_Player2.Get();
    eng::GameObject* hint = gbj_FlickHint.Get();
    // Only a person flicks: the computer's side carries no flick controller.
    if (!hint || !p || hinted_[side] || !p->gameObject()->GetComponent<AlController>()) return;
    // Marked per side, so each person gets the hint once in a match, on the first turn offered.
    hinted_[side] = true;
    hintSide_ = side;
    hint->SetActive(true);
}

// Runs each frame from Update. The hint also goes when the turn ends without a pick, since
// currentSide_ then no longer matches, or when the side or its controller is gone.
void PvpGameManager::UpdateFlickHint() {
    eng::GameObject* hint = gbj_FlickHint.Get();
    if (!hint || hintSide_ < 0) return;
    const Player* p = hintSide_ == 0 ? obj_Player1.Get() : obj_Player2.Get();
    const AlController* c = p ? p->gameObject()->GetComponent<AlController>() : nullptr;
    // Gone with the first pick: the player has found out how it works.
    if (!c || c->IsPicking() || currentSide_ != hintSide_) {
        hint->SetActive(false);
        hintSide_ = -1;
    }
}

void PvpGameManager::TurnViewTo(int side) {
    // Two people share one device: each sees the board from its own end during its turn.
    if (pMode != PlayerMode::ePvsP) return;
    Common::MultiTouchCamera* cam = cameraNavigator.Get();
    eng::GameObject* target = cam_Target.Get();
    // Once the match is decided there is no next turn, so the view stays where it is.
    if (!cam || !target || IsGameOver()) return;
    // Side 1 looks from 0 degrees and side 2 from 180; distance and tilt return to the intro's
    // values, which also undoes a zoom.
    cam->MoveCamera(kIntroDistance, side == 0 ? 0.0f : 180.0f, kIntroRotY, target->transform().position(),
                    kViewTurnSeconds, nullptr);
}

// One pass of the loop is two turns, side 1 and then side 2, with the end of the match tested
// before each. Since turns_ counts both sides' turns, a limit of 5 ends the match after side 1's
// third turn.
eng::Routine PvpGameManager::CoGameProcess() {
    phase_ = DuelPhase::Match;
    for (;;) {
        if (IsGameOver() || TurnLimitReached()) break;

        UpdateUI();
        ++turns_;
        // Set before the wait below, because UpdateFlickHint compares it with the hinted side on
        // the following frames.
        currentSide_ = 0;
        eng::Log::Info("PvpGameManager: turn " + std::to_string(turns_) + ", side 1 at " +
                       std::to_string(eng::Time::time()) + " s");
        SetIndicator(0, true);
        ShowTurnBanner(0);
        OfferFlickHint(0);
        if (Player* p1 = obj_Player1.Get()) p1->SetState(PlayerState::Play);
        // A side that has disappeared also ends the wait; otherwise the match would hang on a
        // player that can no longer report End.
        co_await eng::Wait::Until([this] {
            Player* p = obj_Player1.Get();
            return !p || p->GetCurrentPlayerState() == PlayerState::End;
        });
        SetIndicator(0, false);
        if (Player* p1 = obj_Player1.Get()) p1->SetState(PlayerState::Wait);
        // No side is to move during the pause, which also takes down a flick hint still in view.
        currentSide_ = -1;
        AnnounceNext(0);
        TurnViewTo(1);
        // Stones may still be rolling off the board, so the counters and the end test come after
        // this pause and not before it.
        co_await eng::Wait::Seconds{kTurnPause};

        UpdateUI();
        if (IsGameOver() || TurnLimitReached()) break;

        ++turns_;
        currentSide_ = 1;
        eng::Log::Info("PvpGameManager: turn " + std::to_string(turns_) + ", side 2 at " +
                       std::to_string(eng::Time::time()) + " s");
        SetIndicator(1, true);
        ShowTurnBanner(1);
        OfferFlickHint(1);
        UpdateUI();
        if (Player* p2 = obj_Player2.Get()) p2->SetState(PlayerState::Play);
        co_await eng::Wait::Until([this] {
            Player* p = obj_Player2.Get();
            return !p || p->GetCurrentPlayerState() == PlayerState::End;
        });
        SetIndicator(1, false);
        if (Player* p2 = obj_Player2.Get()) p2->SetState(PlayerState::Wait);
        currentSide_ = -1;
        AnnounceNext(1);
        TurnViewTo(0);
        co_await eng::Wait::Seconds{kTurnPause};

        UpdateUI();
    }
    // Leaving the Match phase also makes Update hide the button that frames the view.
    phase_ = DuelPhase::Over;
    HideTurnBanner();
    // The winner is worked out after this delay, inside GameOver, from the stones alive at that
    // moment.
    co_await eng::Wait::Seconds{kGameOverDelay};
    GameOver();
}

// A missing side shows 0, and the loop stops early if there are fewer counters than sides.
void PvpGameManager::UpdateUI() {
    const Player* sides[2] = {obj_Player1.Get(), obj_Player2.Get()};
    for (int i = 0; i < 2 && i < static_cast<int>(text_Cnt.size()); ++i)
        if (eng::Text* t = text_Cnt[i].Get())
            t->text = std::to_string(sides[i] ? sides[i]->GetAliveAlCount() : 0);
}

// A missing side counts as having no stones, so a failed setup or a destroyed player ends the
// match instead of leaving it waiting.
bool PvpGameManager::IsGameOver() const {
    const Player* p1 = obj_Player1.Get();
    const Player* p2 = obj_Player2.Get();
    return !p1 || !p1->IsAlStillAlive() || !p2 || !p2->IsAlStillAlive();
}

// Applies to auto matches alone; a limit of 0 or less means no limit.
bool PvpGameManager::TurnLimitReached() const {
    const AutoMatchConfig& autoMatch = AutoMatch();
    return autoMatch.on && autoMatch.turnLimit > 0 && turns_ >= autoMatch.turnLimit;
}

// Returns 0 for side 1, 1 for side 2 and 2 for a draw, unlike the auto match report, which uses 1,
// 2 and 0.
int PvpGameManager::WinnerSide() const {
    const Player* p1 = obj_Player1.Get();
    const Player* p2 = obj_Player2.Get();
    bool alive1 = p1 && p1->IsAlStillAlive();
    bool alive2 = p2 && p2->IsAlStillAlive();
    if (alive1 && alive2) {
        // Decided at the turn limit: the side with more stones left wins.
        const int left1 = p1->GetAliveAlCount(), left2 = p2->GetAliveAlCount();
        // With 3 stones against 2 only alive1 stays true and side 1 wins. With 2 against 2 both
        // comparisons hold, so both flags are cleared and the result is a draw.
        alive1 = left1 >= left2;
        alive2 = left2 >= left1;
        if (alive1 && alive2) alive1 = alive2 = false;
    }
    // Equal flags mean that both sides are wiped out or that the count was level at the turn
    // limit.
    return alive1 == alive2 ? 2 : alive1 ? 0 : 1;
}

std::string PvpGameManager::GetWinner() const {
    std::string_view key;
    switch (WinnerSide()) {
        case 0:
            key = Texts::Player1Wins;
            break;
        case 1:
            key = pMode == PlayerMode::ePvsP ? Texts::Player2Wins : Texts::ComputerWins;
            break;
        default:
            key = Texts::Draw;
    }
    return GetText(key);
}

// Fills the result record before it looks for the popup service, so the outcome is kept and
// reported even when no popup can appear; shown then stays false.
void PvpGameManager::GameOver() {
    const std::string title = GetText(Container::Localization::Keys::GameOver);
    const std::string content = GetWinner();
    DuelResult& r = ResultRecord();
    r.shown = false;
    r.title = title;
    r.content = content;
    r.scene.clear();
    r.time = eng::Time::time();
    // Finds the name of the scene this object lives in by its id, as several scenes can be loaded
    // together. The name stays empty if none matches.
    for (int i = 0; i < eng::SceneManager::sceneCount(); ++i) {
        eng::Scene s = eng::SceneManager::GetSceneAt(i);
        if (s.id == gameObject()->sceneId()) r.scene = s.name;
    }
    eng::Log::Info("PvpGameManager: game over: " + content);
    FinishRecording();
    ReportAutoMatch(r.scene);

    PopupManager* popups = PopupManager::Instance;
    if (!popups) {
        eng::Log::Error("PvpGameManager: no popup service for the result");
        return;
    }
    // Taken before the request: if another popup was already open, IsShowed afterwards would say
    // nothing about this one. The result counts as shown only when the popup went from closed to
    // open here, and the replay is offered only then.
    const bool wasOpen = popups->IsShowed();
    eng::Handle<PvpGameManager> self(this);
    popups->ShowPopup(PopupInfo::Builder()
                          .SetTitle(title)
                          .SetContent(content)
                          .SetButtons({PopupButtonType::RePlay, PopupButtonType::GoHome})
                          .SetAnimation(PopupAnimationType::Scale)
                          .SetListener([self](PopupButtonType t) {
                              if (PvpGameManager* m = self.Get()) m->OnClickedGameOverPopup(t);
                          })
                          .Build());
    r.shown = !wasOpen && popups->IsShowed();
    if (r.shown) Container::Shell::OfferReplay();
}

void PvpGameManager::ReportAutoMatch(const std::string& scene) const {
    const AutoMatchConfig& autoMatch = AutoMatch();
    if (!autoMatch.on) return;
    const Player* p1 = obj_Player1.Get();
    const Player* p2 = obj_Player2.Get();
    AutoMatchResult a;
    a.stones1 = p1 ? p1->GetAliveAlCount() : 0;
    a.stones2 = p2 ? p2->GetAliveAlCount() : 0;
    // Judged by stones alone: 4 against 2 gives winner 1, and equal counts, 0 against 0 included,
    // give 0.
    a.winner = a.stones1 > a.stones2 ? 1 : a.stones2 > a.stones1 ? 2 : 0;
    // Nothing records why the match ended; stones left on both sides imply that the limit stopped
    // it.
    a.byTurnLimit = a.stones1 > 0 && a.stones2 > 0;
    a.turns = turns_;
    a.level1 = autoMatch.level1;
    a.level2 = autoMatch.level2;
    // Game time since Start, so the camera's flight and the pauses are included.
    a.gameSeconds = eng::Engine::Current().clock().time - startedAt_;
    a.scene = scene;
    eng::Log::Info(DescribeAutoMatch(a));
    if (autoMatch.onFinished) autoMatch.onFinished(a);
}

void PvpGameManager::ShowMenu() {
    PopupManager* popups = PopupManager::Instance;
    if (!popups) {
        eng::Log::Warning("PvpGameManager: no popup service for the menu");
        return;
    }
    eng::Handle<PvpGameManager> self(this);
    popups->ShowMatchMenu(GetText(Texts::Menu), GetText(Texts::MenuBody), [self](PopupButtonType t) {
        if (PvpGameManager* m = self.Get()) m->OnClickedMenu(t);
    });
}

// Tells whether the view is close enough to the intro framing to need no button. It answers true
// while the camera moves or a part is missing, which keeps the button hidden then. Rotation and
// the pivot's height are not considered.
bool PvpGameManager::IsViewFramed() const {
    const Common::MultiTouchCamera* cam = cameraNavigator.Get();
    const eng::GameObject* target = cam_Target.Get();
    const eng::GameObject* pivot = cam ? cam->m_Target.Get() : nullptr;
    if (!cam || !target || !pivot || cam->IsMoving()) return true;
    const eng::Vec3 off = pivot->transform().position() - target->transform().position();
    // The pivot may be off by less than 0.25 in a straight line: offsets of 0.1 and 0.2 give about
    // 0.22 and pass, 0.2 and 0.2 give about 0.28 and fail. Both of the camera's distance values
    // must be within 0.5 of the intro distance.
    return std::hypot(off.x, off.z) < 0.25f && std::abs(cam->m_fDistance - kIntroDistance) < 0.5f &&
           std::abs(cam->m_fDisTemp - kIntroDistance) < 0.5f;
}

void PvpGameManager::FrameView() {
    Common::MultiTouchCamera* cam = cameraNavigator.Get();
    eng::GameObject* target = cam_Target.Get();
    if (!cam || !target) return;
    const eng::Vec3 at = target->transform().position();
    // The pivot rests where its goal is: the goal comes home too, or the pivot would glide back out.
    cam->SetTargetPosition(at);
    cam->m_fMooveVelocity = eng::Vec3(0);
    // Keeps the current m_fRotX, so a player looking from side 2's end is not swung round to side
    // 1's; tilt, distance and centre do return to the intro's values.
    cam->MoveCamera(kIntroDistance, cam->m_fRotX, kIntroRotY, at, kFrameViewSeconds, nullptr);
}

void PvpGameManager::Update() {
    UpdateFlickHint();
    if (eng::GameObject* b = btn_FrameView.Get()) {
        const bool show = phase_ == DuelPhase::Match && !IsViewFramed();
        // Switches the button only when its state differs, not on every frame.
        if (b->activeSelf() != show) b->SetActive(show);
    }
    if (!eng::Input::GetKeyDown(eng::Key::Escape)) return;
    // The back key closes the menu as it closes a dialog; any other popup keeps it (the result popup
    // stays until one of its buttons is pressed) and a second menu is refused.
    PopupManager* popups = PopupManager::Instance;
    // A successful Dismiss uses up the key press; without this return the same press would close
    // the menu and open it again.
    if (popups && popups->Dismiss()) return;
    ShowMenu();
}

void PvpGameManager::OnClickedMenu(PopupButtonType menu) {
    Container::Shell::OnMatchMenuButton(menu, MatchScene(), "PvpGameManager");
}

void PvpGameManager::OnClickedGameOverPopup(PopupButtonType type) {
    Container::Shell::OnMatchMenuButton(type, MatchScene(), "PvpGameManager");
}

// The scene handed to the shell with the buttons of both the menu and the result popup.
SceneType PvpGameManager::MatchScene() const { return SceneType::AlPvp_Baduk_Game; }

// Adds a duel section to the engine's dump. The last result is written even after this manager is
// gone, while phase, mode, turns and stones need it alive.
void PvpGameManager::RegisterDump() {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (!engine) return;
    eng::Handle<PvpGameManager> self(this);
    engine->AddDumpSection("duel", [self] {
        eng::Json d;
        const DuelResult& r = LastDuelResult();
        d["result"] = {{"shown", r.shown},
                       {"title", r.title},
                       {"content", r.content},
                       {"scene", r.scene},
                       {"time", r.time}};
        if (PvpGameManager* m = self.Get()) {
            // Indexed by the numeric value of DuelPhase, so the names must keep the enum's order,
            // and a new phase needs an entry here.
            static const char* phases[] = {"Intro", "Match", "Over"};
            d["phase"] = phases[static_cast<int>(m->phase())];
            d["mode"] = m->pMode == PlayerMode::ePvsP ? "ePvsP" : "ePvsCom";
            d["turns"] = m->turnCount();
            const Player* sides[2] = {m->obj_Player1.Get(), m->obj_Player2.Get()};
            eng::Json counts = eng::Json::array();
            for (const Player* p : sides) counts.push_back(p ? p->GetAliveAlCount() : 0);
            d["stones"] = counts;
        }
        if (PopupManager* popups = PopupManager::Instance) d["popup"] = popups->DumpBrief();
        return d;
    });
}

}  // namespace Pvp
