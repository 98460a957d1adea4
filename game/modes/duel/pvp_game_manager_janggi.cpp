/*
 * Hands the stone objects already standing in the scene to the two sides and puts their number on
 * both counters. OnCreateAl needs the sides that OnCreatePlayer creates, and TakeStones does the
 * moving, once per group.
 */
#include "game/modes/duel/pvp_game_manager_janggi.h"

#include "game/core/al.h"

namespace Pvp {

using Container::SceneManageMent::SceneType;

void PvpGameManager_Janggi::OnCreatePlayer(PlayerMode mode) { PvpGameManager::OnCreatePlayer(mode); }

namespace {
/// Moves every child of `root` under `side`, last child first, keeping world poses; returns their stones
/// in that order.
std::vector<Al*> TakeStones(eng::GameObject* root, Player* side) {
    std::vector<Al*> list;
    if (!root || !side) return list;
    // SetParent takes the child out of `root`, so counting down keeps the remaining indices valid;
    // counting up would skip every second child. A child without an Al still moves but stays off
    // the list.
    for (int index = root->transform().childCount() - 1; index >= 0; --index) {
        eng::Transform* child = root->transform().GetChild(index);
        if (Al* a = child->gameObject().GetComponent<Al>()) list.push_back(a);
        child->SetParent(&side->transform(), true);
    }
    return list;
}
}  // namespace

void PvpGameManager_Janggi::OnCreateAl() {
    eng::GameObject* blue = root_blue.Get();
    eng::GameObject* red = root_red.Get();
    Player* side1 = obj_Player1.Get();
    Player* side2 = obj_Player2.Get();
    if (!blue || !red || !side1 || !side2) {
        eng::Log::Error("PvpGameManager_Janggi: the stone groups or the sides are missing");
        return;
    }
    // Read before TakeStones runs, which leaves the group without children.
    const int n = blue->transform().childCount();
    for (auto& t : text_Cnt)
        if (eng::Text* text = t.Get()) text->text = std::to_string(n);
    side1->GetPlayerInfo()->SetListOfMyAl(TakeStones(blue, side1));
    side2->GetPlayerInfo()->SetListOfMyAl(TakeStones(red, side2));
}

SceneType PvpGameManager_Janggi::MatchScene() const { return SceneType::AlPvp_Janggi_Game; }

}  // namespace Pvp
