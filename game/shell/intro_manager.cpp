/*
 * Runs the boot as a single coroutine, so each step waits for the one before it. A missing network
 * ends it at the popup, or is only logged when there is no popup. The later steps depend on the
 * persistent scene, whose services must have woken before the store and the scene loader are
 * looked up.
 */
#include "game/shell/intro_manager.h"

#include "game/services/google_play_manager.h"
#include "game/shell/app_platform.h"
#include "game/shell/scene_loader.h"

namespace {
using Container::SceneManageMent::SceneLoader;
using Container::SceneManageMent::SceneType;

bool ContainerPresent() {
    // The container may be the active scene itself or be loaded beside another one, and both count
    // as present.
    if (eng::SceneManager::GetActiveScene().name == SceneLoader::SCENE_CONTAINER) return true;
    // A second persistent scene would register every service twice.
    return eng::SceneManager::GetSceneByName(SceneLoader::SCENE_CONTAINER).IsValid();
}
}  // namespace

void IntroManager::Start() { StartCoroutine(CoBoot(), "CoBoot"); }

void IntroManager::OnClicked_ExitConfirm() { Container::App::Quit(); }

eng::Routine IntroManager::CoBoot() {
    if (!Container::App::NetworkReachable()) {
        if (eng::GameObject* popup = obj_NetworkPopup.Get()) {
            eng::Log::Warning("Intro: no network; boot stops at the message");
            // On other devices the label keeps the text it already has.
            if (Container::App::SystemLanguage() == "Korean")
                if (eng::Text* body = ui_NetworkPopupBody.Get()) body->text = kNoNetworkKorean;
            popup->SetActive(true);
            // Nothing here resumes the boot after this return; OnClicked_ExitConfirm offers only
            // quitting.
            co_return;
        }
        eng::Log::Warning("Intro: no network and no message to show; booting anyway");
    }

    Container::App::SetSleepTimeout(Container::App::kSleepNever);
    eng::Log::Info("Intro: screen kept awake");

    if (!ContainerPresent()) {
        eng::AsyncOp load = eng::SceneManager::LoadSceneAsync(SceneLoader::SCENE_CONTAINER);
        co_await load;
        eng::Log::Info("Intro: Container loaded");
    }
    // Services register themselves when their objects wake; give every one of them its frame.
    co_await eng::Wait::NextFrame{};

    if (Container::App::IsAndroid()) {
        if (GooglePlayManager* store = GooglePlayManager::Instance()) {
            co_await store->UpdateApp();
            eng::Log::Info("Intro: update check over");
        }
        co_await eng::Wait::NextFrame{};
    }

    if (SceneLoader* loader = SceneLoader::Instance()) {
        eng::Log::Info("Intro: asking for the lobby");
        // Set before the request, so bootFinished() already reads true for code that LoadScene
        // runs. Without a loader it stays false.
        finished_ = true;
        loader->LoadScene(SceneType::AlPvP_Robby);
    } else {
        eng::Log::Error("Intro: no scene loader; staying in the boot scene");
    }
}
