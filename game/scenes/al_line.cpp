/*
 * Builds the Line match from Kit parts: the scenery first, then the manager and its templates, and
 * last Kit::Wire, which joins the manager to the parts it works with.
 */
#include "game/scenes/al_line.h"

#include "game/modes/duel/duel_scene_kit.h"
#include "game/modes/line/line_scene_kit.h"

void BuildAlLine(eng::Scene&) {
    using namespace Line;
    Pvp::Kit::EnsureServiceScene();
    Kit::MakeLights();
    FollowCamera* camera = Kit::MakeCamera();
    eng::GameObject* lane = Kit::MakeLane();
    eng::GameObject* goal = Kit::MakeGoal();
    Kit::MakeMarks(*lane);
    Kit::MakeDrop();

    eng::GameObject* managerObject = eng::GameObject::Create("LineManager");
    auto* manager = managerObject->AddComponent<LineManager>();
    Player* player = Kit::MakePlayerTemplate(managerObject->transform());
    Al* stone = Kit::MakeStoneTemplate(managerObject->transform());
    eng::GameObject* players = eng::GameObject::Create("root_player");
    const Kit::Screen screen = Kit::MakeScreen();
    // Wire takes the stone by reference, so a null one has to end the build here; the manager then
    // stays unwired.
    if (!stone) {
        eng::Log::Error("AlLine: the stone prefab MapParts/LineAl is missing");
        return;
    }
    Kit::Wire(*manager, *camera, *lane, *goal, *player, *stone, *players, screen);
}

void RegisterAlLineScene() { eng::SceneManager::Register("AlLine", BuildAlLine); }
