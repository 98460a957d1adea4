#pragma once
// The duel on the real engine, headless: a fresh engine per test with the whole runtime, every game type
// and scene, a Korean device with a network, the service scene loaded, fixed 1/60 s frames, a fixed
// seed, and scripted touches (engine/input scripts) aimed through the main camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform_services.h"
#include "engine/render/camera_component.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "game/core/al.h"
#include "game/core/enum_manager.h"
#include "game/core/floor.h"
#include "game/core/game_state.h"
#include "game/core/player.h"
#include "game/game.h"
#include "game/modes/duel/duel_look.h"
#include "game/modes/duel/pvp_game_manager.h"
#include "game/modes/duel/pvp_game_manager_baduk.h"
#include "game/modes/duel/pvp_game_manager_janggi.h"
#include "game/modes/duel/pvp_position_setter.h"
#include "game/services/localization_platform.h"
#include "game/shell/app_platform.h"
#include "game/shell/scene_curtain.h"
#include "game/shell/scene_loader.h"
#include "game/ui/popup_manager.h"
#include "support/script_events.h"

namespace duel {

inline constexpr float kDt = 1.0f / 60.0f;
using Container::Popup::PopupButtonType;
using Container::Popup::PopupManager;
using Mode = EnumManager::PlayerMode;
using sftest::DragEvent;
using sftest::KeyPressEvent;
using sftest::TapEvent;

class DuelTest : public ::testing::Test {
  protected:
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
                  ("duel_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "_" + std::to_string(++serial));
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
        eng::InstallRuntime(*engine);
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
    Pvp::PvpGameManager* Manager() const { return Find<Pvp::PvpGameManager>(); }
    static std::vector<Al*> Stones(const Player* side) {
        std::vector<Al*> out;
        if (!side || !side->GetPlayerInfo()) return out;
        for (const auto& h : side->GetPlayerInfo()->ListOfMyAl())
            if (Al* a = h.Get()) out.push_back(a);
        return out;
    }
    static std::string CounterText(const Pvp::PvpGameManager& m, int side) {
        const eng::Text* t = m.text_Cnt.at(side).Get();
        return t ? t->text : std::string();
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
    /// Taps board point (x, z) on the board's surface.
    void TapBoard(float x, float z) { Tap(Pixel({x, Pvp::Look::kBoardTop, z})); }
    /// A flick of `stone`: pressed on its top, dragged `length` world units towards `direction`
    /// (horizontal) over `seconds`.
    eng::ScriptEvent FlickEvent(const Al& stone, eng::Vec3 direction, float length, double seconds) const {
        const eng::Vec3 c = stone.transform().position();
        const eng::Vec3 top(c.x, c.y + 0.1f, c.z);
        direction.y = 0;
        const eng::Vec3 end = top + eng::Vector3::Normalized(direction) * length;
        return DragEvent(0, Pixel(top), Pixel(end), seconds);
    }

    // ---- a duel ----
    /// Stores placed positions as the placement screen would (on the board, 0.3 above its surface).
    static void StorePlacements(const std::vector<eng::Vec2>& side1, const std::vector<eng::Vec2>& side2) {
        GameState::SetTotalAlCnt(static_cast<int>(side1.size()));
        GameState::Init();
        GameState::CreateArray();
        const float y = Pvp::Look::kBoardTop + 0.3f;
        for (auto p : side1) GameState::AddPos({p.x, y, p.y}, true);
        for (auto p : side2) GameState::AddPos({p.x, y, p.y}, false);
    }
    /// Opens a duel scene in `mode` and runs until its manager has created the sides.
    void OpenDuel(const std::string& scene, Mode mode) {
        EnumManager::playerMode = mode;
        Open(scene);
        ASSERT_TRUE(
            RunUntil([&] { return Manager() && Manager()->obj_Player1 && Manager()->obj_Player2; }, 3));
    }
    /// Runs until the match routine has begun side `side`'s turn (turn number `turn`).
    /// A person takes a moment to react: the turn's side has opened its controls by the time this returns.
    bool RunUntilTurn(int turn, float maxSeconds = 30) {
        const bool ok = RunUntil(
            [&] { return Manager() && Manager()->turnCount() >= turn && Manager()->currentSide() >= 0; },
            maxSeconds);
        Seconds(0.2f);
        return ok;
    }
    Player* Side(int i) const {
        auto* m = Manager();
        return m ? (i == 0 ? m->obj_Player1.Get() : m->obj_Player2.Get()) : nullptr;
    }
    /// Pushes a stone over the board's edge nearest to it; it falls into the floor volume.
    static void PushOff(Al& stone) {
        eng::Vec3 p = stone.transform().position();
        p.x = p.x < 0 ? -9.0f : 9.0f;
        if (auto* body = stone.gameObject()->GetComponent<eng::Rigidbody>()) {
            body->MovePosition(p);
            body->SetVelocity({0, 0, 0});
        }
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
    /// The popup's button of this kind, or nullptr.
    eng::GameObject* PopupButton(PopupButtonType type) const;
    void PressPopupButton(PopupButtonType type) {
        eng::GameObject* b = PopupButton(type);
        ASSERT_NE(b, nullptr) << Container::Popup::ToString(type);
        Tap(Centre(*b));
    }
    std::vector<PopupButtonType> PopupButtons() const;

    uint64_t seed = 7;
    eng::FakePlatformServices platform;
    std::unique_ptr<eng::Engine> engine;
    std::filesystem::path dataDir;

  private:
    bool muted_ = false;
};

}  // namespace duel
