#pragma once
// The pieces of the Line scene, so that its builder reads like its scene data: the lane world (lane,
// goal, distance marks, the drop below, the camera, the stone and player templates) and the screen
// (player-count chooser, move panel, ranking table, banner, goal chip, menu button).
#include <array>

#include "engine/core/core.h"
#include "game/camera/follow_camera.h"
#include "game/core/al.h"
#include "game/core/player.h"
#include "game/modes/line/line_manager.h"
#include "game/modes/line/ui_line_select_menu.h"
#include "game/modes/line/ui_line_top_display.h"
#include "game/ui/slide_menu.h"

namespace Line::Kit {

/// The camera's start pose: behind and above the start line, looking down the lane. From there a
/// portrait screen shows the whole width of the lane at the start line, and the goal in its middle.
inline constexpr eng::Vec3 kCameraStart{0, 11, -15};
inline constexpr eng::Vec3 kCameraLookAt{0, 0, 22};
inline constexpr float kFieldOfView = 60.0f;

// ---- the world ----

/// The lamp and fill (the duel's), with the lamp's pool and shadows following the camera's view.
eng::GameObject* MakeLights();
/// The camera with its FollowCamera, at the start pose.
FollowCamera* MakeCamera();
/// The lane: polished wood, kLaneWidth wide, growing from its back end; the PlayGround of the mode.
eng::GameObject* MakeLane();
/// The goal line with its glow and the two posts, at the goal's start place.
eng::GameObject* MakeGoal();
/// The start line and the distance marks every 5 units, shown as far as the lane reaches.
void MakeMarks(eng::GameObject& lane);
/// The floor volume below the lane (a stone that enters it is dead) and the dark catcher under it.
void MakeDrop();
/// The player template (a person with a flick controller) under `parent`, inactive.
Player* MakePlayerTemplate(eng::Transform& parent);
/// The stone template from its prefab, inactive, waiting at the start place under `parent`.
Al* MakeStoneTemplate(eng::Transform& parent);

// ---- the screen ----

struct Screen {
    eng::GameObject* canvas = nullptr;
    UILineSelectMenu* chooser = nullptr;
    eng::GameObject* movePanel = nullptr;
    UILineTopDisplay* ranking = nullptr;
    Common::UISlideMenu* banner = nullptr;
    eng::GameObject* menuButton = nullptr;
};
/// Builds the whole screen (everything hidden that waits for its stage).
Screen MakeScreen();

/// Fills the manager's scene references from the parts above and binds the screen's buttons.
void Wire(LineManager& manager, FollowCamera& camera, eng::GameObject& lane, eng::GameObject& goal,
          Player& playerTemplate, Al& stoneTemplate, eng::GameObject& playerRoot, const Screen& screen);

}  // namespace Line::Kit
