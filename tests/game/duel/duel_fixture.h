#pragma once
// The duel on the real engine, headless: the game scene fixture (support/game/scene_test.h) with the
// duel's own steps: placed stones, opening a duel in a play mode, its sides and turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "game/core/al.h"
#include "game/core/enum_manager.h"
#include "game/core/game_state.h"
#include "game/core/player.h"
#include "game/modes/duel/duel_look.h"
#include "game/modes/duel/pvp_game_manager.h"
#include "game/modes/duel/pvp_game_manager_baduk.h"
#include "game/modes/duel/pvp_game_manager_janggi.h"
#include "game/modes/duel/pvp_position_setter.h"
#include "support/game/scene_test.h"

namespace duel {

inline constexpr float kDt = sftest::kSceneDt;
using Container::Popup::PopupButtonType;
using Container::Popup::PopupManager;
using Mode = EnumManager::PlayerMode;
using sftest::DragEvent;
using sftest::KeyPressEvent;
using sftest::TapEvent;

class DuelTest : public sftest::SceneTest {
  protected:
    DuelTest() : SceneTest("duel_") {}

    Pvp::PvpGameManager* Manager() const { return Find<Pvp::PvpGameManager>(); }
    static std::vector<Al*> Stones(const Player* side) {
        std::vector<Al*> out;
        if (!side || !side->GetPlayerInfo()) return out;
        for (const auto& h : side->GetPlayerInfo()->ListOfMyAl())
            if (Al* a = h.Get()) out.push_back(a);
        return out;
    }
    static std::string CounterText(const Pvp::PvpGameManager& m, int side) {
        const eng::Text* t = m.text_Cnt.at(side).Get();
        return t ? t->text : std::string();
    }

    /// Taps board point (x, z) on the board's surface.
    void TapBoard(float x, float z) { Tap(Pixel({x, Pvp::Look::kBoardTop, z})); }
    /// A flick of `stone`: pressed on its top, dragged `length` world units towards `direction`
    /// (horizontal) over `seconds`.
    eng::ScriptEvent FlickEvent(const Al& stone, eng::Vec3 direction, float length, double seconds) const {
        const eng::Vec3 c = stone.transform().position();
        const eng::Vec3 top(c.x, c.y + 0.1f, c.z);
        direction.y = 0;
        const eng::Vec3 end = top + eng::Vector3::Normalized(direction) * length;
        return DragEvent(0, Pixel(top), Pixel(end), seconds);
    }

    // ---- a duel ----
    /// Stores placed positions as the placement screen would (on the board, 0.3 above its surface).
    static void StorePlacements(const std::vector<eng::Vec2>& side1, const std::vector<eng::Vec2>& side2) {
        GameState::SetTotalAlCnt(static_cast<int>(side1.size()));
        GameState::Init();
        GameState::CreateArray();
        const float y = Pvp::Look::kBoardTop + 0.3f;
        for (auto p : side1) GameState::AddPos({p.x, y, p.y}, true);
        for (auto p : side2) GameState::AddPos({p.x, y, p.y}, false);
    }
    /// Opens a duel scene in `mode` and runs until its manager has created the sides.
    void OpenDuel(const std::string& scene, Mode mode) {
        EnumManager::playerMode = mode;
        Open(scene);
        ASSERT_TRUE(
            RunUntil([&] { return Manager() && Manager()->obj_Player1 && Manager()->obj_Player2; }, 3));
    }
    /// Runs until the match routine has begun side `side`'s turn (turn number `turn`).
    /// A person takes a moment to react: the turn's side has opened its controls by the time this returns.
    bool RunUntilTurn(int turn, float maxSeconds = 30) {
        const bool ok = RunUntil(
            [&] { return Manager() && Manager()->turnCount() >= turn && Manager()->currentSide() >= 0; },
            maxSeconds);
        Seconds(0.2f);
        return ok;
    }
    Player* Side(int i) const {
        auto* m = Manager();
        return m ? (i == 0 ? m->obj_Player1.Get() : m->obj_Player2.Get()) : nullptr;
    }
    /// Pushes a stone over the board's edge nearest to it; it falls into the floor volume.
    static void PushOff(Al& stone) {
        eng::Vec3 p = stone.transform().position();
        p.x = p.x < 0 ? -9.0f : 9.0f;
        if (auto* body = stone.gameObject()->GetComponent<eng::Rigidbody>()) {
            body->MovePosition(p);
            body->SetVelocity({0, 0, 0});
        }
    }
};

}  // namespace duel
