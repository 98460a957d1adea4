#include "app/driver.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/demo_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "game/game.h"
#include "game/services/localization_platform.h"
#include "game/shell/app_platform.h"

namespace stoneflick {

int RunMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult p = ParseArgs(args);
    if (!p.error.empty()) {
        std::fprintf(stderr, "stoneflick: %s\n", p.error.c_str());
        return 2;
    }
    if (p.options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    return Run(p.options);
}

namespace {
/// The scene a run starts in: the flag's, else the boot scene, else the engine demo table.
std::string StartScene(const Options& o) {
    if (!o.scene.empty()) return o.scene;
    if (eng::SceneManager::IsRegistered("Intro")) return "Intro";
    return kDemoScene;
}
}  // namespace

int Run(const Options& o) {
    eng::EngineDesc desc;
    desc.seed = o.seed;
    desc.dataDir = o.dataDir;
    desc.resourceDir = o.resourceDir;
    // A window (real or offscreen) unless headless; screenshots need one even without a display.
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::Renderer> renderer;
    if (!o.headless) {
        bool offscreen = eng::OffscreenRequested();
        if (!offscreen && !eng::DisplayAvailable()) {
            if (o.screenshots.empty()) {
                std::fprintf(stderr, "stoneflick: %s\n", eng::kNoDisplayMessage);
                return 1;
            }
            offscreen = true;
        }
        auto w = eng::Window::Create(eng::WindowDesc{.offscreen = offscreen});
        if (!w.window) {
            std::fprintf(stderr, "stoneflick: cannot open a window: %s\n", w.error.c_str());
            return 1;
        }
        window = std::move(w.window);
        auto r = eng::Renderer::Create();
        if (!r.renderer) {
            std::fprintf(stderr, "stoneflick: cannot start the renderer: %s\n", r.error.c_str());
            return 1;
        }
        renderer = std::move(r.renderer);
    }

    // The engine goes after the window and renderer, so it is torn down while GL is still there.
    eng::Engine engine(desc);
    eng::InstallRuntime(engine, eng::RuntimeDesc{.sdlInput = window != nullptr,
                                                 .silentAudio = o.headless,
                                                 .renderer = renderer.get()});
    eng::PlatformOverrides overrides;
    if (!o.lang.empty()) overrides.language = o.lang;
    if (o.network) overrides.network = *o.network;
    eng::DesktopServices services(overrides);
    Container::Localization::UsePlatformServices(&services);
    if (!o.lang.empty()) Container::Localization::OverrideDeviceLanguage(o.lang);
    Container::App::UsePlatformServices(&services);
    if (window) Container::App::SetKeepAwakeHandler([&window](bool on) { window->SetKeepAwake(on); });

    auto& input = *eng::InputSystem::Find();
    if (!o.inputFile.empty()) {
        auto script = input.LoadScript(o.inputFile);
        if (!script.ok()) {
            std::fprintf(stderr, "stoneflick: %s\n", script.Describe().c_str());
            return 2;
        }
    }
    bool focused = true;
    if (window) {
        window->AddEventListener([&](const SDL_Event& e) {
            if (input.sdl()) input.sdl()->HandleEvent(e);
            if (e.type == SDL_WINDOWEVENT) {
                // A phone player expects the game to hold still while it is in the background.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    focused = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    focused = true;
            }
        });
    }

    game::RegisterGameTypes();
    game::RegisterGameScenes();
    RegisterDemoScene();
    const std::string start = StartScene(o);
    // A scene started by name gets the persistent services first, as boot would have loaded them.
    if (start != "Intro" && start != "Container" && eng::SceneManager::IsRegistered("Container") &&
        eng::SceneManager::IsRegistered(start))
        eng::SceneManager::LoadSceneAsync("Container");
    eng::SceneManager::LoadSceneAsync(start);
    eng::Log::Info("stoneflick: starting in scene " + start + (window ? "" : " (headless)"));

    // Fixed frame time when asked (and always headless), real time in a window.
    const bool fixed = o.fixedDt.has_value() || !window;
    const double fixedDt = o.fixedDt.value_or(1.0 / 60.0);
    const double limit = o.runSeconds.value_or(window ? 1e18 : 10.0);
    std::vector<Screenshot> shots = o.screenshots;
    int shotFailures = 0;
    auto* render = eng::RenderSystem::Find();
    auto* audio = eng::AudioSystem::Find();
    auto wall0 = std::chrono::steady_clock::now();
    auto last = wall0;
    bool paused = false;
    float savedScale = 1;
    while (!engine.quitRequested() && engine.clock().time < limit - 1e-9) {
        if (window) {
            if (!window->PollEvents()) break;
            auto d = window->DrawableSize();
            if (render) render->SetScreenSize({d.width, d.height});
            if (input.sdl()) {
                auto ws = window->WindowSize();
                input.sdl()->SetWindowSize(ws.width, ws.height, d.width, d.height);
            }
            if (!focused && !paused) {
                paused = true;
                savedScale = engine.clock().timeScale;
                engine.clock().timeScale = 0;
                if (audio) audio->SetPaused(true);
            } else if (focused && paused) {
                paused = false;
                engine.clock().timeScale = savedScale;
                if (audio) audio->SetPaused(false);
            }
        }
        for (auto it = shots.begin(); it != shots.end();) {
            if (engine.clock().time + 1e-9 >= it->time && render && renderer) {
                std::string file = it->file;
                render->RequestScreenshot(file, [&shotFailures, file](bool ok) {
                    if (!ok) ++shotFailures;
                    eng::Log::Info("stoneflick: screenshot " + file + (ok ? "" : " FAILED"));
                });
                it = shots.erase(it);
            } else {
                ++it;
            }
        }
        auto now = std::chrono::steady_clock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        engine.RunFrame(static_cast<float>(fixed ? fixedDt : real));
        if (window) window->SwapBuffers();
    }
    engine.NotifyQuit();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    eng::Log::Info("stoneflick: ran " + std::to_string(engine.clock().frameCount) + " frames, " +
                   std::to_string(engine.clock().time) + " s of game time in " + std::to_string(wall) + " s");
    for (auto& s : shots) {
        eng::Log::Warning("stoneflick: screenshot " + s.file + " not taken: the run ended first");
        ++shotFailures;
    }

    int rc = shotFailures ? 1 : 0;
    if (!o.dumpFile.empty()) {
        std::string why;
        if (!eng::WriteFileAtomic(o.dumpFile, engine.Dump().dump(2) + "\n", &why)) {
            std::fprintf(stderr, "stoneflick: cannot write dump %s: %s\n", o.dumpFile.c_str(), why.c_str());
            rc = 1;
        }
    }
    Container::Localization::UsePlatformServices(nullptr);
    Container::App::UsePlatformServices(nullptr);
    Container::App::SetKeepAwakeHandler({});
    return rc;
}

}  // namespace stoneflick
