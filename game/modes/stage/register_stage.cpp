/*
 * Enters the Stage mode components in the engine's type registry; a new component of this mode
 * needs its own Register call here before it can be found by name.
 */
#include "game/modes/stage/register_stage.h"

#include "engine/core/core.h"
#include "game/modes/stage/stage_hint.h"
#include "game/modes/stage/stage_loader.h"
#include "game/modes/stage/stage_manager.h"
#include "game/modes/stage/stage_player.h"
#include "game/modes/stage/ui_stage_top_display.h"

namespace Stage {

void RegisterStageTypes() {
    eng::ComponentTypes::Register<StageLoader>();
    eng::ComponentTypes::Register<StagePlayer>();
    eng::ComponentTypes::Register<UIStageTopDisplay>();
    eng::ComponentTypes::Register<StageManager>();
    eng::ComponentTypes::Register<StageHint>();
}

}  // namespace Stage
