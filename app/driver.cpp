#include "app/driver.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/demo_scene.h"
#include "app/game_host.h"
#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "game/core/replay_recorder.h"
#include "game/game.h"
#include "game/modes/duel/auto_match.h"
#include "game/modes/duel/debug_rays.h"
#include "game/services/localization_platform.h"
#include "game/shell/app_platform.h"
#include "game/shell/replay_viewer.h"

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

// The window and renderer of a run that shows something (real or offscreen); both empty headless.
struct Display {
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::Renderer> renderer;
};

// Opens the display the options ask for; an exit code when it cannot be had.
std::optional<int> OpenDisplay(const Options& o, Display& d) {
    if (o.headless && !o.screenshots.empty()) {
        // Headless means no GL at all; screenshots without a display already get an offscreen window.
        std::fprintf(stderr,
                     "stoneflick: --screenshot needs a window; leave out --headless (with no display an "
                     "offscreen one is used)\n");
        return 2;
    }
    if (o.headless) return std::nullopt;
    // Screenshots need a window even without a display.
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
    d.window = std::move(w.window);
    auto r = eng::Renderer::Create();
    if (!r.renderer) {
        std::fprintf(stderr, "stoneflick: cannot start the renderer: %s\n", r.error.c_str());
        return 1;
    }
    d.renderer = std::move(r.renderer);
    d.renderer->SetWindowKeepsPicture(d.window->KeepsPicture());
    return std::nullopt;
}

// Computer against computer: the first result is printed and ends the run.
void StartAutoMatch(const Options& o, eng::Engine& engine, bool& done) {
    Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
    am.on = true;
    am.level1 = o.autoMatch->first;
    am.level2 = o.autoMatch->second;
    am.onFinished = [&engine, &done](const Pvp::AutoMatchResult& r) {
        if (done) return;
        done = true;
        std::printf("%s\n", Pvp::DescribeAutoMatch(r).c_str());
        // The match's share code, to watch it again (--replay, or a page address's fragment).
        if (const auto& last = Replay::LastRecorded())
            std::printf("replay: %s\n", Replay::ShareCode(*last).c_str());
        std::fflush(stdout);
        engine.RequestQuit();
    };
}

// Asks for every screenshot whose time has come; a failed one counts in `failures`.
void RequestDueShots(std::vector<Screenshot>& shots, double now, eng::RenderSystem* render, int& failures) {
    for (auto it = shots.begin(); it != shots.end();) {
        if (now + 1e-9 < it->time || !render) {
            ++it;
            continue;
        }
        std::string file = it->file;
        render->RequestScreenshot(file, [&failures, file](bool ok) {
            if (!ok) ++failures;
            eng::Log::Info("stoneflick: screenshot " + file + (ok ? "" : " FAILED"));
        });
        it = shots.erase(it);
    }
}

struct Loop {
    GameHost& host;
    eng::InputSystem& input;
    eng::Window* window;
    bool hasRenderer;
};

// Frames until the game quits, the window closes, the script leaves the game in the background or
// the time limit passes. Returns the screenshots that were not taken.
std::vector<Screenshot> RunFrames(const Options& o, Loop l, int& shotFailures) {
    eng::Engine& engine = l.host.engine();
    // Fixed frame time when asked (and always headless), real time in a window.
    const bool fixed = o.fixedDt.has_value() || !l.window;
    const double fixedDt = o.fixedDt.value_or(1.0 / 60.0);
    const double limit = o.runSeconds.value_or(l.window                             ? 1e18
                                               : (o.autoMatch || !o.replay.empty()) ? kAutoMatchDefaultLimit
                                                                                    : 10.0);
    std::vector<Screenshot> shots = o.screenshots;
    auto* render = eng::RenderSystem::Find();
    auto last = std::chrono::steady_clock::now();
    while (!engine.quitRequested() && engine.clock().time < limit - 1e-9) {
        if (l.window) {
            if (!l.window->PollEvents()) break;
            auto d = l.window->DrawableSize();
            if (render) render->SetScreenSize({d.width, d.height});
        }
        // A script's focus lines stand for the phone sending the game to the background and back, so a
        // headless run can go through it too. The game is in front only while the window (if any) and
        // the script both say so. The script sets its focus as a frame begins: it counts from the next.
        const std::optional<bool> scriptedFocus = l.input.scriptedFocus();
        l.host.SetFocused((!l.window || l.window->HasFocus()) && scriptedFocus.value_or(true));
        if (scriptedFocus.has_value() && !*scriptedFocus && l.input.scriptFinished()) {
            // Game time stands still and no line is left to bring the game back: the run would never end.
            eng::Log::Warning("stoneflick: the input script ended with the game in the background; stopping");
            break;
        }
        RequestDueShots(shots, engine.clock().time, l.hasRenderer ? render : nullptr, shotFailures);
        auto now = std::chrono::steady_clock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        engine.RunFrame(static_cast<float>(fixed ? fixedDt : real));
        if (l.window && render != nullptr && render->LastFrameReused()) {
            // Nothing on screen changed, so the window keeps its picture. With no swap to wait on, the
            // frame's time is waited out here: an idle screen costs next to nothing.
            if (!fixed) std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
        } else if (l.window) {
            l.window->SwapBuffers();
        }
    }
    return shots;
}

// The exit code after the run: shots not taken, a computer match without a result, a dump not written.
int Finish(const Options& o, eng::Engine& engine, const std::vector<Screenshot>& missed, int shotFailures,
           bool autoMatchDone) {
    for (auto& s : missed) {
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
    Pvp::DebugRays() = {};
    if (!o.dumpFile.empty()) {
        std::string why;
        if (!eng::WriteFileAtomic(o.dumpFile, eng::JsonText(engine.Dump(), 2) + "\n", &why)) {
            std::fprintf(stderr, "stoneflick: cannot write dump %s: %s\n", o.dumpFile.c_str(), why.c_str());
            rc = 1;
        }
    }
    return rc;
}

}  // namespace

int Run(const Options& o) {
    // A replay that cannot be played exactly is refused before anything opens.
    std::optional<Replay::Record> replay;
    if (!o.replay.empty()) {
        Replay::Decoded decoded = Replay::Open(o.replay);
        if (!decoded.ok()) {
            std::fprintf(stderr, "stoneflick: cannot play the replay: %s\n", decoded.Describe().c_str());
            return 2;
        }
        replay = std::move(decoded.record);
    }
    Display display;
    if (std::optional<int> failed = OpenDisplay(o, display)) return *failed;
    eng::Window* window = display.window.get();

    // The host (and its engine) goes after the window and renderer, so it is torn down while GL is
    // still there.
    // A replay runs with the seed its match had (anything drawn on the way is drawn alike).
    GameHost host(HostDesc{.seed = replay && !o.seedGiven ? replay->seed : o.seed,
                           .dataDir = o.dataDir,
                           .resourceDir = o.resourceDir,
                           .lang = o.lang,
                           .network = o.network,
                           .renderer = display.renderer.get(),
                           .deviceInput = window != nullptr,
                           .silentAudio = o.headless,
                           // Nobody sits at a headless, offscreen or scripted run: a URL it opens is
                           // recorded, never handed to the desktop.
                           .automation = o.headless || !o.inputFile.empty() || o.autoMatch.has_value() ||
                                         (window && window->IsOffscreen()),
                           .devKeys = o.dev});
    eng::Engine& engine = host.engine();
    if (window) Container::App::SetKeepAwakeHandler([window](bool on) { window->SetKeepAwake(on); });

    auto& input = *eng::InputSystem::Find();
    if (!o.inputFile.empty()) {
        auto script = input.LoadScript(o.inputFile);
        if (!script.ok()) {
            std::fprintf(stderr, "stoneflick: %s\n", script.Describe().c_str());
            return 2;
        }
    }
    if (window) window->ConnectInput(&input);

    RegisterDemoScene();
    std::string start = o.scene.empty() ? GameHost::DefaultStartScene(kDemoScene) : o.scene;
    bool replayOver = false;
    if (replay) {
        start = Replay::SceneOf(replay->mode);
        Container::Shell::PrepareReplay(*replay);
        // Without a window the run is the replay: it ends with it. In a window the player stays and
        // watches again or goes home from the result.
        const bool endsWithReplay = !o.runSeconds && !window;
        Replay::OnPlaybackOver([&engine, &replayOver, endsWithReplay, start](const Replay::PlaybackEnd& end) {
            if (!end.refused.empty())
                std::fprintf(stderr, "stoneflick: cannot play the replay: %s\n", end.refused.c_str());
            else
                std::printf("replay: %s over: %s%s\n", start.c_str(), end.result.c_str(),
                            end.exact ? "" : " (NOT as recorded)");
            std::fflush(stdout);
            replayOver = true;
            if (endsWithReplay) engine.RequestQuit();
        });
    }
    host.Start(start);
    eng::Log::Info("stoneflick: starting in scene " + start + (window ? "" : " (headless)"));

    bool autoMatchDone = false;
    if (o.autoMatch) StartAutoMatch(o, engine, autoMatchDone);
    Pvp::DebugRays().shown = o.debugRays;
    int shotFailures = 0;
    const auto wall0 = std::chrono::steady_clock::now();
    const std::vector<Screenshot> missed =
        RunFrames(o, {host, input, window, display.renderer != nullptr}, shotFailures);
    engine.NotifyQuit();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    eng::Log::Info("stoneflick: ran " + std::to_string(engine.clock().frameCount) + " frames, " +
                   std::to_string(engine.clock().time) + " s of game time in " + std::to_string(wall) + " s");
    int rc = Finish(o, engine, missed, shotFailures, autoMatchDone);
    if (replay) {
        Replay::OnPlaybackOver({});
        // A replay that ends otherwise than it was recorded, or never ends, is a failed run.
        const auto& end = Replay::LastPlaybackEnd();
        if (!replayOver && !o.runSeconds && !window) {
            std::printf("replay: %s not over after %.1f s of game time\n", start.c_str(),
                        engine.clock().time);
            rc = rc ? rc : 3;
        } else if (end && !end->refused.empty()) {
            rc = rc ? rc : 1;
        } else if (end && !end->exact) {
            rc = rc ? rc : 4;
        }
    }
    return rc;
}

}  // namespace stoneflick
