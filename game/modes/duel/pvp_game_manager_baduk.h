#pragma once
// The Go-board duel: every stone is cloned from one template. Side 1's stones (and side 2's in 1P vs
// 2P) stand where the players tapped them on the placement screen; the computer's stones get random,
// non-overlapping positions within a fixed rectangle of its half of the board.
#include <vector>

#include "game/core/al.h"
#include "game/core/derived_component.h"
#include "game/modes/duel/al_material.h"
#include "game/modes/duel/pvp_game_manager.h"

namespace Pvp {

class PvpGameManager_Baduk : public DerivedComponentT<PvpGameManager_Baduk, PvpGameManager> {
    SF_COMPONENT(PvpGameManager_Baduk)
  public:
    /// Stones per side when the shared state holds none.
    static constexpr int kDefaultCount = 5;
    /// Object layers of the stones: side 1, the computer, side 2 played by a person.
    static constexpr int kLayerSide1 = 8, kLayerComputer = 9, kLayerSide2 = 10;
    /// The computer's rectangle (world x and z), the drop height and the least spacing of its stones.
    static constexpr float kRandomXMin = -4, kRandomXMax = 4, kRandomZNear = 0.5f, kRandomZFar = 4;
    static constexpr float kRandomY = 1.5f, kMinSpacing = 1.0f;
    /// Draws after which GetRandomPosition gives up looking for a free spot (never reached with the
    /// 12 stones a side the placement screen allows; a larger count would otherwise never finish).
    static constexpr int kMaxDraws = 100000;

    /// Template cloned for every stone (kept inactive).
    eng::Handle<Al> al;
    /// Element 0: side 1's material; element 1: side 2's.
    std::vector<AlMaterial> al_Mat;

    template <class V>
    void Fields(V& v) {
        PvpGameManager::Fields(v);
        v("al", al);
        v("al_Mat", al_Mat);
    }

    void OnCreatePlayer(PlayerMode mode) override;
    void OnCreateAl() override;
    /// A random point (x in [-4, 4], y 1.5, z between 4 and 0.5) at least 1.0 from every stone of the
    /// list; an overlapping draw is logged ("겹침 상황 발생!!") and drawn again.
    eng::Vec3 GetRandomPosition(const std::vector<Al*>& list_AnotherAl);

  private:
    /// GetRandomPosition's draws, on the computer's half (zSign 1) or mirrored onto side 1's (-1).
    eng::Vec3 DrawFreePosition(const std::vector<Al*>& list_AnotherAl, float zSign);
    Al* CloneStone(Player& side, const eng::Vec3& position, int materialIndex, int layer,
                   const std::string& name);
};

}  // namespace Pvp
