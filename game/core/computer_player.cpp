/*
 * Runs the computer side's turn as state routines: Play starts the ComputerAI, waits for it to
 * finish and then asks for the End state, while Wait and End idle a frame at a time until a new
 * state is set.
 */
#include "game/core/computer_player.h"

#include "game/core/computer_ai.h"

void ComputerPlayer::SetPlayerInfo(std::shared_ptr<PlayerInfo> myInfo,
                                   std::shared_ptr<PlayerInfo> otherInfo) {
    mInfo = myInfo;
    auto* ai = gameObject()->GetComponent<ComputerAI>();
    if (!ai) ai = gameObject()->AddComponent<ComputerAI>();
    autoPlayer = eng::Handle<ComputerAI>(ai);
    ai->OnInitialize(std::move(myInfo), std::move(otherInfo));
}

eng::Routine ComputerPlayer::Wait() {
    do {
        co_await eng::Wait::NextFrame{};
    } while (!bIsNewState);
}

eng::Routine ComputerPlayer::Play() {
    SetEffectPossible(true);
    if (ComputerAI* ai = autoPlayer.Get()) {
        co_await ai->Play();
        eng::Handle<ComputerAI> h = autoPlayer;
        // The AI's routine returns once the shot is fired, but IsPlaying drops only when the stone
        // rests, so this second wait keeps the turn open. A destroyed AI ends it too.
        co_await eng::Wait::Until([h] {
            ComputerAI* a = h.Get();
            return !a || !a->IsPlaying;
        });
    }
    co_await eng::Wait::NextFrame{};
    SetState(PlayerState::End);
}

eng::Routine ComputerPlayer::End() {
    SetEffectPossible(false);
    do {
        co_await eng::Wait::NextFrame{};
    } while (!bIsNewState);
}
