#pragma once
// The computer side: a Player whose turn drives a ComputerAI instead of a flick controller.
#include "game/core/computer_ai.h"
#include "game/core/derived_component.h"
#include "game/core/player.h"

class ComputerPlayer : public DerivedComponentT<ComputerPlayer, Player> {
    SF_COMPONENT(ComputerPlayer)
  public:
    eng::Handle<ComputerAI> autoPlayer;

    template <class V>
    void Fields(V& v) {
        Player::Fields(v);
        v("autoPlayer", autoPlayer);
    }

    /// Stores `myInfo`, adds a ComputerAI to the side's object when it has none and initialises it
    /// with both records.
    void SetPlayerInfo(std::shared_ptr<PlayerInfo> myInfo, std::shared_ptr<PlayerInfo> otherInfo) override;
    using Player::SetPlayerInfo;

    /// The computer side takes no flick controller.
    void Awake() override {}

  protected:
    eng::Routine Wait() override;
    eng::Routine Play() override;
    eng::Routine End() override;
};
