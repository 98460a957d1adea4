#pragma once
// The stage's hint, one a level: pressed during the player's turn, the shot search plays shots of the
// player's stones ahead on the real physics (spread over a few frames, within a budget) and the flick
// arrow shows the best one, from its stone, for two seconds. The level's result says that a hint was
// used. A pick while the search runs cancels it, and the hint stays unused.
#include <memory>
#include <optional>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/core/shot_search.h"
#include "game/modes/duel/flick_aim.h"
#include "game/modes/stage/stage_player.h"

namespace Stage {

class StageHint : public eng::ComponentT<StageHint> {
    SF_COMPONENT(StageHint)
  public:
    /// Seconds the hint's arrow shows.
    static constexpr float kShowSeconds = 2.0f;
    /// The search's budget: a stage level has few stones, so it looks at many shots.
    static constexpr ShotSearch::Budget kBudget{
        .maxShots = 360, .maxWork = 400'000, .sliceWork = 6'000, .maxMillis = 600};

    eng::Handle<StagePlayer> obj_StagePlayer;
    eng::Handle<Pvp::FlickAim> aim;
    eng::Handle<eng::Button> button;

    template <class V>
    void Fields(V& v) {
        v("obj_StagePlayer", obj_StagePlayer);
        v("aim", aim);
        v("button", button);
    }

    /// The button: starts the search when a hint can be given now.
    void OnClickedHint();
    /// The player's turn is open, every stone rests, and this level's hint is still to be had.
    [[nodiscard]] bool CanHint() const;
    /// This level's hint was given.
    [[nodiscard]] bool used() const { return used_; }
    [[nodiscard]] bool searching() const { return plan_ != nullptr; }
    /// The shot the hint showed, and the index of its stone in the player's list.
    [[nodiscard]] const std::optional<ShotSearch::Shot>& shot() const { return shot_; }

    void Update() override;

  private:
    [[nodiscard]] ShotSearch::Table Stones() const;
    void Show(const ShotSearch::Shot& shot);

    std::shared_ptr<ShotSearch::Planner> plan_;
    ShotSearch::Table table_;
    std::optional<ShotSearch::Shot> shot_;
    bool used_ = false;
};

}  // namespace Stage
