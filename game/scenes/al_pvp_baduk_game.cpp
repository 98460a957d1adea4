/*
 * Sets up the Go-board duel by making the view, board, side templates and HUD and wiring them to a
 * PvpGameManager_Baduk, which also gets the stone prefab and the materials; no stone is put on the
 * board here.
 */
#include "game/scenes/al_pvp_baduk_game.h"

#include "game/core/al.h"
#include "game/core/enum_manager.h"
#include "game/core/stone_prefab.h"
#include "game/modes/duel/debug_rays.h"
#include "game/modes/duel/duel_look.h"
#include "game/modes/duel/duel_navigation.h"
#include "game/modes/duel/duel_scene_kit.h"
#include "game/modes/duel/duel_texts.h"
#include "game/modes/duel/pvp_game_manager_baduk.h"
#include "game/ui/palette.h"

void BuildAlPvpBadukGame(eng::Scene&) {
    using namespace Pvp;
    Kit::EnsureServiceScene();
    Kit::MakeLights();
    const Kit::MatchView view = Kit::MakeMatchCamera();
    Kit::MakeBoard("MapParts/DuelBadukBoard");

    eng::GameObject* managerObject = eng::GameObject::Create("PvpGameManager");
    auto* manager = managerObject->AddComponent<PvpGameManager_Baduk>();
    const Kit::SideTemplates sides = Kit::MakeSideTemplates(managerObject->transform());
    // Read once while the scene is built, so playerMode has to be set before it opens; here it
    // only picks side 2's name.
    const bool twoPeople = EnumManager::playerMode == EnumManager::PlayerMode::ePvsP;
    const Kit::Hud hud = Kit::MakeHud(false, twoPeople ? Texts::Player2 : Texts::Computer);
    Kit::Wire(*manager, view, sides, hud);
    Kit::MakeNavigation(view, hud);
    managerObject->AddComponent<DebugRayView>();

    if (eng::GameObject* stone = LoadStonePrefab("MapParts/DuelGoStone"))
        manager->al = eng::Handle<Al>(stone->GetComponent<Al>());
    // Index 0 is black for side 1, index 1 is white for side 2.
    manager->al_Mat = {{Look::kStoneMaterial, Palette::kBlackStone},
                       {Look::kStoneMaterial, Palette::kWhiteStone}};
}

void RegisterAlPvpBadukGameScene() { eng::SceneManager::Register("AlPvp_Baduk_Game", BuildAlPvpBadukGame); }
