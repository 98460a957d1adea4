#pragma once
// The stage scene's screen: the top panel with level, shots left and the countdown, the hearts row
// with the hint and menu buttons, and the chance banner.
#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/modes/stage/ui_stage_top_display.h"
#include "game/ui/slide_menu.h"

namespace Stage {

struct StageHud {
    eng::GameObject* canvas = nullptr;
    UIStageTopDisplay* display = nullptr;
    Common::UISlideMenu* banner = nullptr;
    eng::GameObject* menuButton = nullptr;
    eng::GameObject* hintButton = nullptr;
};

/// Builds the screen on a canvas of its own; the display component sits on the canvas.
StageHud MakeStageHud();

}  // namespace Stage
