#pragma once
// The shot loop of a level: the player's side shoots, one turn per chance, at a target side that never
// plays, until the player has no stone, the targets have none or the chances are used up; then the
// finish action hears whether the level was cleared.
#include <functional>

#include "engine/core/core.h"
#include "game/core/player.h"
#include "game/modes/stage/ui_stage_top_display.h"
#include "game/ui/slide_menu.h"

namespace Stage {

class StagePlayer : public eng::ComponentT<StagePlayer> {
    SF_COMPONENT(StagePlayer)
  public:
    /// Seconds the banner shows before the turn opens, after a turn, and before the result.
    static constexpr float kBannerSeconds = 2, kAfterTurnSeconds = 1, kResultDelay = 0.5f;

    eng::Handle<Player> obj_Player;
    eng::Handle<Player> obj_Enemy;
    eng::Handle<Common::UISlideMenu> uiSlideMenu;
    eng::Handle<UIStageTopDisplay> obj_uiDisplay;
    /// Told the result once.
    std::function<void(bool)> OnFinishGame;
    /// Number of the current shot, from 1.
    int nCurrentStep = 1;

    template <class V>
    void Fields(V& v) {
        v("obj_Player", obj_Player);
        v("obj_Enemy", obj_Enemy);
        v("uiSlideMenu", uiSlideMenu);
        v("obj_uiDisplay", obj_uiDisplay);
        v("nCurrentStep", nCurrentStep);
    }

    /// Shots left.
    [[nodiscard]] int Chance() const { return m_nChance; }
    void SetChance(int chance) { m_nChance = chance; }

    /// Gives both sides their records and stone lists (the active stones under each side's object).
    virtual void CreatePlayer(int chance);
    /// Stores `finishAction` and starts the shot loop.
    virtual void Play(std::function<void(bool)> finishAction);
    /// The player has no stone, the targets have none, or no chance is left.
    [[nodiscard]] bool IsGameOver() const;
    /// Ends the shot loop without a result (the level was decided elsewhere) and closes the player's input.
    void Stop();
    /// The shot loop runs.
    [[nodiscard]] bool IsPlaying() const { return loop_.IsRunning(); }

  private:
    eng::Routine CoShotLoop();
    int m_nChance = 0;
    eng::RoutineHandle loop_;
};

}  // namespace Stage
