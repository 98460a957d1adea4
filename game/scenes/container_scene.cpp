/*
 * Creates the long-lived services, nearly all through one small helper that makes a named object
 * and adds the component to it. The order of creation matters: the event bus comes first, stored
 * settings precede sound, and the ad network precedes the manager that gathers it. At the end the
 * shell's state is hooked into the engine's dump, so an automated run can read it.
 */
#include "game/scenes/container_scene.h"

#include "game/core/enum_manager.h"
#include "game/core/event_manager.h"
#include "game/core/game_state.h"
#include "game/services/ad_admob.h"
#include "game/services/ad_manager.h"
#include "game/services/firebase_manager.h"
#include "game/services/google_play_manager.h"
#include "game/services/localization_manager.h"
#include "game/services/object_pool_service.h"
#include "game/services/sound_service.h"
#include "game/shell/loading_service.h"
#include "game/shell/player_settings.h"
#include "game/shell/replay_viewer.h"
#include "game/shell/scene_curtain.h"
#include "game/shell/scene_loader.h"
#include "game/shell/shell_debug_keys.h"
#include "game/ui/popup_service.h"

namespace {
using Container::SceneManageMent::SceneLoader;

// T must be a component type. The returned pointer lets a caller fill in fields, as is done for
// the loader; the scene object holds the component.
template <class T>
T* Service(const char* name) {
    return eng::GameObject::Create(name)->AddComponent<T>();
}

/// What an automation run wants to know about the shell: where the loader is, and the lobby's choices.
eng::Json ShellDump() {
    eng::Json d;
    SceneLoader* loader = SceneLoader::Instance();
    // Without a loader the key is still written, with an empty value.
    d["sceneLoader"] =
        loader ? eng::Json{{"loading", loader->IsLoading()}, {"target", loader->targetScene()}} : eng::Json();
    // Enums are written as plain integers, so reordering their values changes what a reader of the
    // dump sees.
    d["eMap"] = static_cast<int>(EnumManager::eMap);
    d["playerMode"] = static_cast<int>(EnumManager::playerMode);
    d["comLevel"] = GameState::ComLevel();
    d["totalAlCnt"] = GameState::TotalAlCnt();
    return d;
}
}  // namespace

void BuildContainerScene(eng::Scene&) {
    Service<EventManager>("EventManager");

    auto* loader = Service<SceneLoader>("SceneLoader");
    loader->loadingAnimator = eng::Handle<eng::Animator>(Container::SceneManageMent::BuildSceneCurtain());

    Service<Container::Localization::LocalizationManager>("LocalizationManager");
    // The player's stored settings (volumes, the language chosen) before anything plays or shows text.
    Service<Container::Shell::PlayerSettings::PlayerSettingsService>("PlayerSettings");
    Container::Sound::BuildSoundService();
    Container::ObjectPooling::BuildObjectPool();
    Container::Popup::BuildPopupService();
    Container::Loading::BuildLoadingService();

    // The networks come before the front: it collects them when it wakes.
    Service<Container::Ads::AdAdmob>("AdAdmob");
    Service<Container::Ads::AdManager>("AdManager");
    Service<Container::Firebase::FirebaseManager>("FirebaseManager");
    Service<GooglePlayManager>("GooglePlayManager");
    Service<Container::Shell::ShellDebugKeys>("ShellDebugKeys");

    // Passes the function itself, not its result, so the values are read when the section is asked
    // for.
    eng::Engine::Current().AddDumpSection("shell", ShellDump);
    Container::Shell::RegisterReplayDump();
}

void RegisterContainerScene() {
    eng::SceneManager::Register(SceneLoader::SCENE_CONTAINER, BuildContainerScene);
}
