/*
 * Plays the turns of one level and decides whether it was cleared. CreatePlayer has to run first,
 * since it sets the chances and the stone lists of both sides; Play then starts CoShotLoop, which
 * opens the player's turn through its state and waits for that state to become End. The loop ends
 * by itself and reports through OnFinishGame, or Stop ends it without a report.
 */
#include "game/modes/stage/stage_player.h"

#include "game/core/al.h"
#include "game/core/player_info.h"
#include "game/modes/stage/stage_texts.h"

namespace Stage {

namespace {
std::vector<Al*> ActiveStonesUnder(const Player& side) {
    std::vector<Al*> out;
    for (Al* al : side.gameObject()->GetComponentsInChildren<Al>(false)) out.push_back(al);
    return out;
}
}  // namespace

void StagePlayer::CreatePlayer(int chance) {
    if (Player* p = obj_Player.Get()) {
        p->SetPlayerInfo(PlayerInfo::Builder().SetPlayerType(PlayerType::Player1).SetName("Player").Build());
        p->GetPlayerInfo()->SetListOfMyAl(ActiveStonesUnder(*p));
    } else {
        eng::Log::Error("StagePlayer: obj_Player is not set");
    }
    if (Player* e = obj_Enemy.Get()) {
        e->SetPlayerInfo(PlayerInfo::Builder().SetPlayerType(PlayerType::Enemy).SetName("Enemy").Build());
        e->GetPlayerInfo()->SetListOfMyAl(ActiveStonesUnder(*e));
    } else {
        eng::Log::Error("StagePlayer: obj_Enemy is not set");
    }
    m_nChance = chance;
}

void StagePlayer::Play(std::function<void(bool)> finishAction) {
    OnFinishGame = std::move(finishAction);
    loop_ = StartCoroutine(CoShotLoop(), "CoShotLoop");
}

bool StagePlayer::IsGameOver() const {
    const Player* p = obj_Player.Get();
    const Player* e = obj_Enemy.Get();
    // A side that is not set counts as over, so no turn is opened for a missing player or target.
    return !p || !p->IsAlStillAlive() || !e || !e->IsAlStillAlive() || m_nChance <= 0;
}

void StagePlayer::Stop() {
    StopCoroutine("CoShotLoop");
    OnFinishGame = nullptr;
    if (Player* p = obj_Player.Get()) {
        if (AlController* c = p->mController.Get()) c->SetIsControlPossible(false);
        p->SetState(PlayerState::Wait);
    }
    if (Common::UISlideMenu* banner = uiSlideMenu.Get()) banner->Hide();
}

eng::Routine StagePlayer::CoShotLoop() {
    while (!IsGameOver()) {
        if (Common::UISlideMenu* banner = uiSlideMenu.Get())
            banner->Show(Texts::Get(Texts::Chance, std::to_string(nCurrentStep)));
        co_await eng::Wait::Seconds{kBannerSeconds};
        if (Player* p = obj_Player.Get()) p->SetState(PlayerState::Play);
        co_await eng::Wait::Until([this] {
            Player* p = obj_Player.Get();
            return !p || p->GetCurrentPlayerState() == PlayerState::End;
        });
        if (Player* p = obj_Player.Get()) p->SetState(PlayerState::Wait);
        co_await eng::Wait::Seconds{kAfterTurnSeconds};
        if (Common::UISlideMenu* banner = uiSlideMenu.Get()) banner->Hide();
        // With 2 chances the first pass leaves 1 and step 2, the second leaves 0 and step 3, and
        // the loop ends, unless a side ran out of stones earlier.
        --m_nChance;
        if (UIStageTopDisplay* d = obj_uiDisplay.Get()) d->UpdateChanceUI(m_nChance);
        ++nCurrentStep;
    }
    co_await eng::Wait::Seconds{kResultDelay};
    if (OnFinishGame) {
        const Player* p = obj_Player.Get();
        const Player* e = obj_Enemy.Get();
        // Chances are left out here: dropping the last target with the last shot clears the level,
        // while losing the last own stone in the same shot fails it.
        const bool cleared = p && p->IsAlStillAlive() && e && !e->IsAlStillAlive();
        // Moved out first because the callback can lead back to Stop, which empties OnFinishGame;
        // the function being run must not be destroyed during its own call.
        auto finish = std::move(OnFinishGame);
        OnFinishGame = nullptr;
        finish(cleared);
    }
}

}  // namespace Stage
