// The pause a phone player expects while the game is in the background, on the real host: a flicked stone
// freezes mid-flight with the clock and the sound, and after the return it ends exactly where it would
// have ended without the trip to the background.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera_component.h"
#include "game/core/al.h"
#include "game/core/al_controller.h"
#include "game/core/enum_manager.h"
#include "game/core/floor.h"
#include "game/core/game_state.h"
#include "game/core/player.h"
#include "game/core/player_info.h"
#include "game/game.h"
#include "game/modes/duel/pvp_game_manager.h"
#include "game/scenes/al_sandbox.h"
#include "game/services/localization_platform.h"
#include "game/shell/app_platform.h"
#include "game/ui/popup_info.h"
#include "game/ui/popup_manager.h"

namespace stoneflick {
namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

// One host per run, on a fresh data folder, with the game's process-wide state reset first so that two
// runs in one process start alike.
class HostFocus : public ::testing::Test {
  protected:
    void SetUp() override {
        muted_ = eng::Log::SetMuted(true);
        std::random_device rd;
        dir_ =
            fs::temp_directory_path() / ("sf-lifecycle-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        host.reset();
        Floor::onDieAl.Clear();
        Container::Localization::OverrideDeviceLanguage(std::nullopt);
        eng::Log::SetMuted(muted_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    /// A new host (the previous one goes first) in `scene`, run until the scene stands.
    void StartHost(const std::string& scene) {
        host.reset();
        game::ResetProcessState();
        host = std::make_unique<GameHost>(HostDesc{.seed = 7,
                                                   .dataDir = (dir_ / std::to_string(++runs_)).string(),
                                                   .resourceDir = STONEFLICK_SOURCE_DIR "/resources",
                                                   .lang = "English",
                                                   .network = false});
        host->Start(scene);
        ASSERT_TRUE(RunUntil([&] { return eng::SceneManager::GetSceneByName(scene).IsValid(); }, 5)) << scene;
        Frames(2);
    }

    eng::Engine& engine() { return host->engine(); }
    eng::Clock& clock() { return engine().clock(); }
    void Frames(int n) { engine().RunFrames(n, kDt); }
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds) {
        return engine().RunUntil(pred, maxSeconds, kDt);
    }

    std::unique_ptr<GameHost> host;

  private:
    fs::path dir_;
    int runs_ = 0;
    bool muted_ = false;
};

// A second of a quiet looping tone on a source of its own, so that its play time can be watched.
eng::AudioSource* PlayTone() {
    eng::ClipData data;
    data.name = "lifecycle_tone";
    data.sampleRate = 8000;
    data.pcm.assign(8000, 0);
    for (size_t i = 0; i < data.pcm.size(); ++i)
        data.pcm[i] = static_cast<int16_t>(1000 * std::sin(static_cast<double>(i) * 0.3));
    auto* source = eng::GameObject::Create("Tone")->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->clip = eng::AudioSystem::Find()->AddClip(data.name, data);
    source->Play();
    return source;
}

// What a run has come to, bit for bit (hex floats): every stone, then the clock.
std::string Hex(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}
std::string Snapshot(const std::vector<Player*>& sides, const eng::Clock& clock) {
    std::string out;
    for (Player* side : sides)
        for (const auto& h : side->GetPlayerInfo()->ListOfMyAl()) {
            const Al* al = h.Get();
            if (!al) continue;
            const eng::Vec3 p = al->transform().position();
            out += al->gameObject()->name + " " + Hex(p.x) + " " + Hex(p.y) + " " + Hex(p.z);
            if (const auto* b = al->obj_rigidbody.Get()) {
                const eng::Vec3 v = b->velocity();
                out += " v " + Hex(v.x) + " " + Hex(v.y) + " " + Hex(v.z);
            }
            out += al->IsDie() ? " dead\n" : "\n";
        }
    return out + "time " + Hex(clock.time) + " fixed " + Hex(clock.fixedTime) + "\n";
}

struct Shot {
    std::string atPause;  // the snapshot when focus went (or would have gone)
    std::string atRest;   // once every stone on the board came to rest
    bool flew = false;    // the stone was moving when the focus went
    bool rested = false;
};

// In the sandbox: the human flicks a stone; a few frames into its flight focus goes for `awayFrames`
// frames (none: it never goes), with checks on what the background does to the game; then the run goes on
// until every stone rests.
Shot FlickAndLeave(GameHost& host, int awayFrames) {
    Shot shot;
    eng::Engine& engine = host.engine();
    auto* flow = eng::GameObject::Find("AlSandboxFlow")->GetComponent<AlSandboxFlow>();
    Player* me = flow->side1.Get();
    const std::vector<Player*> sides{flow->side1.Get(), flow->side2.Get()};
    EXPECT_TRUE(engine.RunUntil([&] { return me->mController->IsControlPossible(); }, 3, kDt));
    eng::AudioSource* tone = PlayTone();

    // At the other side's nearest stone, so that the flight ends in a collision.
    Al* stone = me->GetPlayerInfo()->ListOfMyAl()[0].Get();
    eng::Rigidbody* body = stone->obj_rigidbody.Get();
    const eng::Vec3 from = stone->transform().position();
    eng::Vec3 target = from + eng::Vec3(0, 0, 4);
    for (const auto& h : sides[1]->GetPlayerInfo()->ListOfMyAl())
        if (eng::Vector3::Distance(h->transform().position(), from) < eng::Vector3::Distance(target, from))
            target = h->transform().position();
    eng::Vec3 aim = target - from;
    aim.y = 0;
    eng::Camera* cam = eng::Camera::Main();
    const eng::Vec3 a = cam->WorldToScreenPoint(from);
    const eng::Vec3 b = cam->WorldToScreenPoint(from + eng::Vector3::Normalized(aim) * 4.0f);
    eng::ScriptEvent drag;
    drag.kind = eng::ScriptEvent::Kind::Drag;
    drag.t = engine.clock().unscaledTime;
    drag.position = {a.x, a.y};
    drag.to = {b.x, b.y};
    drag.seconds = 0.3;
    eng::InputSystem::Find()->SetScript({drag});
    EXPECT_TRUE(engine.RunUntil([&] { return eng::InputSystem::Find()->scriptFinished(); }, 3, kDt));
    engine.RunFrames(3, kDt);  // well into the flight

    shot.flew = eng::Vector3::Magnitude(body->velocity()) > 0.5f;
    shot.atPause = Snapshot(sides, engine.clock());
    if (awayFrames > 0) {
        const float scale = engine.clock().timeScale;
        const double toneAt = tone->time();
        const long long frame = engine.clock().frameCount;
        const eng::Vec3 pos = body->position(), vel = body->velocity();
        host.SetFocused(false);
        engine.RunFrames(awayFrames, kDt);
        EXPECT_TRUE(host.paused());
        EXPECT_EQ(engine.clock().frameCount, frame + awayFrames) << "frames still run in the background";
        EXPECT_EQ(Snapshot(sides, engine.clock()), shot.atPause) << "stones, game time or physics moved";
        EXPECT_EQ(body->position(), pos);
        EXPECT_EQ(body->velocity(), vel);
        EXPECT_FALSE(body->IsSleeping()) << "the stone is held in the air, not put to rest";
        EXPECT_TRUE(eng::AudioSystem::Find()->IsPaused());
        EXPECT_TRUE(tone->isPlaying()) << "a sound frozen by the pause will go on";
        EXPECT_EQ(tone->time(), toneAt);
        host.SetFocused(true);
        EXPECT_FALSE(host.paused());
        EXPECT_FALSE(eng::AudioSystem::Find()->IsPaused());
        EXPECT_EQ(engine.clock().timeScale, scale);
        engine.RunFrames(6, kDt);
        EXPECT_NE(tone->time(), toneAt) << "the sound goes on after the return";
    }
    auto allRest = [&] {
        for (Player* side : sides)
            for (const auto& h : side->GetPlayerInfo()->ListOfMyAl())
                if (const Al* al = h.Get(); al && !al->IsDie() && !al->obj_rigidbody->IsSleeping())
                    return false;
        return true;
    };
    shot.rested = engine.RunUntil(allRest, 20, kDt);
    shot.atRest = Snapshot(sides, engine.clock());
    return shot;
}

TEST_F(HostFocus, AStoneInFlightFreezesInTheBackgroundAndLandsWhereItWouldHaveLanded) {
    StartHost("AlSandbox");
    const Shot stayed = FlickAndLeave(*host, 0);
    ASSERT_TRUE(stayed.flew) << "the flick must have sent the stone flying";
    ASSERT_TRUE(stayed.rested);
    ASSERT_NE(stayed.atRest, stayed.atPause) << "the stone went on after the pause point";

    StartHost("AlSandbox");
    const Shot left = FlickAndLeave(*host, 600);
    EXPECT_EQ(left.atPause, stayed.atPause) << "the two runs were alike up to the focus loss";
    ASSERT_TRUE(left.rested);
    EXPECT_EQ(left.atRest, stayed.atRest) << "the trip to the background changed the shot";
}

TEST_F(HostFocus, TheReturnRestoresTheTimeScaleTheGameHad) {
    struct Case {
        const char* name;
        float gameScale;          // what the game had set when focus went
        std::vector<bool> calls;  // SetFocused calls in order
        bool paused;
        float scaleAfter;
    } cases[] = {
        {"a plain trip", 1.0f, {false, true}, false, 1.0f},
        {"a paused menu stays paused", 0.0f, {false, true}, false, 0.0f},
        {"slow motion", 0.5f, {false, true}, false, 0.5f},
        {"focus lost twice keeps the first saved scale", 0.5f, {false, false, true}, false, 0.5f},
        {"focus back twice", 0.5f, {false, true, true}, false, 0.5f},
        {"focus back without a loss changes nothing", 0.5f, {true}, false, 0.5f},
        {"still away", 0.5f, {false, false}, true, 0.0f},
    };
    StartHost("AlSandbox");
    for (const Case& c : cases) {
        clock().timeScale = c.gameScale;
        for (bool focused : c.calls) {
            host->SetFocused(focused);
            Frames(1);  // the frame loop runs between the calls, as in the driver
        }
        EXPECT_EQ(host->paused(), c.paused) << c.name;
        EXPECT_EQ(eng::AudioSystem::Find()->IsPaused(), c.paused) << c.name;
        EXPECT_EQ(clock().timeScale, c.scaleAfter) << c.name;
        host->SetFocused(true);
    }
}

TEST_F(HostFocus, APausingPopupOpenThroughATripStillClosesToFullSpeed) {
    // The game's own pause: a popup that stops the scene. Focus goes and comes back over it.
    StartHost("AlSandbox");
    auto* popups = Container::Popup::PopupManager::Instance;
    ASSERT_NE(popups, nullptr);
    popups->ShowPopup(Container::Popup::PopupInfo::Builder()
                          .SetTitle("Paused")
                          .SetContent("")
                          .SetButtons({Container::Popup::PopupButtonType::Confirm})
                          .SetListener(nullptr)
                          .SetAnimation(Container::Popup::PopupAnimationType::None)
                          .SetPauseScene(true)
                          .Build());
    ASSERT_EQ(clock().timeScale, 0.0f);
    host->SetFocused(false);
    Frames(30);
    host->SetFocused(true);
    Frames(1);
    EXPECT_EQ(clock().timeScale, 0.0f) << "back to the popup's pause, not to full speed";
    const double t = clock().time;
    Frames(10);
    EXPECT_EQ(clock().time, t);
    popups->HidePopup();
    Frames(10);
    EXPECT_EQ(clock().timeScale, 1.0f);
    EXPECT_GT(clock().time, t);
}

}  // namespace
}  // namespace stoneflick
