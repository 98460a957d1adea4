/*
 * Enters the play core's component types in the engine's type registry with one call, which has to
 * come before a prefab file that names them is loaded.
 */
#include "game/core/register_game_core.h"

#include "engine/core/core.h"
#include "game/core/al.h"
#include "game/core/al_controller.h"
#include "game/core/computer_ai.h"
#include "game/core/computer_player.h"
#include "game/core/event_manager.h"
#include "game/core/fall_fade.h"
#include "game/core/floor.h"
#include "game/core/game_state.h"
#include "game/core/player.h"
#include "game/core/replay_director.h"

void RegisterGameCoreTypes() {
    // Each type is entered on its own line; a new component that prefab files should name needs
    // one here as well.
    eng::ComponentTypes::Register<EventManager>();
    eng::ComponentTypes::Register<GameState>();
    eng::ComponentTypes::Register<Al>();
    eng::ComponentTypes::Register<Floor>();
    eng::ComponentTypes::Register<FallFade>();
    eng::ComponentTypes::Register<PlayGround>();
    eng::ComponentTypes::Register<AlController>();
    eng::ComponentTypes::Register<Player>();
    eng::ComponentTypes::Register<ComputerPlayer>();
    eng::ComponentTypes::Register<ComputerAI>();
    eng::ComponentTypes::Register<Replay::ReplayDirector>();
}
