#include "app/driver.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/demo_scene.h"
#include "app/game_host.h"
#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "game/game.h"
#include "game/modes/duel/auto_match.h"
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

int Run(const Options& o) {
    if (o.headless && !o.screenshots.empty()) {
        // Headless means no GL at all; screenshots without a display already get an offscreen window.
        std::fprintf(stderr,
                     "stoneflick: --screenshot needs a window; leave out --headless (with no display an "
                     "offscreen one is used)\n");
        return 2;
    }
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
        eng::WindowDesc wd{.offscreen = offscreen};
        if (o.windowSize) {
            wd.width = o.windowSize->first;
            wd.height = o.windowSize->second;
        }
        auto w = eng::Window::Create(wd);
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

    // The host (and its engine) goes after the window and renderer, so it is torn down while GL is
    // still there.
    GameHost host(HostDesc{.seed = o.seed,
                           .dataDir = o.dataDir,
                           .resourceDir = o.resourceDir,
                           .lang = o.lang,
                           .network = o.network,
                           .renderer = renderer.get(),
                           .sdlInput = window != nullptr,
                           .silentAudio = o.headless});
    eng::Engine& engine = host.engine();
    if (window) Container::App::SetKeepAwakeHandler([&window](bool on) { window->SetKeepAwake(on); });
    Container::App::SetDevelopmentKeys(o.dev);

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
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    focused = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    focused = true;
            }
        });
    }

    RegisterDemoScene();
    const std::string start = o.scene.empty() ? GameHost::DefaultStartScene(kDemoScene) : o.scene;
    host.Start(start);
    eng::Log::Info("stoneflick: starting in scene " + start + (window ? "" : " (headless)"));

    // Fixed frame time when asked (and always headless), real time in a window.
    const bool fixed = o.fixedDt.has_value() || !window;
    const double fixedDt = o.fixedDt.value_or(1.0 / 60.0);
    const double limit = o.runSeconds.value_or(window ? 1e18 : o.autoMatch ? kAutoMatchDefaultLimit : 10.0);
    // Computer against computer: the first result ends the run.
    bool autoMatchDone = false;
    if (o.autoMatch) {
        Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
        am.on = true;
        am.level1 = o.autoMatch->first;
        am.level2 = o.autoMatch->second;
        am.onFinished = [&engine, &autoMatchDone](const Pvp::AutoMatchResult& r) {
            if (autoMatchDone) return;
            autoMatchDone = true;
            std::printf("%s\n", Pvp::DescribeAutoMatch(r).c_str());
            std::fflush(stdout);
            engine.RequestQuit();
        };
    }
    std::vector<Screenshot> shots = o.screenshots;
    int shotFailures = 0;
    auto* render = eng::RenderSystem::Find();
    auto wall0 = std::chrono::steady_clock::now();
    auto last = wall0;
    while (!engine.quitRequested() && engine.clock().time < limit - 1e-9) {
        if (window) {
            if (!window->PollEvents()) break;
            auto d = window->DrawableSize();
            if (render) render->SetScreenSize({d.width, d.height});
            if (input.sdl()) {
                auto ws = window->WindowSize();
                input.sdl()->SetWindowSize(ws.width, ws.height, d.width, d.height);
            }
        }
        // A script's focus lines stand for the phone sending the game to the background and back, so a
        // headless run can go through it too. The game is in front only while the window (if any) and
        // the script both say so. The script sets its focus as a frame begins: it counts from the next.
        const std::optional<bool> scriptedFocus = input.scriptedFocus();
        host.SetFocused(focused && scriptedFocus.value_or(true));
        if (scriptedFocus.has_value() && !*scriptedFocus && input.scriptFinished()) {
            // Game time stands still and no line is left to bring the game back: the run would never end.
            eng::Log::Warning("stoneflick: the input script ended with the game in the background; stopping");
            break;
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
    if (o.autoMatch) {
        if (!autoMatchDone) {
            std::printf("auto-match: %s no result after %.1f s of game time\n", o.scene.c_str(),
                        engine.clock().time);
            rc = 3;
        }
        Pvp::AutoMatch() = {};
    }
    if (!o.dumpFile.empty()) {
        std::string why;
        if (!eng::WriteFileAtomic(o.dumpFile, engine.Dump().dump(2) + "\n", &why)) {
            std::fprintf(stderr, "stoneflick: cannot write dump %s: %s\n", o.dumpFile.c_str(), why.c_str());
            rc = 1;
        }
    }
    return rc;
}

}  // namespace stoneflick
