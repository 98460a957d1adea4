/*
 * Puts the duel's component types into the engine's type table in one pass. The function has no
 * guard or state of its own, so a second call repeats the same Register calls, and a new duel
 * component needs its line here before a prefab can name it.
 */
#include "game/modes/duel/register_duel.h"

#include "engine/core/core.h"
#include "game/modes/duel/debug_rays.h"
#include "game/modes/duel/duel_navigation.h"
#include "game/modes/duel/duel_scene_kit.h"
#include "game/modes/duel/flick_aim.h"
#include "game/modes/duel/pvp_game_manager.h"
#include "game/modes/duel/pvp_game_manager_baduk.h"
#include "game/modes/duel/pvp_game_manager_janggi.h"
#include "game/modes/duel/pvp_position_setter.h"

namespace Pvp {

void RegisterDuelTypes() {
    eng::ComponentTypes::Register<PvpUIMyTurn>();
    eng::ComponentTypes::Register<PvpGameManager_Baduk>();
    eng::ComponentTypes::Register<PvpGameManager_Janggi>();
    eng::ComponentTypes::Register<PvPPositionSetter>();
    eng::ComponentTypes::Register<DuelPulse>();
    eng::ComponentTypes::Register<FlickAim>();
    eng::ComponentTypes::Register<DuelNavigation>();
    eng::ComponentTypes::Register<DebugRayView>();
}

}  // namespace Pvp
