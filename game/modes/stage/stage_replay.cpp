// The stage's replays: a level is recorded from the moment it starts (the start popup's button) until
// its result, and a recorded one is played back on the same level (Replay::Playback set as the scene
// opened): no start popup, no countdown and no stored progress, the director gives the recorded shots
// and the chances and the result follow as in the level.
#include "game/core/al.h"
#include "game/core/player.h"
#include "game/core/player_info.h"
#include "game/core/replay_recorder.h"
#include "game/modes/stage/stage_manager.h"
#include "game/modes/stage/stage_texts.h"
#include "game/shell/replay_viewer.h"
#include "game/ui/popup_info.h"
#include "game/ui/popup_manager.h"

namespace Stage {

using Container::Popup::PopupManager;

std::vector<Replay::MatchStone> StageManager::MatchStones() const {
    std::vector<Replay::MatchStone> out;
    const StagePlayer* player = obj_StagePlayer.Get();
    if (!player) return out;
    const Player* sides[2] = {player->obj_Player.Get(), player->obj_Enemy.Get()};
    for (uint8_t side = 0; side < 2; ++side) {
        if (!sides[side] || !sides[side]->GetPlayerInfo()) continue;
        for (const eng::Handle<Al>& al : sides[side]->GetPlayerInfo()->ListOfMyAl())
            if (al) out.push_back({al.Get(), side});
    }
    return out;
}

void StageManager::NoteStageBuilt() {
    builtStep_ = Replay::PhysicsSteps();
    // The level stands still until the replay begins: it then runs the steps that the recorded level ran
    // before its start, however long the player took to press it.
    if (Replay::Playback()) eng::Time::SetTimeScale(0);
}

void StageManager::BeginRecording() {
    const int32_t params[4] = {nCurrentStage, stageData ? stageData->Chance : 0, 0, 0};
    Replay::BeginRecording(Replay::Mode::Stage, params, MatchStones(), Replay::PhysicsSteps() - builtStep_);
}

void StageManager::FinishRecording(bool isClear) {
    if (!Replay::Recording()) return;
    // A stage's turns are its shots (the countdown may end the level with one in flight).
    const std::optional<Replay::Record> r =
        Replay::FinishRecording(isClear ? 1 : 0, Replay::RecordedShotCount());
    (void)r;
}

void StageManager::StartReplay() {
    const Replay::Record* playback = Replay::Playback();
    if (!playback) return;
    eng::Time::SetTimeScale(1);
    const std::string problem = playback->mode != Replay::Mode::Stage
                                    ? "the replay is of another mode"
                                    : Replay::CatchUp(Replay::PhysicsSteps() - builtStep_, *playback);
    Replay::ReplayDirector* director =
        Container::Shell::BeginPlayback(*gameObject(), *playback, MatchStones(), problem);
    if (!director) return;
    replay_ = eng::Handle<Replay::ReplayDirector>(director);
    phase_ = StagePhase::Playing;
    Container::Shell::ShowReplayViewer(*director);
    StartCoroutine(CoReplay(), "CoReplay");
}

eng::Routine StageManager::CoReplay() {
    const int chance = stageData ? stageData->Chance : 0;
    for (;;) {
        Replay::ReplayDirector* d = replay_.Get();
        if (!d || d->finished()) break;
        if (StagePlayer* p = obj_StagePlayer.Get()) {
            p->nCurrentStep = d->shotsGiven();
            if (UIStageTopDisplay* u = obj_uiDisplay.Get()) {
                u->UpdateChanceUI(chance - d->shotsGiven());
                // The countdown as it ran in the level: by the fixed steps played, so it pauses, steps
                // and runs at 0.5x / 2x with the replay.
                u->ShowTimeLeft(UIStageTopDisplay::SecondsLeftAt(static_cast<double>(d->Step()) *
                                                                 eng::Time::fixedDeltaTime()));
            }
        }
        co_await eng::Wait::NextFrame{};
    }
    Replay::ReplayDirector* d = replay_.Get();
    if (!d) co_return;
    const StagePlayer* sp = obj_StagePlayer.Get();
    const Player* p = sp ? sp->obj_Player.Get() : nullptr;
    const Player* e = sp ? sp->obj_Enemy.Get() : nullptr;
    const bool cleared = p && p->IsAlStillAlive() && e && !e->IsAlStillAlive();
    phase_ = StagePhase::Over;
    result_ = cleared;
    // A stage's turns are its shots.
    const bool exact = Container::Shell::FinishPlayback(
        *d, d->shotsGiven(), cleared ? 1 : 0, Texts::Get(cleared ? Texts::ClearTitle : Texts::FailTitle));
    PopupManager* popups = PopupManager::Instance;
    if (!popups) co_return;
    eng::Handle<StageManager> self(this);
    // The level's own result text ("Stage Clear" is the title in every language).
    popups->ShowPopup(Container::Shell::ReplayOverPopup(
        Texts::Get(cleared ? Texts::ClearBody : Texts::FailBody), exact,
        {PopupButtonType::GoHome, PopupButtonType::RePlay}, [self](PopupButtonType t) {
            if (StageManager* m = self.Get()) m->OnClickedMenu(t);
        }));
}

}  // namespace Stage
