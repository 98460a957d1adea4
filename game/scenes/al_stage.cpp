/*
 * Puts together the scene for one stage level. It creates the lights, the camera, the ground root,
 * two Player sides and the HUD first, then one flow object whose loader, shot, manager and hint
 * components receive handles to them. The code sets up no turns itself; it only wires the parts
 * that will run them. The HUD's two buttons lead back into the hint and the manager through
 * handles that are resolved at each tap.
 */
#include "game/scenes/al_stage.h"

#include "engine/ui/button.h"
#include "game/camera/target_follow.h"
#include "game/core/al_controller.h"
#include "game/core/player.h"
#include "game/modes/duel/duel_scene_kit.h"
#include "game/modes/duel/flick_aim.h"
#include "game/modes/stage/stage_hint.h"
#include "game/modes/stage/stage_hud.h"
#include "game/modes/stage/stage_look.h"
#include "game/modes/stage/stage_manager.h"
#include "game/ui/palette.h"

void BuildAlStage(eng::Scene&) {
    using namespace Stage;
    Pvp::Kit::EnsureServiceScene();
    Pvp::Kit::MakeLights();
    Look::EnsureRenderAssets();
    const Pvp::Kit::MatchView view = Pvp::Kit::MakeMatchCamera();
    view.camera->AddComponent<TargetFollow>();

    eng::GameObject* ground = eng::GameObject::Create("root_Ground");
    // The player's side: a flick controller and the turn machine; the level's stones go under root_Player.
    eng::GameObject* playerSide = eng::GameObject::Create("Player");
    playerSide->AddComponent<AlController>()->pickingColor = Palette::kPickGlow;
    auto* player = playerSide->AddComponent<Player>();
    // Parented to the side's own object, so whatever is put under this root is also a descendant
    // of the Player.
    eng::GameObject* rootPlayer = eng::GameObject::Create("root_Player", &playerSide->transform());
    // The targets' side never plays.
    eng::GameObject* enemySide = eng::GameObject::Create("Enemy");
    // A Player is still needed here, because the shot component below takes a handle to one for
    // both sides.
    auto* enemy = enemySide->AddComponent<Player>();
    eng::GameObject* rootEnemy = eng::GameObject::Create("root_Enemy", &enemySide->transform());

    const StageHud hud = MakeStageHud();

    eng::GameObject* flow = eng::GameObject::Create("StageManager");
    auto* loader = flow->AddComponent<StageLoader>();
    loader->root_Ground = eng::Handle<eng::GameObject>(ground);
    loader->root_Player = eng::Handle<eng::GameObject>(rootPlayer);
    loader->root_Enemy = eng::Handle<eng::GameObject>(rootEnemy);
    auto* shots = flow->AddComponent<StagePlayer>();
    shots->obj_Player = eng::Handle<Player>(player);
    shots->obj_Enemy = eng::Handle<Player>(enemy);
    shots->uiSlideMenu = eng::Handle<Common::UISlideMenu>(hud.banner);
    shots->obj_uiDisplay = eng::Handle<UIStageTopDisplay>(hud.display);
    auto* manager = flow->AddComponent<StageManager>();
    manager->obj_uiDisplay = eng::Handle<UIStageTopDisplay>(hud.display);
    manager->mCamera = eng::Handle<Common::MultiTouchCamera>(view.navigator);
    // The hint shows its shot with the duel's flick arrow.
    auto* aim = eng::GameObject::Create("FlickAim")->AddComponent<Pvp::FlickAim>();
    auto* hint = flow->AddComponent<StageHint>();
    hint->obj_StagePlayer = eng::Handle<StagePlayer>(shots);
    hint->aim = eng::Handle<Pvp::FlickAim>(aim);
    manager->obj_Hint = eng::Handle<StageHint>(hint);
    // The HUD must supply both button objects, since they are used without a null check. One
    // without a Button component merely gets no listener.
    if (auto* b = hud.hintButton->GetComponent<eng::Button>()) {
        hint->button = eng::Handle<eng::Button>(b);
        // The listener holds a handle, not the raw pointer: once the hint is destroyed, Get()
        // returns null and a tap does nothing.
        eng::Handle<StageHint> h(hint);
        b->onClick.AddListener([h] {
            if (StageHint* s = h.Get()) s->OnClickedHint();
        });
    }
    if (auto* b = hud.menuButton->GetComponent<eng::Button>()) {
        eng::Handle<StageManager> m(manager);
        b->onClick.AddListener([m] {
            if (StageManager* s = m.Get()) s->ShowMenu();
        });
    }
}

void RegisterAlStageScene() { eng::SceneManager::Register("AlStage", BuildAlStage); }
