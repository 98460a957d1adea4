// Measured run, the native side of the browser build's frame figure: the game thread's CPU time for one
// rendered frame (RunFrame: game logic, physics, UI and the GL calls that record the frame) in a Go-board
// duel of the computer against itself at levels 3 and 5, 720 x 1280 on SDL's offscreen GL ES driver.
// The rasteriser's own threads are not counted, as the browser's GPU process is not in the web figure
// (web/bench.mjs measures the same duel in Chromium).
//   bench_game_frame [frames]     (default 600)
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "bench/figure.h"
#include "bench/offscreen_gl.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "game/game.h"
#include "game/modes/duel/auto_match.h"
#include "tests/support/process_stats.h"

namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 600;
    setenv("LP_NUM_THREADS", std::to_string(sftest::UsableCores()).c_str(), 0);
    bench::OffscreenGl gl = bench::OpenOffscreenGl("bench_game_frame");
    if (!gl.renderer) return 1;
    auto& w = gl;
    auto& r = gl;
    game::ResetProcessState();
    Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
    am.on = true;
    am.level1 = 3;
    am.level2 = 5;
    const auto data = std::filesystem::temp_directory_path() / "sf-bench-game-frame";
    std::filesystem::remove_all(data);
    std::vector<double> ms;
    {
        stoneflick::GameHost host({.seed = 3,
                                   .dataDir = data.string(),
                                   .lang = "English",
                                   .network = false,
                                   .renderer = r.renderer.get(),
                                   .silentAudio = true});
        eng::Engine& engine = host.engine();
        const eng::Size2i d = w.window->DrawableSize();
        if (auto* render = eng::RenderSystem::Find()) render->SetScreenSize({d.width, d.height});
        host.Start("AlPvp_Baduk_Game");
        for (int i = 0; i < frames + 180; ++i) {
            const double a = ThreadCpuMs();
            engine.RunFrame(1.0f / 60.0f);
            if (i >= 180) ms.push_back(ThreadCpuMs() - a);  // after the load and the camera's flight
            w.window->SwapBuffers();
        }
    }
    Pvp::AutoMatch() = {};
    double sum = 0;
    for (double v : ms) sum += v;
    std::sort(ms.begin(), ms.end());
    std::printf(
        "game_frame: %zu rendered frames of a Go duel, game thread CPU mean %.2f ms, median %.2f ms\n",
        ms.size(), sum / ms.size(), ms[ms.size() / 2]);
    bench::PrintFigure("rendered frame CPU (game thread), Go duel, native", sum / ms.size(), "ms",
                       "beside the wasm figure");
    return 0;
}
