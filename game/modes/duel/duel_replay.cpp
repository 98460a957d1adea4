// The duel's replays: a match is recorded from the moment both sides' stones stand until its result,
// and a recorded one is played back on the same board (Replay::Playback set as the scene opened): the
// sides never take a turn, the director gives the recorded shots, and the counters, the turn banner and
// the result follow as in the match.
#include "game/core/al.h"
#include "game/core/game_state.h"
#include "game/core/player.h"
#include "game/core/player_info.h"
#include "game/modes/duel/duel_texts.h"
#include "game/modes/duel/pvp_game_manager.h"
#include "game/modes/duel/pvp_game_manager_baduk.h"
#include "game/services/localization_keys.h"
#include "game/shell/replay_viewer.h"
#include "game/ui/popup_manager.h"

namespace Pvp {

using Container::Popup::PopupButtonType;
using Container::Popup::PopupManager;

std::vector<Replay::MatchStone> PvpGameManager::MatchStones() const {
    std::vector<Replay::MatchStone> out;
    const Player* sides[2] = {obj_Player1.Get(), obj_Player2.Get()};
    for (uint8_t side = 0; side < 2; ++side) {
        if (!sides[side] || !sides[side]->GetPlayerInfo()) continue;
        for (const eng::Handle<Al>& al : sides[side]->GetPlayerInfo()->ListOfMyAl())
            if (al) out.push_back({al.Get(), side});
    }
    return out;
}

void PvpGameManager::NoteSceneLoaded() {
    loadStep_ = Replay::PhysicsSteps();
    // The board stands still until the replay's match begins: it then runs the steps that the recorded
    // match's first frame held, exactly, whatever this first frame holds.
    if (Replay::Playback()) eng::Time::SetTimeScale(0);
}

void PvpGameManager::CatchUpForPlayback() {
    const Replay::Record* playback = Replay::Playback();
    if (!playback) return;
    eng::Time::SetTimeScale(1);
    catchUpProblem_ = Replay::CatchUp(Replay::PhysicsSteps() - loadStep_, *playback);
}

void PvpGameManager::BeginRecordingOrPlayback() {
    const bool baduk = dynamic_cast<const PvpGameManager_Baduk*>(this) != nullptr;
    const Replay::Mode mode = baduk ? Replay::Mode::Baduk : Replay::Mode::Janggi;
    const Replay::Record* playback = Replay::Playback();
    if (!playback) {
        const int32_t params[4] = {static_cast<int32_t>(pMode),
                                   GameState::ComMaster() ? -1 : GameState::ComLevel(), 0, 0};
        Replay::BeginRecording(mode, params, MatchStones(), Replay::PhysicsSteps() - loadStep_);
        return;
    }
    std::string problem = catchUpProblem_;
    if (problem.empty() && playback->mode != mode) problem = "the replay is of another board";
    Replay::ReplayDirector* director =
        Container::Shell::BeginPlayback(*gameObject(), *playback, MatchStones(), problem);
    if (!director) return;
    replay_ = eng::Handle<Replay::ReplayDirector>(director);
    Container::Shell::ShowReplayViewer(*director);
}

void PvpGameManager::FinishRecording() {
    if (!Replay::Recording()) return;
    Replay::FinishRecording(WinnerSide(), turns_);
}

eng::Routine PvpGameManager::CoReplayProcess() {
    phase_ = DuelPhase::Match;
    eng::Handle<PvpGameManager> self(this);
    if (Replay::ReplayDirector* d = replay_.Get()) {
        d->onShot = [self](int shot) {
            PvpGameManager* m = self.Get();
            Replay::ReplayDirector* d = m ? m->replay_.Get() : nullptr;
            if (!d) return;
            const int side = d->record().stones[d->record().shots[shot].stone].side;
            m->turns_ = shot + 1;
            m->currentSide_ = side;
            m->SetIndicator(side, true);
            m->SetIndicator(1 - side, false);
            m->ShowTurnBanner(side);
        };
    }
    for (;;) {
        Replay::ReplayDirector* d = replay_.Get();
        if (!d || d->finished()) break;
        UpdateUI();
        co_await eng::Wait::NextFrame{};
    }
    UpdateUI();
    SetIndicator(0, false);
    SetIndicator(1, false);
    currentSide_ = -1;
    phase_ = DuelPhase::Over;
    HideTurnBanner();
    // The recorded end is the step of the result, the match's own pause before it included.
    ReplayOver();
}

void PvpGameManager::ReplayOver() {
    Replay::ReplayDirector* d = replay_.Get();
    if (!d) return;
    const bool exact = Container::Shell::FinishPlayback(*d, turns_, WinnerSide(), GetWinner());
    PopupManager* popups = PopupManager::Instance;
    if (!popups) return;
    eng::Handle<PvpGameManager> self(this);
    popups->ShowPopup(Container::Shell::ReplayOverPopup(
        GetWinner(), exact, {PopupButtonType::RePlay, PopupButtonType::GoHome}, [self](PopupButtonType t) {
            if (PvpGameManager* m = self.Get()) m->OnClickedGameOverPopup(t);
        }));
}

}  // namespace Pvp
