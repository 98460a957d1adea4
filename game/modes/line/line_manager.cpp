/*
 * Runs a Line match as a chain of phases that PhaseName can print. OnFinishSetting makes the
 * players and sends the goal sliding to a random distance; the start popup then leads to
 * StartGame, and from there each turn runs from banner to aiming, flick, settling and measuring
 * until the last player has played and EndGame names the winner. phase_ is the shared gate: the
 * start button, the turn start, the side moves and the touch check do nothing outside the phase
 * they belong to. Callbacks handed to tweens, popups and the dump hold a handle to the manager and
 * check it before use. A replay skips the normal setup and refuses the player's moves and touches.
 */
#include "game/modes/line/line_manager.h"

#include <cmath>
#include <cstdio>

#include "engine/input/input.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera_component.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "game/core/pointer_input.h"
#include "game/core/replay_recorder.h"
#include "game/modes/duel/duel_texts.h"
#include "game/modes/line/line_look.h"
#include "game/modes/line/line_stone_mark.h"
#include "game/modes/line/line_texts.h"
#include "game/services/localization_keys.h"
#include "game/services/localization_manager.h"
#include "game/shell/match_menu.h"
#include "game/shell/replay_viewer.h"
#include "game/ui/popup_manager.h"

namespace Line {

using Container::Popup::PopupAnimationType;
using Container::Popup::PopupInfo;
using Container::Popup::PopupManager;
using Container::SceneManageMent::SceneType;

namespace {
/// T(key): the localized text, or an absent (empty) text without the service.
std::string T(std::string_view key) { return Container::Localization::Translate(key, {}); }

// Two digits after the point, so 12.5 gives "12.50". snprintf never writes past the 32 bytes; a
// longer result would be cut short.
std::string TwoDecimals(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

/// The stone's footprint radius: its cylinder collider, scaled.
float RadiusOf(const Al& al) {
    // This radius stands in when the stone has no cylinder collider.
    float r = 0.5f;
    if (auto* c = al.gameObject()->GetComponent<eng::CylinderCollider>()) r = c->radius;
    const eng::Vec3 s = al.transform().lossyScale();
    // The larger of the two horizontal scales is used, so an unevenly scaled stone is never taken
    // for narrower than it is: radius 0.45 with scale (2, 1, 1) gives 0.9. The height scale plays
    // no part in the footprint.
    return r * std::max(std::abs(s.x), std::abs(s.z));
}

// A player's stone is the first entry of its list, where MakePlayers puts exactly one. Null comes
// back for a null player, one without its info, or an empty list, so callers can pass
// CurrentPlayer() on unchecked.
Al* StoneOf(const Player* p) {
    if (!p || !p->GetPlayerInfo()) return nullptr;
    const auto& list = p->GetPlayerInfo()->ListOfMyAl();
    return list.empty() ? nullptr : list.front().Get();
}
}  // namespace

// The phase's integer value indexes the table, so the names must stay in the order of the
// LinePhase enumerators, and the bound 8 must grow with the table.
const char* PhaseName(LinePhase phase) {
    static const char* names[] = {"Choosing", "GoalMoving", "StartPopup", "Announcing",
                                  "Aiming",   "Flicking",   "Settling",   "Over"};
    const int i = static_cast<int>(phase);
    return i >= 0 && i < 8 ? names[i] : "Unknown";
}

// The handle is resolved on each call, and the result is null when it leads to no object or to one
// that is not a LineManager.
LineManager* LineManager::Instance() { return dynamic_cast<LineManager*>(eng::ResolveHandle(instance_)); }

void LineManager::Awake() {
    instance_ = id();
    index_currentPlayer = 0;
    loadStep_ = Replay::PhysicsSteps();
    // A replay's board stands still until it has been set up as the match was (StartReplay).
    if (Replay::Playback()) eng::Time::SetTimeScale(0);
}

void LineManager::OnDestroy() {
    // Cleared only while it still names this manager, so that destroying an old one does not
    // unregister another that has woken since.
    if (instance_ == id()) instance_ = {};
    // A match left before its end leaves no replay behind.
    if (phase_ != LinePhase::Over && !list_player.empty() && Replay::Recording()) Replay::AbandonRecording();
}

void LineManager::Start() {
    RegisterDump();
    // The texture repeats once per 10 units of lane length: a lane scaled to 10 gets 1, the same
    // rule LaneUpdate follows while the goal slides.
    if (eng::GameObject* lane = transPlayGround.Get())
        SetLaneTextureScale({1, lane->transform().localScale.z * 0.1f});
    if (eng::GameObject* panel = gbj_movePanel.Get()) panel->SetActive(false);
    if (Replay::Playback()) StartReplay();
}

Player* LineManager::CurrentPlayer() const {
    // The list is empty until MakePlayers has run, so index 0 is already out of range then and
    // gives null.
    if (index_currentPlayer < 0 || index_currentPlayer >= static_cast<int>(list_player.size()))
        return nullptr;
    return list_player[index_currentPlayer].Get();
}

Al* LineManager::CurrentAl() const { return StoneOf(CurrentPlayer()); }

// ---- setting up ----

void LineManager::OnFinishSetting(int playerNumber) {
    // A replay gets its board from StartReplay in Start, so the usual player count must not build
    // a second set of players.
    if (replaying()) return;
    if (!list_player.empty()) {
        eng::Log::Warning("LineManager: the players are already made; a second start is ignored");
        return;
    }
    // The goal moves only when the players could be made; otherwise the phase stays where it was.
    if (MakePlayers(playerNumber)) SetGoalDistance();
}

bool LineManager::MakePlayers(int playerNumber) {
    const Player* playerTpl = Player_Origin.Get();
    const Al* alTpl = Al_Origin.Get();
    eng::GameObject* root = root_player.Get();
    // Checked before anything is cloned, so a false return leaves no half-made player list.
    if (!playerTpl || !alTpl || !root) {
        eng::Log::Error("LineManager: Player_Origin, Al_Origin or root_player is not set");
        return false;
    }
    if (playerNumber < nMinUserNumber || playerNumber > nMaxUserNumber) {
        // std::clamp is undefined when its upper bound lies below the lower one, hence the
        // std::max. With limits 2 and 6, a request for 9 plays with 6; with limits 2 and 1 the
        // upper bound becomes 2 and the result is 2.
        const int clamped =
            std::clamp(playerNumber, nMinUserNumber, std::max(nMinUserNumber, nMaxUserNumber));
        eng::Log::Warning("LineManager: " + std::to_string(playerNumber) + " players is outside " +
                          std::to_string(nMinUserNumber) + ".." + std::to_string(nMaxUserNumber) +
                          "; playing with " + std::to_string(clamped));
        playerNumber = clamped;
    }
    // k counts from 1 and serves as the stone's printed number, the name's suffix and the order,
    // while the player's index in list_player is k - 1. Turns follow that list, so player 1
    // begins.
    for (int k = 1; k <= playerNumber; ++k) {
        eng::GameObject* g = eng::Instantiate(*playerTpl->gameObject(), &root->transform());
        g->SetActive(true);
        Player* player = g->GetComponent<Player>();
        eng::GameObject* stone = eng::Instantiate(*alTpl->gameObject(), &g->transform());
        // The clone wakes only when its player's turn comes (PlayForLine activates it).
        stone->SetActive(false);
        Al* al = stone->GetComponent<Al>();
        if (auto* mark = stone->GetComponent<LineStoneMark>()) mark->SetNumber(k);
        auto list = std::make_shared<AlList>();
        list->emplace_back(al);
        auto info = PlayerInfo::Builder()
                        .SetListOfMyAl(list)
                        .SetName("Player" + std::to_string(k))
                        .SetOrder(k)
                        .Build();
        player->SetPlayerInfo(info);
        g->name = info->Name();
        stone->name = info->Name() + "_Al";
        list_player.emplace_back(player);
    }
    eng::Log::Info("LineManager: " + std::to_string(playerNumber) + " players");
    return true;
}

// Picks the goal's place and lets a tween drive the rest: every tween update stretches the lane
// through LaneUpdate, and completion opens the start popup. StartGame can pass only after that,
// since it needs the StartPopup phase.
void LineManager::SetGoalDistance() {
    eng::GameObject* goal = trans_goal.Get();
    if (!goal) {
        eng::Log::Error("LineManager: trans_goal is not set");
        return;
    }
    phase_ = LinePhase::GoalMoving;
    if (FollowCamera* cam = cam_Line.Get()) cam->SetTarget(goal, eng::Vec3(0), true);
    const float z = eng::Rand::Range(kGoalMin, fMaxDistance);
    eng::Log::Info("LineManager: goal at " + TwoDecimals(z));
    // The tween's callbacks hold this handle instead of a raw pointer, because the manager may be
    // destroyed while the goal is still sliding.
    eng::Handle<LineManager> self(this);
    eng::Tweens::LocalMoveZ(goal->transform(), z,
                            {.duration = kGoalSeconds,
                             .ease = eng::Ease::InOutSine,
                             .delay = kGoalDelay,
                             .onUpdate =
                                 [self] {
                                     if (LineManager* m = self.Get()) m->LaneUpdate();
                                 },
                             .onComplete =
                                 [self] {
                                     if (LineManager* m = self.Get()) m->ShowStartPopup();
                                 }});
}

void LineManager::LaneUpdate() {
    eng::GameObject* goal = trans_goal.Get();
    eng::GameObject* lane = transPlayGround.Get();
    if (!goal || !lane) return;
    // The lane is twice as long as the goal's local z: a goal at 30 gives a length of 60 and a
    // texture scale of 6, so the pattern keeps its size on the ground as the lane grows.
    const float length = 2 * goal->transform().localPosition.z;
    // At or below the minimum the lane keeps its last scale and texture.
    if (length <= kMinLaneLength) return;
    lane->transform().localScale = eng::Vec3(10, 1, length);
    SetLaneTextureScale({1, length * 0.1f});
}

void LineManager::SetLaneTextureScale(eng::Vec2 scale) {
    laneTextureScale_ = scale;
    // The material belongs to the lane alone; a headless run has no renderer and only keeps the value.
    eng::GameObject* lane = transPlayGround.Get();
    if (!lane) return;
    if (auto* mesh = lane->GetComponent<eng::MeshRenderer>()) Look::SetTextureScale(*mesh, scale);
}

// ---- popups ----

eng::Routine LineManager::CoShowWhenFree(PopupInfo info, bool offerReplay) {
    // Waits until no popup is on show, so this one does not land on an open menu. A missing
    // service also ends the wait; otherwise the routine would hang here and the error below would
    // never be logged.
    co_await eng::Wait::Until([] {
        PopupManager* p = PopupManager::Instance;
        return !p || !p->IsShowed();
    });
    if (PopupManager* popups = PopupManager::Instance) {
        popups->ShowPopup(info);
        if (offerReplay) Container::Shell::OfferReplay();
    } else {
        eng::Log::Error("LineManager: no popup service");
    }
}

void LineManager::ShowStartPopup() {
    // The lane as the goal stands now (whatever the slide's last frame gave it): a replay builds it so.
    LaneUpdate();
    // The world z is read, as CaculateDistance does, so the distance shown and the scores measured
    // later share one scale.
    if (eng::GameObject* goal = trans_goal.Get()) goalDistance = goal->transform().position().z;
    phase_ = LinePhase::StartPopup;
    const std::string content = T(Texts::GoalDistance) + " : <color=green>" + TwoDecimals(goalDistance) +
                                "m</color>\n" + T(Texts::StartQuestion);
    eng::Handle<LineManager> self(this);
    StartCoroutine(CoShowWhenFree(PopupInfo::Builder()
                                      .SetTitle(T(Texts::GoalDistance))
                                      .SetContent(content)
                                      .SetButtons({PopupButtonType::Start})
                                      .SetAnimation(PopupAnimationType::Scale)
                                      .SetListener([self](PopupButtonType t) {
                                          if (LineManager* m = self.Get()) m->OnClickedMenu(t);
                                      })
                                      .Build()),
                   "CoShowStartPopup");
}

void LineManager::StartGame() {
    // Leaving StartPopup makes a repeated press of the start button harmless: the scores are not
    // reset and no second recording begins.
    if (phase_ != LinePhase::StartPopup) return;
    if (FollowCamera* cam = cam_Line.Get()) cam->Reset();
    for (const auto& h : list_player)
        if (Player* p = h.Get(); p && p->GetPlayerInfo()) p->GetPlayerInfo()->SetScore(goalDistance);
    // Recording starts before the first banner, because the first turn already notes the stone's
    // waking.
    BeginRecording();
    ShowBanner();
}

// The phase is set before anything else, since OnPlayNextPlayer accepts only Announcing and the
// path without a banner calls it directly.
void LineManager::ShowBanner() {
    phase_ = LinePhase::Announcing;
    const Player* p = CurrentPlayer();
    const std::string name = p && p->GetPlayerInfo() ? p->GetPlayerInfo()->Name() : std::string();
    Common::UISlideMenu* banner = obj_uiLineStartMenu.Get();
    // Without a banner (or one that cannot play its clip) nobody would end the announcement.
    if (!banner || !banner->animator) {
        eng::Log::Warning("LineManager: no banner to announce " + name + "; the turn starts at once");
        OnPlayNextPlayer();
        return;
    }
    banner->Show(name);
}

// ---- turns ----

void LineManager::OnPlayNextPlayer() {
    // CoPlayTurn moves the phase on to Aiming, so a late or repeated call is refused here and
    // cannot run two turns at once.
    if (phase_ != LinePhase::Announcing) {
        eng::Log::Warning(std::string("LineManager: a turn cannot start while ") + PhaseName(phase_));
        return;
    }
    StartCoroutine(CoPlayTurn(), "CoPlayTurn");
}

// One whole turn as a routine: place and wake the stone, wait for the player's flick, let the
// stones settle, measure, then announce the next player or end the match. If the player is gone,
// the flick is skipped but the turn is still measured and the order moves on.
eng::Routine LineManager::CoPlayTurn() {
    Player* player = CurrentPlayer();
    if (Common::UISlideMenu* banner = obj_uiLineStartMenu.Get()) banner->Hide();
    // Must be reset before FreeStartPlace, which sets it again when the stone has to start off to
    // one side.
    nCurrentMoveValue = 0;
    if (eng::GameObject* panel = gbj_movePanel.Get()) panel->SetActive(true);
    phase_ = LinePhase::Aiming;
    if (Al* al = StoneOf(player)) {
        // The place is chosen while the stone is still asleep, so it does not wake overlapping one
        // that lies at the start. This also sets wakeAt_, which NoteWake records below.
        FreeStartPlace(*al);
        // Woken here rather than by the player's routine, so that the replay notes the step.
        al->gameObject()->SetActive(true);
        Replay::NoteWake(*al, wakeAt_);
        if (FollowCamera* cam = cam_Line.Get()) cam->SetTarget(al->gameObject());
    }
    if (player) {
        eng::Log::Info("LineManager: " + player->GetPlayerInfo()->Name() + "'s turn");
        // The routine stays here through aiming and flicking; meanwhile WatchStoneTouch, called
        // from Update, changes the phase from Aiming to Flicking.
        co_await player->PlayForLine();
    }
    phase_ = LinePhase::Settling;
    if (eng::GameObject* panel = gbj_movePanel.Get()) panel->SetActive(false);
    // Gives the stones time to come to rest before their distances are read.
    co_await eng::Wait::Seconds{kSettleSeconds};

    MeasureTurn();
    Replay::NoteMark();
    co_await eng::Wait::Seconds{kRankSeconds};

    // With three players, indices 0 and 1 lead to another banner and index 2 ends the match.
    if (index_currentPlayer >= static_cast<int>(list_player.size()) - 1) {
        EndGame();
    } else {
        ++index_currentPlayer;
        ShowBanner();
    }
}

// The scores are refreshed before the ranking is updated, so the standings reflect the turn just
// played.
void LineManager::MeasureTurn() {
    if (FollowCamera* cam = cam_Line.Get()) cam->Reset();
    UpdateDistance();
    if (UILineTopDisplay* top = obj_uiLineTopDisplay.Get()) {
        top->AddPlayer(CurrentPlayer());
        top->UpdateRanking();
    }
    ++turns_;
}

// Turns the ranking's first player into an index in list_player, or -1 while there is no ranking
// or its first entry is not in the list.
int LineManager::WinnerIndex() const {
    const UILineTopDisplay* top = obj_uiLineTopDisplay.Get();
    const auto* ranking = top ? top->GetRanking() : nullptr;
    const Player* first = ranking && !ranking->empty() ? ranking->front().Get() : nullptr;
    for (size_t i = 0; first && i < list_player.size(); ++i)
        if (list_player[i].Get() == first) return static_cast<int>(i);
    return -1;
}

// Measures every woken stone again, not just the current one, because a flick can push stones that
// were played earlier. A player whose stone is no longer alive is skipped and its score is left as
// it was.
void LineManager::UpdateDistance() {
    for (const auto& h : list_player) {
        Player* p = h.Get();
        if (!p || !p->GetPlayerInfo()) continue;
        if (!p->IsAlStillAlive()) {
            eng::Log::Info("알죽었네");
            continue;
        }
        const Al* al = StoneOf(p);
        // A stone whose turn has not come is still asleep and keeps goalDistance.
        if (al && al->gameObject()->activeSelf()) p->GetPlayerInfo()->SetScore(CaculateDistance(*al));
    }
}

// Only the distance along the lane counts; a sideways offset costs nothing. With the goal at 30,
// stones at 28.5 and 31.5 both score 1.5, and a lower score is nearer. If the goal object is gone,
// the distance stored at the start popup takes its place.
float LineManager::CaculateDistance(const Al& al) const {
    const eng::GameObject* goal = trans_goal.Get();
    const float goalZ = goal ? goal->transform().position().z : goalDistance;
    return std::abs(goalZ - al.transform().position().z);
}

void LineManager::EndGame() {
    phase_ = LinePhase::Over;
    const UILineTopDisplay* top = obj_uiLineTopDisplay.Get();
    const auto* ranking = top ? top->GetRanking() : nullptr;
    const Player* first = ranking && !ranking->empty() ? ranking->front().Get() : nullptr;
    if (!first || !first->GetPlayerInfo()) {
        eng::Log::Error("LineManager: no ranking to name a winner from");
        return;
    }
    winner_ = first->GetPlayerInfo()->Name();
    eng::Log::Info("LineManager: game over, " + winner_ + " is nearest");
    // The recording is closed before the popup below, which offers the replay.
    FinishRecording();
    const std::string content = T(Texts::Finished) + "\n" + T(Texts::Winner) + " " + winner_;
    eng::Handle<LineManager> self(this);
    StartCoroutine(CoShowWhenFree(PopupInfo::Builder()
                                      .SetTitle(T(Container::Localization::Keys::GameOver))
                                      .SetContent(content)
                                      .SetButtons({PopupButtonType::RePlay, PopupButtonType::GoHome})
                                      .SetAnimation(PopupAnimationType::Scale)
                                      .SetListener([self](PopupButtonType t) {
                                          if (LineManager* m = self.Get()) m->OnClickedMenu(t);
                                      })
                                      .Build(),
                                  true),
                   "CoShowEndPopup");
}

// ---- sideways placement ----

void LineManager::MoveLeftAl() {
    // The limit is tested before the step and the count changes only if the stone really moved.
    // With a step of 0.5 and a limit of -4.5, a count of -4 still moves and ends at -4.5; the next
    // press is refused.
    if (nCurrentMoveValue > MOVE_MIN_VALUE && MoveAl(-kMoveStep)) nCurrentMoveValue -= kMoveStep;
}

void LineManager::MoveRightAl() {
    if (nCurrentMoveValue < MOVE_MAX_VALUE && MoveAl(kMoveStep)) nCurrentMoveValue += kMoveStep;
}

// Finds the player whose stone would touch the moving one if it stood at the given point, or null
// if the place is free. Stones that are still asleep do not count.
const Player* LineManager::StoneAt(const eng::Vec3& at, const Al& moving) const {
    const float r = RadiusOf(moving);
    for (const auto& h : list_player) {
        const Player* p = h.Get();
        const Al* other = StoneOf(p);
        if (!other || other == &moving || !other->gameObject()->activeInHierarchy()) continue;
        const eng::Vec3 o = other->transform().position();
        // Both radii plus a small margin: two stones of radius 0.45 need 0.92 between centres, so
        // 0.9 is blocked and 0.95 is free.
        const float gap = r + RadiusOf(*other) + 0.02f;
        // Distance is taken on the ground plane; the height test lets a stone that has dropped a
        // unit or more below the lane no longer block a place on it.
        if (std::hypot(o.x - at.x, o.z - at.z) < gap && std::abs(o.y - at.y) < 1.0f) return p;
    }
    return nullptr;
}

// Shifts the current stone by step world units along its own x axis and reports whether it moved;
// the callers change their count only on true.
bool LineManager::MoveAl(float step) {
    Al* al = CurrentAl();
    const Player* player = CurrentPlayer();
    // Only before the flick: a stone in flight or already flicked is not the buttons' to move; nor is
    // a replay's.
    if (!al || phase_ != LinePhase::Aiming || replaying()) return false;
    // While the stone is being picked for a flick, a side move would shift it under the player's
    // finger.
    if (const AlController* c = player ? player->mController.Get() : nullptr; c && c->IsPicking())
        return false;
    // TransformPoint applies the stone's scale, so the step is divided by it first: at scale 2, a
    // step of 0.5 becomes 0.25 locally and 0.5 again in the world.
    const eng::Vec3 to =
        al->transform().TransformPoint(eng::Vec3(step / al->transform().lossyScale().x, 0, 0));
    // Sliding into a stone lying beside the start would shove it, maybe off the lane, before any flick.
    if (const Player* other = StoneAt(to, *al)) {
        eng::Log::Info("LineManager: " + other->GetPlayerInfo()->Name() + "'s stone is in the way");
        return false;
    }
    PlaceStone(*al, to);
    // Noted only after the stone was placed, so refused moves never enter the recording.
    Replay::NoteMove(*al, to);
    return true;
}

void LineManager::PlaceStone(Al& al, const eng::Vec3& at) {
    al.transform().SetPosition(at);
    // Any speed the body had is dropped, so the stone stays where it was put.
    if (auto* body = al.gameObject()->GetComponent<eng::Rigidbody>()) body->SetVelocity(eng::Vec3(0));
}

void LineManager::FreeStartPlace(Al& al) {
    const eng::Vec3 start = al.transform().position();
    // Set before the search, so it holds the true waking place also when the start is free or no
    // free place is found; in both cases the stone stays at the start.
    wakeAt_ = start;
    if (!StoneAt(start, al)) return;
    // The nearest free place in move steps, trying both sides alternately.
    for (int i = 1; i <= static_cast<int>(MOVE_MAX_VALUE / kMoveStep); ++i)
        for (float sign : {1.0f, -1.0f}) {
            // With a step of 0.5 the order is +0.5, -0.5, +1.0, -1.0 and so on up to
            // MOVE_MAX_VALUE, so the first hit is the one closest to the start.
            const float offset = sign * kMoveStep * static_cast<float>(i);
            const eng::Vec3 at = start + al.transform().right() * offset;
            if (StoneAt(at, al)) continue;
            al.transform().SetPosition(at);
            wakeAt_ = at;
            // The offset counts as moves already made, so the buttons' limits still measure from
            // the original start place.
            nCurrentMoveValue = offset;
            eng::Log::Info("LineManager: the start place is taken; the stone waits " + TwoDecimals(offset) +
                           " to the side");
            return;
        }
}

// ---- every frame ----

void LineManager::WatchStoneTouch() {
    // Watches for the press that begins a flick. It ends side placement for the turn, because
    // MoveAl works only in the Aiming phase.
    const PointerFrame p = PointerInput::Read();
    if (!p.down || phase_ != LinePhase::Aiming || replaying()) return;
    FollowCamera* follow = cam_Line.Get();
    eng::Camera* cam = follow ? follow->GetCamera() : nullptr;
    Al* al = CurrentAl();
    if (!cam || !al) return;
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(cam->ScreenPointToRay(p.position), hit) || !hit.transform) return;
    // Only the current player's own stone counts; a press that hits the lane or another stone
    // leaves the panel open and the phase at Aiming.
    if (hit.transform->gameObject().GetComponent<Al>() != al) return;
    if (eng::GameObject* panel = gbj_movePanel.Get()) panel->SetActive(false);
    phase_ = LinePhase::Flicking;
}

void LineManager::Update() {
    WatchStoneTouch();
    if (!eng::Input::GetKeyDown(eng::Key::Escape)) return;
    // The back key closes the menu as it closes a dialog; the start and end popups keep it (each is left
    // by its own buttons) and a second menu is refused.
    PopupManager* popups = PopupManager::Instance;
    // When a popup was dismissed, this key press is used up and must not open the menu again in
    // the same frame.
    if (popups && popups->Dismiss()) return;
    ShowMenu();
}

void LineManager::ShowMenu() {
    PopupManager* popups = PopupManager::Instance;
    if (!popups) {
        eng::Log::Warning("LineManager: no popup service for the menu");
        return;
    }
    eng::Handle<LineManager> self(this);
    popups->ShowMatchMenu(T(Pvp::Texts::Menu), T(Pvp::Texts::MenuBody), [self](PopupButtonType t) {
        if (LineManager* m = self.Get()) m->OnClickedMenu(t);
    });
}

// The start popup, the end popup and the match menu all report here. Only Start belongs to the
// match itself; other buttons go to the shell, together with the scene they concern.
void LineManager::OnClickedMenu(PopupButtonType type) {
    if (type == PopupButtonType::Start)
        StartGame();
    else
        Container::Shell::OnMatchMenuButton(type, SceneType::AlLine, "LineManager");
}

}  // namespace Line

namespace Line {

// ---- automation dump ----

namespace {
/// What a replay or an automation run needs to know of a match that the ranking's rows show as text.
eng::Json RankingRows(const UILineTopDisplay& top) {
    eng::Json rows = eng::Json::array();
    for (size_t i = 0; i < top.mList_RankItem.size(); ++i) {
        const UIRankItem* row = top.mList_RankItem[i].Get();
        // Missing rows are left out, so a position in the result can differ from the index in
        // mList_RankItem.
        if (!row) continue;
        auto text = [](const eng::Handle<eng::Text>& t) { return t ? t->text : std::string(); };
        rows.push_back(
            {{"rank", text(row->txt_rank)}, {"name", text(row->txt_name)}, {"score", text(row->txt_score)}});
    }
    return rows;
}
}  // namespace

// Adds a "line" section to the engine's dump, built afresh from the live match each time it is
// asked for. Without an engine nothing is registered.
void LineManager::RegisterDump() {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (!engine) return;
    eng::Handle<LineManager> self(this);
    engine->AddDumpSection("line", [self] {
        eng::Json d;
        const LineManager* m = self.Get();
        // The engine may still hold this callback after the manager is gone; the section then
        // stays unfilled.
        if (!m) return d;
        d["phase"] = PhaseName(m->phase());
        d["players"] = static_cast<int>(m->list_player.size());
        d["currentPlayer"] = m->index_currentPlayer;
        d["goalDistance"] = m->goalDistance;
        if (const eng::GameObject* goal = m->trans_goal.Get()) d["goalZ"] = goal->transform().position().z;
        d["moveValue"] = m->nCurrentMoveValue;
        d["winner"] = m->winnerName();
        d["turns"] = m->turnsPlayed();
        if (const eng::GameObject* lane = m->transPlayGround.Get())
            d["laneLength"] = lane->transform().localScale.z;
        d["laneTextureScale"] = {m->laneTextureScale().x, m->laneTextureScale().y};
        if (const FollowCamera* cam = m->cam_Line.Get()) d["camera"] = cam->ModeName();
        eng::Json players = eng::Json::array();
        for (const auto& h : m->list_player) {
            const Player* p = h.Get();
            if (!p || !p->GetPlayerInfo()) continue;
            const PlayerInfo& info = *p->GetPlayerInfo();
            eng::Json j{{"name", info.Name()},
                        {"order", info.Order()},
                        {"score", info.Score()},
                        {"alive", p->IsAlStillAlive()}};
            // The true argument includes inactive children; stones whose turn has not come are
            // inactive and would otherwise be missing from the dump. The "awake" entry tells the
            // two apart.
            if (const Al* al = p->gameObject()->GetComponentInChildren<Al>(true)) {
                const eng::Vec3 at = al->transform().position();
                j["stone"] = {at.x, at.y, at.z};
                j["awake"] = al->gameObject()->activeSelf();
            }
            players.push_back(j);
        }
        d["list_player"] = players;
        if (const UILineTopDisplay* top = m->obj_uiLineTopDisplay.Get()) {
            d["ranking"] = RankingRows(*top);
            // The ranking's own order by player name, next to the rows above, which hold the text
            // on display; comparing the two shows whether the display follows the ranking.
            eng::Json order = eng::Json::array();
            if (const auto* ranking = top->GetRanking())
                for (const auto& h : *ranking)
                    if (const Player* p = h.Get(); p && p->GetPlayerInfo())
                        order.push_back(p->GetPlayerInfo()->Name());
            d["rankingOrder"] = order;
        }
        if (PopupManager* popups = PopupManager::Instance) d["popup"] = popups->DumpBrief();
        return d;
    });
}

}  // namespace Line
