/*
 * Runs the lobby from its first frame to the quit question. Awake and OnEnable set the frame rate
 * and the match state; Start then launches a coroutine that makes sure the service scene is loaded
 * before it checks the network. The buttons and the back key reach other services through their
 * instances, and a button whose service is absent does nothing. The map is not kept here: the
 * start button reads the shared EnumManager::eMap at the moment of the press.
 */
#include "game/shell/pvp_robby_manager.h"

#include <exception>

#include "engine/input/input_system.h"
#include "game/core/game_state.h"
#include "game/core/replay_recorder.h"
#include "game/services/firebase_analytics.h"
#include "game/services/google_play_manager.h"
#include "game/services/localization_keys.h"
#include "game/services/localization_manager.h"
#include "game/services/video_manager.h"
#include "game/shell/app_platform.h"
#include "game/shell/scene_loader.h"
#include "game/shell/settings_screen.h"
#include "game/ui/popup_manager.h"

namespace Pvp {
namespace {
using Container::Popup::PopupButtonType;
using Container::Popup::PopupInfo;
using Container::Popup::PopupManager;
using Container::SceneManageMent::SceneLoader;
using Container::SceneManageMent::SceneType;

namespace Keys = Container::Localization::Keys;

// The text for a key; empty without a localization service.
std::string GetText(std::string_view key) { return Container::Localization::Translate(key, {}); }
}  // namespace

std::optional<SceneType> PvpRobbyManager::SceneForMap(EnumManager::Map map) {
    switch (map) {
        case EnumManager::Map::eBaduk:
            return SceneType::AlPvP_Baduk_Setting;
        case EnumManager::Map::eJanggi:
            return SceneType::AlPvp_Janggi_Game;
        case EnumManager::Map::eLine:
            return SceneType::AlLine;
        case EnumManager::Map::eStage:
            return SceneType::AlStage;
    }
    // Reached only by a value without a case. As the switch has no default, a compiler that warns
    // about unhandled enumerators can point to a map added without a scene.
    return std::nullopt;
}

const char* PvpRobbyManager::MapName(EnumManager::Map map) {
    switch (map) {
        case EnumManager::Map::eBaduk:
            return "eBaduk";
        case EnumManager::Map::eJanggi:
            return "eJanggi";
        case EnumManager::Map::eLine:
            return "eLine";
        case EnumManager::Map::eStage:
            return "eStage";
    }
    return "";
}

void PvpRobbyManager::Awake() { Container::App::SetTargetFrameRate(kTargetFrameRate); }

void PvpRobbyManager::OnEnable() {
    // Set on each enabling, not once in Awake, so a lobby that is switched on again passes its
    // stone count on again.
    GameState::SetTotalAlCnt(alNum);
    // Home from a replay: the next match is played, not watched.
    Replay::SetPlayback(std::nullopt);
}

// The checks span several frames, so they run as a coroutine and Start returns without waiting for
// them.
void PvpRobbyManager::Start() { StartCoroutine(CoStart(), "CoStart"); }

eng::Routine PvpRobbyManager::CoStart() {
    co_await eng::Wait::NextFrame{};
    // Opened on its own (without boot): the services come first. A second persistent scene would
    // register every service twice, so one that is loaded already is kept.
    const std::string& container = SceneLoader::SCENE_CONTAINER;
    // Either test is enough to skip the load: the service scene may be the active one, or it may
    // be loaded beside the lobby.
    if (eng::SceneManager::GetActiveScene().name != container &&
        !eng::SceneManager::GetSceneByName(container).IsValid()) {
        eng::AsyncOp load = eng::SceneManager::LoadSceneAsync(container);
        // Holds back everything below until the load has finished, so that services arriving with
        // that scene can be found when the popup is needed.
        co_await load;
    }
    // With a network the routine ends here. Without one, the popup offers a single button, and
    // confirming it quits the game; if there is no popup manager, the log line is all that
    // happens.
    if (Container::App::NetworkReachable()) co_return;
    eng::Log::Warning("Lobby: no network");
    if (PopupManager* popups = PopupManager::Instance) {
        popups->ShowPopup(PopupInfo::Builder()
                              .SetTitle(GetText(Keys::NetworkError))
                              .SetContent(GetText(Keys::NetworkErrorBody))
                              .SetButtons({PopupButtonType::Confirm})
                              .SetAnimation(Container::Popup::PopupAnimationType::Scale)
                              .SetListener([](PopupButtonType t) {
                                  // The listener captures nothing, so it does not depend on this
                                  // component still existing when the button is pressed.
                                  if (t == PopupButtonType::Confirm) Container::App::Quit();
                              })
                              .Build());
    }
}

void PvpRobbyManager::OnClicked_Start() {
    // Read once into a local, so the logged event and the opened scene belong to the same map.
    const EnumManager::Map map = EnumManager::eMap;
    try {
        // An analytics failure must not keep the player from starting: a standard exception ends
        // in the log line below and the scene change goes on.
        Container::Firebase::Analytics::LogEvent(MapName(map));
    } catch (const std::exception& e) {
        eng::Log::Warning(std::string("Lobby: analytics failed: ") + e.what());
    }
    const auto scene = SceneForMap(map);
    // A map without a scene leaves the player in the lobby.
    if (!scene) return;
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadScene(*scene);
}

void PvpRobbyManager::OnClicked_HowToPlay() {
    if (auto* video = Container::Video::VideoManager::Instance()) video->Show(true);
}

void PvpRobbyManager::OnClicked_GoPlayStore() {
    if (GooglePlayManager* store = GooglePlayManager::Instance()) store->LaunchReview();
}

void PvpRobbyManager::Update() {
    // Reacts to the release of the key, so holding it down does not ask again on every frame.
    if (!eng::Input::GetKeyUp(eng::Key::Escape)) return;
    // The settings screen over the lobby takes the back key first: it closes, the game stays.
    if (auto* settings = Container::Shell::SettingsScreen::Instance(); settings && settings->HandleBack())
        return;
    // Reached only when there is no settings screen or it did not use the key.
    AskQuit();
}

void PvpRobbyManager::AskQuit() {
    PopupManager* popups = PopupManager::Instance;
    // Without popups the question cannot be asked, so the back key quits directly instead of doing
    // nothing.
    if (!popups) {
        Container::App::Quit();
        return;
    }
    popups->ShowPopup(PopupInfo::Builder()
                          .SetTitle(GetText(Keys::GameOver))
                          .SetContent(GetText(Keys::QuitQuestion))
                          .SetButtons({PopupButtonType::Yes, PopupButtonType::No})
                          .SetAnimation(Container::Popup::PopupAnimationType::Scale)
                          .SetListener([](PopupButtonType t) {
                              // Only Yes acts; No has no work to do here and the game goes on.
                              if (t == PopupButtonType::Yes) Container::App::Quit();
                          })
                          .Build());
}

void PvpRobbyManager::OnApplicationQuit() {
    // Both keys are written on every quit, whichever way it was started, as long as this component
    // gets the engine's quit callback.
    eng::Prefs::SetInt(kFirstKey, 0);
    eng::Prefs::SetInt(kGameCntKey, 0);
}

}  // namespace Pvp
