/*
 * Runs one scene change at a time as a coroutine behind the curtain. LoadScene makes its checks
 * before anything is touched, and only then starts the routine, which swaps the scenes in sequence
 * with fixed waits between the stages. The running loader is found through a shared id that Awake
 * sets and OnDestroy clears.
 */
#include "game/shell/scene_loader.h"

#include <vector>

namespace Container::SceneManageMent {
namespace {
// Twice the curtain's fade of 0.25 s. If it were shorter than the fade, the old screen would be
// seen vanishing.
constexpr float kCurtainClose = 0.5f;  // the curtain's fade-in, with time to spare
constexpr float kAfterUnload = 0.2f;
constexpr float kAfterLoad = 0.5f;

// Copies the names, because indices shift as scenes are unloaded.
std::vector<std::string> LoadedSceneNames() {
    std::vector<std::string> names;
    const int n = eng::SceneManager::sceneCount();
    for (int i = 0; i < n; ++i) names.push_back(eng::SceneManager::GetSceneAt(i).name);
    return names;
}
}  // namespace

// Resolves an id rather than keeping a pointer, so a destroyed loader yields nullptr.
SceneLoader* SceneLoader::Instance() { return dynamic_cast<SceneLoader*>(eng::ResolveHandle(instance_)); }

void SceneLoader::Awake() { instance_ = id(); }

void SceneLoader::OnDestroy() {
    // Clears only its own id, so a loader that has since taken over stays registered.
    if (instance_ == id()) instance_ = {};
}

void SceneLoader::LoadScene(SceneType type) {
    const std::string_view name = SceneName(type);
    if (name.empty()) {
        eng::Log::Error("SceneLoader: scene number " + std::to_string(static_cast<int>(type)) +
                        " has no name");
        return;
    }
    LoadScene(std::string(name));
}

void SceneLoader::LoadScene(const std::string& sceneName) {
    // Two routines unloading and loading at once would leave two screens, or none.
    if (IsLoading()) {
        eng::Log::Warning("SceneLoader: change to '" + sceneName + "' ignored: the change to '" + target_ +
                          "' is still running");
        return;
    }
    // Unloading the current screen first would leave the player on an empty one.
    if (!eng::SceneManager::IsRegistered(sceneName)) {
        eng::Log::Error("SceneLoader: no scene named '" + sceneName + "'; staying where we are");
        return;
    }
    // Set only after both checks, so an ignored or refused call leaves the running change's target
    // alone.
    target_ = sceneName;
    loading_ = StartCoroutine(CoSceneLoadProcess(sceneName), "CoSceneLoadProcess");
}

void SceneLoader::Curtain(const char* trigger) {
    if (eng::Animator* a = loadingAnimator.Get()) a->SetTrigger(trigger);
}

// Takes the name by value: the coroutine goes on after LoadScene has returned, when a reference
// could dangle.
eng::Routine SceneLoader::CoSceneLoadProcess(std::string sceneName) {
    eng::Log::Info("SceneLoader: loading '" + sceneName + "'");
    const std::vector<std::string> snapshot = LoadedSceneNames();
    bool hasContainer = false;
    for (const auto& n : snapshot)
        if (n == SCENE_CONTAINER) {
            hasContainer = true;
            break;
        }

    if (!hasContainer) {
        eng::AsyncOp container = eng::SceneManager::LoadSceneAsync(SCENE_CONTAINER);
        co_await container;
        co_await eng::Wait::Seconds{kCurtainClose};
    } else {
        Curtain("Show");
        co_await eng::Wait::Seconds{kCurtainClose};
    }

    // Remembers what was removed, for the way back if the new scene fails to load.
    std::vector<std::string> unloaded;
    for (const auto& n : snapshot) {
        if (n == SCENE_CONTAINER) continue;
        eng::AsyncOp op = eng::SceneManager::UnloadSceneAsync(n);
        co_await op;
        unloaded.push_back(n);
    }
    co_await eng::Wait::Seconds{kAfterUnload};

    eng::AsyncOp load = eng::SceneManager::LoadSceneAsync(sceneName);
    co_await load;
    if (!load->succeeded()) {
        // The name was known when the change began; if it is gone now, bring the last screen back rather
        // than leave the player on an empty one.
        eng::Log::Error("SceneLoader: '" + sceneName + "' could not be loaded");
        // Stops at the first scene that loads, so just one screen comes back.
        for (const auto& n : unloaded) {
            if (!eng::SceneManager::IsRegistered(n)) continue;
            eng::AsyncOp back = eng::SceneManager::LoadSceneAsync(n);
            co_await back;
            if (back->succeeded()) {
                eng::Log::Info("SceneLoader: back in '" + n + "'");
                break;
            }
        }
    }
    co_await eng::Wait::Seconds{kAfterLoad};
    // Reached after a failed load too, so the player is not left behind a closed curtain.
    Curtain("Hide");
    eng::Log::Info("SceneLoader: '" + sceneName + "' ready");
}

}  // namespace Container::SceneManageMent
