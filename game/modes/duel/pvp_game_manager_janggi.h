#pragma once
// The Janggi-board duel: the stones stand where the scene puts them, under one group object per side;
// the manager hands them to the sides unchanged, and its replay buttons reload its own scene.
#include "game/core/derived_component.h"
#include "game/modes/duel/pvp_game_manager.h"

namespace Pvp {

class PvpGameManager_Janggi : public DerivedComponentT<PvpGameManager_Janggi, PvpGameManager> {
    SF_COMPONENT(PvpGameManager_Janggi)
  public:
    /// Parent of side 1's stones as the scene holds them.
    eng::Handle<eng::GameObject> root_blue;
    /// Parent of side 2's stones as the scene holds them.
    eng::Handle<eng::GameObject> root_red;

    template <class V>
    void Fields(V& v) {
        PvpGameManager::Fields(v);
        v("root_blue", root_blue);
        v("root_red", root_red);
    }

    void OnCreateAl() override;
    void OnCreatePlayer(PlayerMode mode) override;
    [[nodiscard]] Container::SceneManageMent::SceneType MatchScene() const override;
};

}  // namespace Pvp
