/*
 * Hands the component classes of the Line screen to the engine's type registry, one Register call
 * per class. It creates no component itself; it has to run before a prefab that names one of these
 * types is loaded.
 */
#include "game/modes/line/register_line.h"

#include "engine/core/core.h"
#include "game/modes/line/lane_dressing.h"
#include "game/modes/line/line_hud_parts.h"
#include "game/modes/line/line_manager.h"
#include "game/modes/line/line_stone_mark.h"
#include "game/modes/line/ui_line_event_receiver.h"
#include "game/modes/line/ui_line_move_button.h"
#include "game/modes/line/ui_line_select_menu.h"
#include "game/modes/line/ui_line_top_display.h"

namespace Line {

void RegisterLineTypes() {
    eng::ComponentTypes::Register<LineManager>();
    eng::ComponentTypes::Register<UILineSelectMenu>();
    eng::ComponentTypes::Register<UILineMoveButton>();
    eng::ComponentTypes::Register<UILineEventReceiver>();
    eng::ComponentTypes::Register<UILineTopDisplay>();
    // UIRankItem is declared beside the top display, in ui_line_top_display.h, so it has no header
    // of its own.
    eng::ComponentTypes::Register<UIRankItem>();
    eng::ComponentTypes::Register<LineStoneMark>();
    eng::ComponentTypes::Register<LaneMarks>();
    eng::ComponentTypes::Register<LaneLamp>();
    eng::ComponentTypes::Register<LineBannerMarker>();
    eng::ComponentTypes::Register<LineGoalChip>();
}

}  // namespace Line
