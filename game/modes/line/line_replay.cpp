// The Line match's replays: a match is recorded from the start popup's button (every player's stone
// made, asleep at the start place, the goal standing) until the nearest player is announced. Each stone
// wakes at its player's turn and is slid sideways before its flick; a resting stone's state depends on
// how long it stood where, so the wake and every slide are noted with their steps, and so is each turn's
// measuring (a stone still sliding two seconds after a flick is measured where it is then). A recorded
// match is played back in the same scene (Replay::Playback set as it opened): no chooser and no goal
// draw, the recorded players and goal, and the director wakes, slides and flicks each stone at its
// recorded steps while the ranking and the result follow as in the match.
#include <cmath>
#include <cstring>

#include "engine/physics/rigidbody.h"
#include "game/core/player_info.h"
#include "game/core/replay_recorder.h"
#include "game/modes/line/line_manager.h"
#include "game/modes/line/line_texts.h"
#include "game/modes/line/ui_line_select_menu.h"
#include "game/services/localization_keys.h"
#include "game/services/localization_manager.h"
#include "game/shell/replay_viewer.h"
#include "game/ui/popup_manager.h"

namespace Line {

using Container::Popup::PopupButtonType;
using Container::Popup::PopupManager;

namespace {
std::string T(std::string_view key) { return Container::Localization::Translate(key, key); }

int32_t FloatBits(float f) {
    int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float BitsFloat(int32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

bool SameBits(const eng::Vec3& a, const eng::Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

std::vector<Replay::MatchStone> LineManager::MatchStones() const {
    std::vector<Replay::MatchStone> out;
    for (size_t i = 0; i < list_player.size(); ++i) {
        const Player* p = list_player[i].Get();
        // The stone itself, asleep or fallen (a fallen one leaves its player's list).
        Al* al = p ? p->gameObject()->GetComponentInChildren<Al>(true) : nullptr;
        out.push_back({al, static_cast<uint8_t>(i)});
    }
    return out;
}

void LineManager::BeginRecording() {
    const int32_t params[4] = {static_cast<int32_t>(list_player.size()), FloatBits(goalDistance), 0, 0};
    Replay::BeginRecording(Replay::Mode::Line, params, MatchStones(), Replay::PhysicsSteps() - loadStep_);
}

void LineManager::FinishRecording() {
    if (!Replay::Recording()) return;
    Replay::FinishRecording(WinnerIndex(), turns_);
}

void LineManager::StartReplay() {
    const Replay::Record* playback = Replay::Playback();
    if (!playback) return;
    eng::Time::SetTimeScale(1);
    // Nobody chooses: the chooser goes before it is seen.
    for (eng::GameObject* g : eng::Engine::Current().SceneObjects())
        if (g->GetComponent<UILineSelectMenu>()) g->SetActive(false);
    std::string problem;
    const int players = playback->params[0];
    const float goal = BitsFloat(playback->params[1]);
    if (playback->mode != Replay::Mode::Line) {
        problem = "the replay is of another mode";
    } else if (players < nMinUserNumber || players > nMaxUserNumber ||
               !(goal >= kGoalMin && goal <= fMaxDistance)) {
        problem = "the replay's players or goal are not a Line match's";
    } else if (!MakePlayers(players) || !trans_goal.Get()) {
        problem = "the Line scene is not complete";
    }
    if (problem.empty()) {
        // The goal where the match had it, the lane as long, every score the goal distance.
        eng::GameObject* g = trans_goal.Get();
        eng::Vec3 at = g->transform().localPosition;
        at.z = goal;
        g->transform().localPosition = at;
        LaneUpdate();
        goalDistance = g->transform().position().z;
        for (const auto& h : list_player)
            if (Player* p = h.Get(); p && p->GetPlayerInfo()) p->GetPlayerInfo()->SetScore(goalDistance);
        problem = Replay::CatchUp(Replay::PhysicsSteps() - loadStep_, *playback);
    }
    Replay::ReplayDirector* director =
        Container::Shell::BeginPlayback(*gameObject(), *playback, MatchStones(), problem);
    if (!director) return;
    replay_ = eng::Handle<Replay::ReplayDirector>(director);
    phase_ = LinePhase::Announcing;
    eng::Handle<LineManager> self(this);
    director->onPlace = [self](Al& al, const Replay::Placement& p, int shot) {
        LineManager* m = self.Get();
        if (!m) return;
        if (p.wake) {
            // The turn begins: the stone at its start place (or the free one the match found beside it).
            m->index_currentPlayer = shot;
            m->phase_ = LinePhase::Aiming;
            if (!SameBits(al.transform().position(), p.position)) al.transform().SetPosition(p.position);
            al.gameObject()->SetActive(true);
            if (FollowCamera* cam = m->cam_Line.Get()) cam->SetTarget(al.gameObject());
            return;
        }
        PlaceStone(al, p.position);
    };
    director->onShot = [self](int) {
        if (LineManager* m = self.Get()) m->phase_ = LinePhase::Flicking;
    };
    director->onMark = [self](int mark) {
        LineManager* m = self.Get();
        if (!m || m->list_player.empty()) return;
        m->index_currentPlayer = std::min(mark, static_cast<int>(m->list_player.size()) - 1);
        m->phase_ = LinePhase::Settling;
        m->MeasureTurn();
    };
    // Low: the stone waiting at the start place stands where the controls would.
    Container::Shell::ShowReplayViewer(*director, true);
    StartCoroutine(CoReplay(), "CoReplay");
}

eng::Routine LineManager::CoReplay() {
    for (;;) {
        Replay::ReplayDirector* d = replay_.Get();
        if (!d || d->finished()) break;
        co_await eng::Wait::NextFrame{};
    }
    ReplayOver();
}

void LineManager::ReplayOver() {
    Replay::ReplayDirector* d = replay_.Get();
    if (!d) return;
    phase_ = LinePhase::Over;
    const int winner = WinnerIndex();
    const Player* first = winner >= 0 ? list_player[winner].Get() : nullptr;
    winner_ = first && first->GetPlayerInfo() ? first->GetPlayerInfo()->Name() : std::string();
    const std::string result = T(Texts::Winner) + " " + winner_;
    const bool exact = Container::Shell::FinishPlayback(*d, turns_, winner, result);
    eng::Handle<LineManager> self(this);
    StartCoroutine(
        CoShowWhenFree(Container::Shell::ReplayOverPopup(T(Texts::Finished) + "\n" + result, exact,
                                                         {PopupButtonType::RePlay, PopupButtonType::GoHome},
                                                         [self](PopupButtonType t) {
                                                             if (LineManager* m = self.Get())
                                                                 m->OnClickedMenu(t);
                                                         })),
        "CoShowReplayOver");
}

}  // namespace Line
