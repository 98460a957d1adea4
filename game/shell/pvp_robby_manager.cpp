#include "game/shell/pvp_robby_manager.h"

#include <exception>

#include "engine/input/input_system.h"
#include "game/core/game_state.h"
#include "game/services/firebase_analytics.h"
#include "game/services/google_play_manager.h"
#include "game/services/localization_manager.h"
#include "game/services/video_manager.h"
#include "game/shell/app_platform.h"
#include "game/shell/scene_loader.h"
#include "game/ui/popup_manager.h"

namespace Pvp {
namespace {
using Container::Popup::PopupButtonType;
using Container::Popup::PopupInfo;
using Container::Popup::PopupManager;
using Container::SceneManageMent::SceneLoader;
using Container::SceneManageMent::SceneType;

// The text for a key; empty without a localization service.
std::string GetText(const char* key) {
    auto* loc = Container::Localization::LocalizationManager::Instance();
    return loc ? loc->GetText(key) : std::string();
}

// Popup texts (keys of the localization table).
constexpr const char* kNetworkErrorTitle = "네트워크 오류";
constexpr const char* kNetworkErrorBody = "네트워크 연결 확인 후 재접속 해주세요";
constexpr const char* kQuitTitle = "게임 종료";
constexpr const char* kQuitBody = "게임을 종료하시겠습니까?";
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

void PvpRobbyManager::OnEnable() { GameState::SetTotalAlCnt(alNum); }

void PvpRobbyManager::Start() { StartCoroutine(CoStart(), "CoStart"); }

eng::Routine PvpRobbyManager::CoStart() {
    co_await eng::Wait::NextFrame{};
    // Opened on its own (without boot): the services come first. A second persistent scene would
    // register every service twice, so one that is loaded already is kept.
    const std::string& container = SceneLoader::SCENE_CONTAINER;
    if (eng::SceneManager::GetActiveScene().name != container &&
        !eng::SceneManager::GetSceneByName(container).IsValid()) {
        eng::AsyncOp load = eng::SceneManager::LoadSceneAsync(container);
        co_await load;
    }
    if (Container::App::NetworkReachable()) co_return;
    eng::Log::Warning("Lobby: no network");
    if (PopupManager* popups = PopupManager::Instance) {
        popups->ShowPopup(PopupInfo::Builder()
                              .SetTitle(GetText(kNetworkErrorTitle))
                              .SetContent(GetText(kNetworkErrorBody))
                              .SetButtons({PopupButtonType::Confirm})
                              .SetAnimation(Container::Popup::PopupAnimationType::Scale)
                              .SetListener([](PopupButtonType t) {
                                  if (t == PopupButtonType::Confirm) Container::App::Quit();
                              })
                              .Build());
    }
}

void PvpRobbyManager::OnClicked_Start() {
    const EnumManager::Map map = EnumManager::eMap;
    try {
        Container::Firebase::Analytics::LogEvent(MapName(map));
    } catch (const std::exception& e) {
        eng::Log::Warning(std::string("Lobby: analytics failed: ") + e.what());
    }
    const auto scene = SceneForMap(map);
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
    if (eng::Input::GetKeyUp(eng::Key::Escape)) AskQuit();
}

void PvpRobbyManager::AskQuit() {
    PopupManager* popups = PopupManager::Instance;
    if (!popups) {
        Container::App::Quit();
        return;
    }
    popups->ShowPopup(PopupInfo::Builder()
                          .SetTitle(GetText(kQuitTitle))
                          .SetContent(GetText(kQuitBody))
                          .SetButtons({PopupButtonType::Yes, PopupButtonType::No})
                          .SetAnimation(Container::Popup::PopupAnimationType::Scale)
                          .SetListener([](PopupButtonType t) {
                              if (t == PopupButtonType::Yes) Container::App::Quit();
                          })
                          .Build());
}

void PvpRobbyManager::OnApplicationQuit() {
    eng::Prefs::SetInt(kFirstKey, 0);
    eng::Prefs::SetInt(kGameCntKey, 0);
}

}  // namespace Pvp
