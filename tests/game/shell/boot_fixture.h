#pragma once
// The app shell's tests: a fresh headless engine per test with the whole runtime, every game type and
// scene registered, a fake device (language, network, URLs, platform kind) and the process-wide state
// of the shell reset. Frames are 1/64 s (exact in binary) so waits of the shell land on known frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/platform_services.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "game/core/enum_manager.h"
#include "game/core/game_state.h"
#include "game/game.h"
#include "game/services/ad_test_network.h"
#include "game/services/ad_types.h"
#include "game/services/firebase_analytics.h"
#include "game/services/google_play_store.h"
#include "game/services/localization_platform.h"
#include "game/shell/app_platform.h"
#include "game/shell/scene_loader.h"

namespace shelltest {

inline constexpr float kDt = 1.0f / 64.0f;

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameState::ResetProcessState();
        EnumManager::ResetProcessState();
        Container::App::ResetProcessState();
        Container::Firebase::Analytics::ResetProcessState();
        Container::Ads::TestNetwork::Settings() = {};
        Container::Store::UseAppStoreServices(nullptr);
        Container::Localization::OverrideDeviceLanguage(std::nullopt);
        platform.language = "English";
        platform.network = true;
        platform.openUrlSucceeds = true;
        platform.kind = eng::PlatformKind::Desktop;
        platform.openedUrls.clear();
        Container::App::UsePlatformServices(&platform);
        Container::Localization::UsePlatformServices(&platform);
        eng::Log::ClearLines();
        muted_ = eng::Log::SetMuted(true);
        static int serial = 0;
        dataDir = std::filesystem::path(::testing::TempDir()) /
                  ("shell_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "_" + std::to_string(++serial));
        std::filesystem::remove_all(dataDir);
        eng::EngineDesc desc;
        desc.seed = 1;
        desc.dataDir = dataDir.string();
        desc.resourceDir = STONEFLICK_SOURCE_DIR "/resources";
        engine = std::make_unique<eng::Engine>(desc);
        eng::InstallRuntime(*engine);
        game::RegisterGameTypes();
        game::RegisterGameScenes();
    }
    void TearDown() override {
        engine.reset();
        Container::App::UsePlatformServices(nullptr);
        Container::Localization::UsePlatformServices(nullptr);
        Container::Store::UseAppStoreServices(nullptr);
        eng::Log::SetMuted(muted_);
        std::error_code ec;
        std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dataDir, ec);
    }

    void Frames(int n) { engine->RunFrames(n, kDt); }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds = 10) {
        return engine->RunUntil(pred, maxSeconds, kDt);
    }

    /// Names of the loaded scenes, in load order.
    static std::vector<std::string> Loaded() {
        std::vector<std::string> out;
        for (int i = 0; i < eng::SceneManager::sceneCount(); ++i)
            out.push_back(eng::SceneManager::GetSceneAt(i).name);
        return out;
    }
    static bool IsLoaded(const std::string& name) {
        return eng::SceneManager::GetSceneByName(name).IsValid();
    }

    /// Loads a scene additively and runs until it is there.
    void LoadAndWait(const std::string& name) {
        eng::AsyncOp op = eng::SceneManager::LoadSceneAsync(name);
        ASSERT_TRUE(RunUntil([&] { return op->isDone(); }, 2)) << name;
        ASSERT_TRUE(op->succeeded()) << name;
    }
    /// Runs until the scene loader has no change running.
    void SettleLoader(float maxSeconds = 10) {
        ASSERT_TRUE(RunUntil(
            [] {
                auto* l = Container::SceneManageMent::SceneLoader::Instance();
                return l && !l->IsLoading();
            },
            maxSeconds));
    }
    /// The whole boot, from the engine opening Intro to the lobby standing beside Container.
    void BootToLobby() {
        eng::SceneManager::LoadSceneAsync("Intro");
        ASSERT_TRUE(RunUntil([] { return IsLoaded("AlPvP_Robby"); }, 10))
            << ::testing::PrintToString(Loaded());
        SettleLoader();
        Frames(2);
    }

    /// An object of the loaded scenes by name (inactive ones too), or nullptr.
    eng::GameObject* Object(const std::string& name) const {
        for (eng::GameObject* g : engine->SceneObjects())
            if (g->name == name) return g;
        return nullptr;
    }
    template <class T>
    T* Get(const std::string& name) const {
        eng::GameObject* g = Object(name);
        return g ? g->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* FindComponent() const {
        for (eng::GameObject* g : engine->SceneObjects())
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    eng::InputQueue& Queue() { return eng::InputSystem::Find()->queue(); }
    void Touch(eng::TouchPhase phase, eng::Vec2 at, int finger = 0) {
        Queue().Push(eng::InputEvent::TouchAt(finger, phase, at));
    }
    /// Finger down, a frame, finger up, a frame.
    void Tap(eng::Vec2 at) {
        Touch(eng::TouchPhase::Began, at);
        Frames(1);
        Touch(eng::TouchPhase::Ended, at);
        Frames(1);
    }
    void TapOn(const eng::Component& c) { Tap(Centre(c)); }
    void TapOn(const eng::GameObject& g) { Tap(Centre(g)); }
    /// A slow drag: down at `from`, `steps` moves to `to`, lifted there (no movement in the lift frame).
    void Drag(eng::Vec2 from, eng::Vec2 to, int steps = 12) {
        Touch(eng::TouchPhase::Began, from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Touch(eng::TouchPhase::Moved,
                  glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1);
        }
        Touch(eng::TouchPhase::Ended, to);
        Frames(1);
    }
    /// Presses and releases a key over two frames.
    void PressKey(eng::Key key) {
        Queue().Push(eng::InputEvent::KeyChange(key, true));
        Frames(1);
        Queue().Push(eng::InputEvent::KeyChange(key, false));
        Frames(1);
    }

    /// Centre of an element in screen pixels, after the last layout pass.
    static eng::Vec2 Centre(const eng::GameObject& g) {
        const auto r = g.GetComponent<eng::RectTransform>()->screenRect();
        return (r.min + r.max) * 0.5f;
    }
    static eng::Vec2 Centre(const eng::Component& c) { return Centre(*c.gameObject()); }

    eng::FakePlatformServices platform;
    std::unique_ptr<eng::Engine> engine;
    std::filesystem::path dataDir;

  private:
    bool muted_ = false;
};

/// What the ad callbacks heard.
struct AdCalls {
    std::vector<int> results;  ///< AdResultType values in call order
    std::function<void(Container::Ads::AdResultType)> Callback() {
        return [this](Container::Ads::AdResultType r) { results.push_back(static_cast<int>(r)); };
    }
};

}  // namespace shelltest
