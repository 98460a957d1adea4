#pragma once
// One side of a match: holds the side's record, drops fallen stones from its list and runs the
// Wait / Play / End turn machine that the match flows drive.
#include <cstdint>
#include <memory>

#include "engine/core/core.h"
#include "game/core/al_controller.h"
#include "game/core/player_info.h"

enum class PlayerState : int32_t { Wait = 0, Play = 1, End = 2 };

class Player : public eng::ComponentT<Player> {
    SF_COMPONENT(Player)
  public:
    std::shared_ptr<PlayerInfo> mInfo;
    /// The flick controller on the same object (a computer side has none).
    eng::Handle<AlController> mController;
    PlayerState obj_CurrentState = PlayerState::Wait;
    /// A state change was requested and not yet taken up.
    bool bIsNewState = false;

    template <class V>
    void Fields(V& v) {
        v("mController", mController);
        v("obj_CurrentState", obj_CurrentState);
        v("bIsNewState", bIsNewState);
    }

    void SetState(PlayerState newState);
    PlayerState GetCurrentPlayerState() const { return obj_CurrentState; }
    /// At least one stone in the record's list (false without a record).
    bool IsAlStillAlive() const;
    int GetAliveAlCount() const;
    /// Stores the record; adds a flick controller to the side's object when it carries none.
    virtual void SetPlayerInfo(std::shared_ptr<PlayerInfo> info);
    /// A human side ignores `otherInfo`; the computer side overrides this.
    virtual void SetPlayerInfo(std::shared_ptr<PlayerInfo> myInfo, std::shared_ptr<PlayerInfo> otherInfo);
    const std::shared_ptr<PlayerInfo>& GetPlayerInfo() const { return mInfo; }
    /// One throw of the line match: activates the side's stone, opens the controller and finishes when
    /// the shot stone has come to rest. Changes neither the state nor the stones' hit reaction.
    eng::Routine PlayForLine();
    /// Floor handler: removes the stone whose object is `dieAl` from the record's list.
    virtual void OnReceive_DieAl(eng::GameObject* dieAl);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

  protected:
    virtual eng::Routine Wait();
    virtual eng::Routine Play();
    virtual eng::Routine End();
    /// Sets IsEffectPossible on every living stone of the side.
    void SetEffectPossible(bool on);
    AlController* Controller() const;

  private:
    eng::Routine CoStateMachine();
    static eng::Routine CoPlayForLine(eng::Handle<Player> self);
    void TakeOwnController();
};
