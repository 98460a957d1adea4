// Measured run of what a rendered frame costs a player on software GL (SDL's offscreen GL ES driver,
// llvmpipe), 720 x 1280:
//  - a Janggi and a Go duel of the computer against itself: wall time per frame with the rasteriser's
//    work finished inside it (median, p95), how often the shadow map was redrawn and how much of the
//    window a drawn frame drew again (the rest was as in the frame before);
//  - the lobby left alone for 10 s: the share of frames that showed the last picture again instead
//    of drawing a new one.
// Run it on two cores with two rasteriser threads, e.g. `LP_NUM_THREADS=2 taskset -c 2,3 bench_frame_cost`.
//   bench_frame_cost [duel frames] [--draw-all]     (default 600; --draw-all: no frame reused)
#include <GLES3/gl3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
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

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
bool g_drawAll = false;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// CPU time of every thread of the process (ours and the rasteriser's), in ms: on a busy machine the
// wall time a frame takes swings with the other loads, its CPU time much less.
double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

stoneflick::HostDesc Desc(const char* name, eng::Renderer* renderer) {
    auto d = std::filesystem::temp_directory_path() / (std::string("sf-bench-frame-") + name);
    std::filesystem::remove_all(d);
    return stoneflick::HostDesc{.seed = 11,
                                .dataDir = d.string(),
                                .lang = "English",
                                .network = true,
                                .renderer = renderer,
                                .silentAudio = true};
}

/// One frame as the game's loop runs it: a reused frame is not presented again.
void Frame(eng::Engine& engine, eng::Window& w) {
    engine.RunFrame(kDt);
    auto* rs = eng::RenderSystem::Find();
    if (rs == nullptr || !rs->LastFrameReused()) w.SwapBuffers();
    glFinish();  // count llvmpipe's work in the frame it belongs to
}

std::string Where(int cores) { return "720x1280 llvmpipe, " + std::to_string(cores) + " cores"; }

void Duel(const char* scene, const char* label, int frames, eng::Window& w, eng::Renderer& r, int cores) {
    game::ResetProcessState();
    Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
    am.on = true;
    am.level1 = 4;
    am.level2 = 4;
    {
        stoneflick::GameHost host(Desc(label, &r));
        eng::Engine& engine = host.engine();
        const eng::Size2i d = w.DrawableSize();
        auto* rs = eng::RenderSystem::Find();
        if (rs) rs->SetScreenSize({d.width, d.height});
        if (rs) rs->reuseFrames = !g_drawAll;
        host.Start(scene);
        // Warm-up: the scene loads, the camera flies in and shader variants compile.
        for (int i = 0; i < 240; ++i) Frame(engine, w);
        std::vector<double> all, drawn;
        int shadowRedraws = 0;
        std::vector<double> whole;  // the frames drawn whole
        double redrawn = 0;         // sum of the redrawn shares of the window
        const double cpu0 = CpuMs();
        for (int i = 0; i < frames; ++i) {
            const auto a = Clock::now();
            Frame(engine, w);
            const double ms = Ms(a, Clock::now());
            all.push_back(ms);
            if (rs && !rs->LastFrameReused()) {
                drawn.push_back(ms);
                const eng::FrameStats& st = r.Stats();
                redrawn +=
                    st.screenPixels > 0 ? static_cast<double>(st.redrawnPixels) / st.screenPixels : 1.0;
                if (st.redrawnPixels == st.screenPixels) whole.push_back(ms);
                if (r.Stats().shadowMapUpdated) ++shadowRedraws;
            }
        }
        const double cpuPerDrawn = (CpuMs() - cpu0) / static_cast<double>(std::max<size_t>(1, drawn.size()));
        std::sort(all.begin(), all.end());
        std::sort(drawn.begin(), drawn.end());
        std::sort(whole.begin(), whole.end());
        if (drawn.empty()) drawn.push_back(0);
        const double median = drawn[drawn.size() / 2], p95 = drawn[drawn.size() * 95 / 100];
        std::printf(
            "frame_cost: %s duel, %d frames: drawn %zu, median %.2f ms, p95 %.2f ms (all frames: median "
            "%.2f, p95 %.2f); cpu %.2f ms a drawn frame (all threads); shadow map redrawn in %d; draw calls "
            "%d; %.1f%% of the window redrawn a drawn frame on average, all of it in %zu (median %.2f ms, "
            "max %.2f)\n",
            label, frames, drawn.size(), median, p95, all[all.size() / 2], all[all.size() * 95 / 100],
            cpuPerDrawn, shadowRedraws, r.Stats().drawCalls,
            100.0 * redrawn / static_cast<double>(std::max<size_t>(1, drawn.size())), whole.size(),
            whole.empty() ? 0.0 : whole[whole.size() / 2], whole.empty() ? 0.0 : whole.back());
        const std::string where = std::string(label) + " duel " + Where(cores);
        bench::PrintFigure("drawn frame time, " + where + " (median)", median, "ms", "<= 15 ms on 2 cores");
        bench::PrintFigure("drawn frame time, " + where + " (p95)", p95, "ms", "<= 22 ms on 2 cores");
        bench::PrintFigure("shadow map redraws, " + std::string(label) + " duel",
                           100.0 * shadowRedraws / static_cast<double>(std::max<size_t>(1, drawn.size())),
                           "% of drawn frames", "only when a stone moved");
    }
    Pvp::AutoMatch() = {};
}

void IdleLobby(eng::Window& w, eng::Renderer& r, int cores) {
    game::ResetProcessState();
    stoneflick::GameHost host(Desc("lobby", &r));
    eng::Engine& engine = host.engine();
    const eng::Size2i d = w.DrawableSize();
    auto* rs = eng::RenderSystem::Find();
    if (rs == nullptr) return;
    rs->SetScreenSize({d.width, d.height});
    host.Start("AlPvP_Robby");
    // The lobby loads and its entrance settles.
    for (int i = 0; i < 180; ++i) Frame(engine, w);
    const int64_t rendered0 = rs->FramesRendered(), reused0 = rs->FramesReused();
    const auto t0 = Clock::now();
    const int frames = static_cast<int>(10.0f / kDt);
    for (int i = 0; i < frames; ++i) Frame(engine, w);
    const double wallMs = Ms(t0, Clock::now());
    const int64_t rendered = rs->FramesRendered() - rendered0, reused = rs->FramesReused() - reused0;
    const double share = 100.0 * static_cast<double>(reused) / static_cast<double>(rendered + reused);
    std::printf("frame_cost: idle lobby, 10 s: %lld frames drawn, %lld reused (%.1f%%), %.2f ms a frame\n",
                static_cast<long long>(rendered), static_cast<long long>(reused), share, wallMs / frames);
    bench::PrintFigure("idle lobby 10 s, reused frames, " + Where(cores), share, "%", ">= 90%");
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--draw-all") {
            g_drawAll = true;
        } else {
            frames = std::max(60, std::atoi(argv[i]));
        }
    }
    eng::Log::SetMuted(true);
    const int cores = sftest::UsableCores();
    setenv("LP_NUM_THREADS", std::to_string(cores).c_str(), 0);
    bench::OffscreenGl gl = bench::OpenOffscreenGl("bench_frame_cost");
    if (!gl.renderer) return 1;
    auto& w = gl;
    auto& r = gl;
    std::printf("frame_cost: %s, cores %d, LP_NUM_THREADS %s\n", r.renderer->DeviceName().c_str(), cores,
                std::getenv("LP_NUM_THREADS"));
    Duel("AlPvp_Janggi_Game", "Janggi", frames, *w.window, *r.renderer, cores);
    Duel("AlPvp_Baduk_Game", "Go", frames, *w.window, *r.renderer, cores);
    IdleLobby(*w.window, *r.renderer, cores);
    return 0;
}
