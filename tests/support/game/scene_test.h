#pragma once
// A game scene on the real engine, headless: a fresh engine per test with the whole runtime, every game
// type and scene, a Korean device with a network, the service scene loaded, fixed 1/60 s frames, a fixed
// seed, and scripted input (engine/input scripts) aimed through the main camera. The mode fixtures (duel,
// line) derive from it. Needs the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/platform_services.h"
#include "engine/render/camera_component.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "game/core/floor.h"
#include "game/game.h"
#include "game/services/localization_platform.h"
#include "game/shell/app_platform.h"
#include "game/shell/scene_curtain.h"
#include "game/shell/scene_loader.h"
#include "game/ui/popup_button.h"
#include "game/ui/popup_manager.h"
#include "support/script_events.h"

namespace sftest {

/// Seconds of one frame of a scene test.
inline constexpr float kSceneDt = 1.0f / 60.0f;

class SceneTest : public ::testing::Test {
  protected:
    static constexpr float kDt = kSceneDt;
    using PopupButtonType = Container::Popup::PopupButtonType;
    using PopupManager = Container::Popup::PopupManager;

    /// `dirPrefix` starts the name of the test's data folder.
    explicit SceneTest(std::string dirPrefix) : dirPrefix_(std::move(dirPrefix)) {}

    void SetUp() override {
        game::ResetProcessState();
        platform.language = "Korean";
        platform.network = true;
        Container::App::UsePlatformServices(&platform);
        Container::Localization::UsePlatformServices(&platform);
        Container::Localization::OverrideDeviceLanguage(std::nullopt);
        eng::Log::ClearLines();
        muted_ = eng::Log::SetMuted(true);
        static int serial = 0;
        dataDir = std::filesystem::path(::testing::TempDir()) /
                  (dirPrefix_ + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                   std::to_string(++serial));
        std::filesystem::remove_all(dataDir);
        StartEngine();
    }
    /// A fresh engine (the one before, if any, goes first) with the whole runtime, every game type and
    /// scene, and the service scene loaded: the service reads the device language as it starts.
    void StartEngine() {
        engine.reset();
        eng::EngineDesc desc;
        desc.seed = seed;
        desc.dataDir = dataDir.string();
        desc.resourceDir = STONEFLICK_SOURCE_DIR "/resources";
        engine = std::make_unique<eng::Engine>(desc);
        eng::InstallRuntime(*engine, runtime);
        game::RegisterGameTypes();
        game::RegisterGameScenes();
        LoadAndWait("Container");
    }
    void TearDown() override {
        engine.reset();
        Floor::onDieAl.Clear();
        Container::App::UsePlatformServices(nullptr);
        Container::Localization::UsePlatformServices(nullptr);
        eng::Log::SetMuted(muted_);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // ---- time ----
    void Frames(int n) { engine->RunFrames(n, kDt); }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds) {
        return engine->RunUntil(pred, maxSeconds, kDt);
    }

    // ---- scenes ----
    static bool IsLoaded(const std::string& name) {
        return eng::SceneManager::GetSceneByName(name).IsValid();
    }
    void LoadAndWait(const std::string& name) {
        eng::AsyncOp op = eng::SceneManager::LoadSceneAsync(name);
        ASSERT_TRUE(RunUntil([&] { return op->isDone(); }, 3)) << name;
        ASSERT_TRUE(op->succeeded()) << name;
        Frames(2);
    }
    static Container::SceneManageMent::SceneLoader* Loader() {
        return Container::SceneManageMent::SceneLoader::Instance();
    }
    /// Opens a scene the way the game does (the loader's curtain), and runs until it stands.
    void Open(const std::string& name) {
        ASSERT_NE(Loader(), nullptr);
        Loader()->LoadScene(name);
        ASSERT_TRUE(SettleOn(name)) << name;
    }
    /// Runs until the loader is idle with `name` loaded and its curtain, which swallows taps while it
    /// can be seen, has faded.
    bool SettleOn(const std::string& name, float maxSeconds = 5) {
        const bool ok =
            RunUntil([&] { return IsLoaded(name) && Loader() && !Loader()->IsLoading(); }, maxSeconds);
        Seconds(Container::SceneManageMent::SceneCurtain::kFadeSeconds + 0.1f);
        return ok;
    }

    // ---- objects ----
    eng::GameObject* Object(const std::string& name) const {
        for (eng::GameObject* g : engine->SceneObjects())
            if (g->name == name) return g;
        return nullptr;
    }
    template <class T>
    T* Find() const {
        for (eng::GameObject* g : engine->SceneObjects())
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    // ---- input ----
    double Now() const { return engine->clock().unscaledTime; }
    /// Plays these script events from the next frame on (times relative to now) and runs until done.
    void Play(std::vector<eng::ScriptEvent> events, int extraFrames = 2) {
        const double t0 = Now() + kDt * 0.5;
        for (auto& e : events) e.t += t0;
        eng::InputSystem::Find()->SetScript(std::move(events));
        RunUntil([] { return eng::InputSystem::Find()->scriptFinished(); }, 60);
        Frames(extraFrames);
    }
    void Tap(eng::Vec2 at) { Play({TapEvent(0, at)}); }
    void PressKey(eng::Key key) { Play({KeyPressEvent(0, key)}); }
    /// Centre of a UI element in screen pixels, after the last layout.
    static eng::Vec2 Centre(const eng::GameObject& g) {
        const auto r = g.GetComponent<eng::RectTransform>()->screenRect();
        return (r.min + r.max) * 0.5f;
    }
    void TapUi(const std::string& name) {
        eng::GameObject* g = Object(name);
        ASSERT_NE(g, nullptr) << name;
        Tap(Centre(*g));
    }
    /// Where a world point shows on the screen.
    static eng::Vec2 Pixel(const eng::Vec3& world) {
        eng::Camera* cam = eng::Camera::Main();
        const eng::Vec3 p = cam ? cam->WorldToScreenPoint(world) : eng::Vec3(0);
        return {p.x, p.y};
    }

    // ---- the popup ----
    static PopupManager* Popups() { return PopupManager::Instance; }
    static bool PopupOpen() { return Popups() && Popups()->IsShowed(); }
    static std::string PopupTitle() {
        auto* p = Popups() ? Popups()->popup.Get() : nullptr;
        return p && p->txt_title ? p->txt_title->text : std::string();
    }
    static std::string PopupContent() {
        auto* p = Popups() ? Popups()->popup.Get() : nullptr;
        return p && p->txt_content ? p->txt_content->text : std::string();
    }
    /// The open popup's buttons, in display order.
    static std::vector<Container::Popup::PopupButton*> PopupButtonObjects() {
        std::vector<Container::Popup::PopupButton*> out;
        auto* panel = Popups() ? Popups()->popup.Get() : nullptr;
        eng::RectTransform* row = panel ? panel->root_button.Get() : nullptr;
        if (!row) return out;
        for (int i = 0; i < row->transform().childCount(); ++i)
            if (auto* b =
                    row->transform().GetChild(i)->gameObject().GetComponent<Container::Popup::PopupButton>())
                if (b->gameObject()->activeInHierarchy()) out.push_back(b);
        return out;
    }
    /// The popup's button of this kind, or nullptr.
    static eng::GameObject* PopupButton(PopupButtonType type) {
        for (auto* b : PopupButtonObjects())
            if (b->Type() == type) return b->gameObject();
        return nullptr;
    }
    static std::vector<PopupButtonType> PopupButtons() {
        std::vector<PopupButtonType> out;
        for (auto* b : PopupButtonObjects()) out.push_back(b->Type());
        return out;
    }
    void PressPopupButton(PopupButtonType type) {
        eng::GameObject* b = PopupButton(type);
        ASSERT_NE(b, nullptr) << Container::Popup::ToString(type);
        Tap(Centre(*b));
    }

    uint64_t seed = 7;
    eng::FakePlatformServices platform;
    std::unique_ptr<eng::Engine> engine;
    /// How the runtime is installed (a picture test sets its renderer before SetUp).
    eng::RuntimeDesc runtime{};
    std::filesystem::path dataDir;

  private:
    std::string dirPrefix_;
    bool muted_ = false;
};

}  // namespace sftest
