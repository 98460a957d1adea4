/*
 * Builds the engine and the services around it, connects them to the game's global hooks, and
 * undoes this in a fixed order. The constructor creates the engine, installs its runtime, hands
 * out raw pointers to services that GameHost owns, then registers the game's types and scenes.
 * After that, Start() queues scene loads and SetFocused() freezes or resumes the clock and the
 * sound. The destructor drops the engine first, then clears the hooks before the members they
 * point to are destroyed.
 */
#include "app/game_host.h"

#include "engine/audio/audio_system.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "game/game.h"
#include "game/services/localization_platform.h"
#include "game/shell/app_platform.h"
#include "game/shell/shell_debug_keys.h"

namespace stoneflick {

GameHost::GameHost(const HostDesc& desc) {
    eng::EngineDesc e;
    e.seed = desc.seed;
    e.dataDir = desc.dataDir;
    e.resourceDir = desc.resourceDir;
    engine_ = std::make_unique<eng::Engine>(e);
    eng::InstallRuntime(*engine_, eng::RuntimeDesc{.deviceInput = desc.deviceInput,
                                                   .silentAudio = desc.silentAudio,
                                                   .renderer = desc.renderer});
    eng::PlatformOverrides overrides;
    if (!desc.lang.empty()) overrides.language = desc.lang;
    if (desc.network) overrides.network = *desc.network;
    services_ = eng::CreateDeviceServices(overrides);
    Container::Localization::UsePlatformServices(services_.get());
    if (!desc.lang.empty()) Container::Localization::OverrideDeviceLanguage(desc.lang);
    if (desc.automation) {
        // The recorder wraps *services_, so services_ must outlive it; the member order in the
        // header sees to that.
        urlRecorder_ = std::make_unique<eng::UrlRecordingServices>(*services_);
        Container::App::UsePlatformServices(urlRecorder_.get());
        // The engine keeps this callback with a bare pointer to the recorder, one more reason the
        // destructor resets the engine first.
        engine_->AddDumpSection("platform", [recorder = urlRecorder_.get()] {
            return eng::Json{{"openedUrls", recorder->openedUrls()}};
        });
    } else {
        Container::App::UsePlatformServices(services_.get());
    }
    http_ = eng::CreateHttpClient();
    Container::Localization::UseHttpClient(http_.get());
    if (desc.devKeys) Container::Shell::SetDevelopmentKeys(true);
    game::RegisterGameTypes();
    game::RegisterGameScenes();
}

GameHost::~GameHost() {
    // The engine goes first: its components may still call the services while they are torn down.
    engine_.reset();
    // These hooks hold pointers to members that die right after this body, so each is emptied
    // here.
    Container::Localization::UseHttpClient(nullptr);
    Container::Localization::UsePlatformServices(nullptr);
    Container::App::UsePlatformServices(nullptr);
    Container::App::SetKeepAwakeHandler({});
    Container::Shell::ResetDevelopmentKeys();
}

std::string GameHost::DefaultStartScene(const std::string& fallback) {
    // Asks the registry as it stands now, so call it once a GameHost has registered the game's
    // scenes.
    return eng::SceneManager::IsRegistered("Intro") ? "Intro" : fallback;
}

void GameHost::Start(const std::string& scene) {
    // The order of the two loads matters: a start in "Demo" queues "Container" first, then "Demo".
    if (scene != "Intro" && scene != "Container" && eng::SceneManager::IsRegistered("Container") &&
        eng::SceneManager::IsRegistered(scene))
        eng::SceneManager::LoadSceneAsync("Container");
    eng::SceneManager::LoadSceneAsync(scene);
}

void GameHost::SetFocused(bool focused) {
    auto* audio = eng::AudioSystem::Find();
    // Acts on the change only. A second pause would save the scale of 0 as the one to restore, and
    // the game would stay frozen.
    if (!focused && !paused_) {
        paused_ = true;
        savedScale_ = engine_->clock().timeScale;
        engine_->clock().timeScale = 0;
        if (audio) audio->SetPaused(true);
    } else if (focused && paused_) {
        paused_ = false;
        engine_->clock().timeScale = savedScale_;
        if (audio) audio->SetPaused(false);
    }
}

}  // namespace stoneflick
