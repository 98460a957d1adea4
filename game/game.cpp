#include "game/game.h"

#include "game/core/register_game_core.h"
#include "game/scenes/al_sandbox.h"
#include "game/services/object_pool_service.h"
#include "game/services/register_localization.h"
#include "game/services/sound_service.h"

namespace game {

void RegisterGameTypes() {
    RegisterGameCoreTypes();
    RegisterLocalizationTypes();
    Container::Sound::RegisterSoundTypes();
    Container::ObjectPooling::RegisterPoolTypes();
}

void RegisterGameScenes() {
    RegisterSandboxScene();
}

}  // namespace game
