/*
 * Ties the game's modules together: one function registers their types, one their scenes, and one
 * puts process-wide state back to its start. Each just calls into the modules in turn and keeps
 * nothing itself, so a new module has to be added by hand to the lists it needs.
 */
#include "game/game.h"

#include "game/camera/register_camera.h"
#include "game/core/enum_manager.h"
#include "game/core/floor.h"
#include "game/core/game_state.h"
#include "game/core/register_game_core.h"
#include "game/core/replay_recorder.h"
#include "game/game_texts.h"
#include "game/modes/duel/auto_match.h"
#include "game/modes/duel/debug_rays.h"
#include "game/modes/duel/pvp_game_manager.h"
#include "game/modes/duel/register_duel.h"
#include "game/modes/line/register_line.h"
#include "game/modes/stage/register_stage.h"
#include "game/scenes/al_line.h"
#include "game/scenes/al_pvp_baduk_game.h"
#include "game/scenes/al_pvp_baduk_setting.h"
#include "game/scenes/al_pvp_janggi_game.h"
#include "game/scenes/al_sandbox.h"
#include "game/scenes/al_stage.h"
#include "game/scenes/container_scene.h"
#include "game/scenes/dev_gallery.h"
#include "game/scenes/intro_scene.h"
#include "game/scenes/robby_scene.h"
#include "game/scenes/robby_studio.h"
#include "game/services/localization_check.h"
#include "game/services/localization_platform.h"
#include "game/services/object_pool_service.h"
#include "game/services/register_localization.h"
#include "game/services/sound_service.h"
#include "game/shell/app_platform.h"
#include "game/shell/loading_service.h"
#include "game/shell/register_shell.h"
#include "game/shell/shell_debug_keys.h"
#include "game/ui/popup_service.h"
#include "game/ui/ui_widgets.h"

namespace game {

// The required text keys are set before any type is registered, so they are already in place for
// whatever the registrations below set up.
void RegisterGameTypes() {
    // A table fetched in the game must carry every module's keys, as the fetch tool's must.
    Container::Localization::SetRequiredKeys(kTextKeyLists);
    RegisterGameCoreTypes();
    Common::RegisterCameraTypes();
    RegisterLocalizationTypes();
    Container::Sound::RegisterSoundTypes();
    Container::ObjectPooling::RegisterPoolTypes();
    Container::Popup::RegisterPopupTypes();
    Container::Loading::RegisterLoadingTypes();
    Container::UI::RegisterWidgetTypes();
    RegisterShellTypes();
    RobbyStudio::RegisterStudioTypes();
    Pvp::RegisterDuelTypes();
    Stage::RegisterStageTypes();
    DevGallery::RegisterDevGalleryTypes();
    Line::RegisterLineTypes();
}

// Scenes have their own list, apart from the types: a mode with both, such as the line mode, needs
// a call in each function.
void RegisterGameScenes() {
    RegisterSandboxScene();
    RegisterIntroScene();
    RegisterContainerScene();
    RegisterRobbyScene();
    RobbyStudio::RegisterStudioScenes();
    RegisterAlPvPBadukSettingScene();
    RegisterAlPvpBadukGameScene();
    RegisterAlPvpJanggiGameScene();
    RegisterAlStageScene();
    DevGallery::RegisterDevGalleryScene();
    RegisterAlLineScene();
}

// Static state outlives a scene, so a second run in the same process would start with what the
// first left behind. A module that gains such state needs a line here.
void ResetProcessState() {
    GameState::ResetProcessState();
    EnumManager::ResetProcessState();
    Container::App::ResetProcessState();
    // `onDieAl` is static, so what was added to it would otherwise stay for the next run.
    Floor::onDieAl.Clear();
    Floor::ResetProcessState();
    Container::Shell::ResetDevelopmentKeys();
    Pvp::ResetLastDuelResult();
    // AutoMatch and DebugRays hand out references, so assigning `{}` resets the shared values
    // themselves to their defaults.
    Pvp::AutoMatch() = {};
    Pvp::DebugRays() = {};
    // Passing nullopt names no language, so an earlier choice does not carry over.
    Container::Localization::ChooseLanguage(std::nullopt);
    Replay::ResetProcessState();
}

}  // namespace game
