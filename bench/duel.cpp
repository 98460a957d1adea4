// Measured runs of the duel as a player gets it:
//  - a Janggi-board duel (32 stones, computer against computer so stones keep moving) drawn at
//    720 x 1280 on SDL's offscreen GL ES driver (llvmpipe without a GPU): frame time and the resident
//    memory of the process while it plays;
//  - the same duel and a Go-board one headless on one core: simulated seconds per wall second, each duel
//    played three times and its best wall time kept (the work is deterministic, so the fastest run is
//    the one least slowed by other loads on the machine; the three must end alike);
//  - boot to the lobby, headless: wall time from an empty process to the lobby standing.
//   bench_duel [rendered frames]     (default 600)
//   bench_duel --headless [scene l1:l2]   only the headless rows (or one duel played once, for a profiler)
#include <GLES3/gl3.h>
#include <sched.h>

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
#include "engine/physics/rigidbody.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "game/game.h"
#include "game/modes/duel/auto_match.h"
#include "game/modes/duel/pvp_game_manager.h"
#include "game/shell/scene_loader.h"
#include "tests/support/process_stats.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

std::string DataDir(const char* name) {
    auto d = std::filesystem::temp_directory_path() / (std::string("sf-bench-duel-") + name);
    std::filesystem::remove_all(d);
    return d.string();
}

stoneflick::HostDesc Desc(const char* name, eng::Renderer* renderer = nullptr) {
    return stoneflick::HostDesc{.seed = 11,
                                .dataDir = DataDir(name),
                                .lang = "English",
                                .network = false,
                                .renderer = renderer,
                                .silentAudio = true};
}

struct Finished {
    bool done = false;
    Pvp::AutoMatchResult result;
};

void AutoMatchOn(Finished& f, int level1, int level2) {
    Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
    am.on = true;
    am.level1 = level1;
    am.level2 = level2;
    am.onFinished = [&f](const Pvp::AutoMatchResult& r) {
        f.done = true;
        f.result = r;
    };
}

/// The rendered Janggi duel: frame times over `frames` frames after a warm-up, and memory.
bool RenderedJanggi(int frames) {
    game::ResetProcessState();
    const int cores = sftest::UsableCores();
    setenv("LP_NUM_THREADS", std::to_string(cores).c_str(), 0);
    bench::OffscreenGl gl = bench::OpenOffscreenGl("bench_duel");
    if (!gl.renderer) return false;
    auto& w = gl;
    auto& r = gl;
    const double rssBefore = sftest::ResidentMiB();
    Finished finished;
    AutoMatchOn(finished, 4, 4);
    double rssPeak = 0;
    {
        stoneflick::GameHost host(Desc("rendered", r.renderer.get()));
        eng::Engine& engine = host.engine();
        const eng::Size2i d = w.window->DrawableSize();
        auto* render = eng::RenderSystem::Find();
        if (render) render->SetScreenSize({d.width, d.height});
        // Every frame drawn: this is what drawing costs (bench_frame_cost counts the frames reused).
        if (render) render->reuseFrames = false;
        auto frame = [&] {
            engine.RunFrame(kDt);
            w.window->SwapBuffers();
            glFinish();  // count llvmpipe's work in the frame it belongs to
        };
        host.Start("AlPvp_Janggi_Game");
        // Warm-up: the scene loads, the camera flies in and shader variants compile.
        for (int i = 0; i < 240; ++i) frame();
        std::vector<double> ms;
        ms.reserve(static_cast<size_t>(frames));
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) {
            const auto a = Clock::now();
            frame();
            ms.push_back(Seconds(a, Clock::now()) * 1000.0);
            if (i % 60 == 0) rssPeak = std::max(rssPeak, sftest::ResidentMiB());
        }
        const double wall = Seconds(t0, Clock::now());
        rssPeak = std::max(rssPeak, sftest::ResidentMiB());
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2], p95 = ms[ms.size() * 95 / 100];
        const eng::FrameStats& st = r.renderer->Stats();
        auto* manager = [&]() -> Pvp::PvpGameManager* {
            for (eng::GameObject* g : engine.SceneObjects())
                if (auto* m = g->GetComponent<Pvp::PvpGameManager>()) return m;
            return nullptr;
        }();
        std::printf("duel rendered: %s, %dx%d, cores %d, LP_NUM_THREADS %s\n",
                    r.renderer->DeviceName().c_str(), d.width, d.height, cores,
                    std::getenv("LP_NUM_THREADS"));
        std::printf(
            "duel rendered: %d frames in %.2f s (%.1f fps), median %.2f ms, p95 %.2f ms, draw calls %d, "
            "turns played %d\n",
            frames, wall, frames / wall, median, p95, st.drawCalls, manager ? manager->turnCount() : -1);
        const std::string where = "Janggi duel 720x1280 llvmpipe, " + std::to_string(cores) + " cores";
        // Software GL on two cores is the floor a player could meet (a phone's GPU does far better):
        // 30 fps there at the median, and no worse than 20 fps in the frames where stones move.
        bench::PrintFigure("frame time, " + where + " (median)", median, "ms", "<= 33 ms on 2 cores");
        bench::PrintFigure("frame time, " + where + " (p95)", p95, "ms", "<= 50 ms on 2 cores");
        std::printf(
            "duel rendered: resident memory %.1f MiB before the game, %.1f MiB at most while it played\n",
            rssBefore, rssPeak);
        bench::PrintFigure("resident memory in a rendered Janggi duel", rssPeak, "MiB", "< 300 MiB");
    }
    Pvp::AutoMatch() = {};
    return true;
}

/// Where every body ended, bit for bit: a change that must leave physics alone leaves this alone.
uint32_t BodiesDigest(eng::Engine& engine) {
    uint32_t h = 2166136261u;
    auto mix = [&h](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 16777619u;
    };
    for (eng::GameObject* g : engine.SceneObjects())
        if (g->GetComponent<eng::Rigidbody>()) {
            const eng::Vec3 p = g->transform().position();
            const eng::Quat q = g->transform().rotation();
            mix(&p, sizeof p);
            mix(&q, sizeof q);
        }
    return h;
}

/// How one headless duel ended and how long it took.
struct DuelRun {
    bool done = false;
    Pvp::AutoMatchResult result;
    uint32_t digest = 0;
    double sim = 0, wall = 0;
};

DuelRun PlayHeadless(const char* scene, int level1, int level2) {
    game::ResetProcessState();
    Finished finished;
    AutoMatchOn(finished, level1, level2);
    DuelRun run;
    {
        stoneflick::GameHost host(Desc("headless"));
        eng::Engine& engine = host.engine();
        host.Start(scene);
        const auto t0 = Clock::now();
        engine.RunUntil([&] { return finished.done; }, 3600, kDt);
        run.wall = Seconds(t0, Clock::now());
        run.sim = engine.clock().time;
        run.digest = BodiesDigest(engine);
        Pvp::AutoMatch() = {};
    }
    run.done = finished.done;
    run.result = finished.result;
    return run;
}

/// A headless computer-against-computer duel on `scene`, played `runs` times; simulated seconds per
/// wall second of the fastest run (0 when it gave no result or the runs ended differently).
double HeadlessDuel(const char* scene, int level1, int level2, int runs) {
    DuelRun best;
    for (int i = 0; i < runs; ++i) {
        const DuelRun run = PlayHeadless(scene, level1, level2);
        if (!run.done) {
            std::printf("duel headless: %s levels %d:%d gave no result in %.0f s\n", scene, level1, level2,
                        run.sim);
            return 0;
        }
        if (i > 0 && (run.result.winner != best.result.winner || run.result.turns != best.result.turns ||
                      run.digest != best.digest || run.sim != best.sim)) {
            std::printf(
                "duel headless: %s levels %d:%d ended differently when played again (bodies %08x, then "
                "%08x)\n",
                scene, level1, level2, best.digest, run.digest);
            return 0;
        }
        if (i == 0 || run.wall < best.wall) best = run;
    }
    std::printf(
        "duel headless: %s levels %d:%d: side %d won after %d turns, bodies %08x; %.1f s simulated in %.3f s "
        "(%.0fx, best of %d)\n",
        scene, level1, level2, best.result.winner, best.result.turns, best.digest, best.sim, best.wall,
        best.sim / best.wall, runs);
    return best.sim / best.wall;
}

/// Wall time from nothing to the lobby standing, through the boot scene, headless.
void BootToLobby() {
    game::ResetProcessState();
    const auto t0 = Clock::now();
    stoneflick::HostDesc desc = Desc("boot");
    desc.network = true;  // without a network the boot stops at its message
    stoneflick::GameHost host(desc);
    eng::Engine& engine = host.engine();
    host.Start("Intro");
    const bool ok = engine.RunUntil(
        [] {
            auto* loader = Container::SceneManageMent::SceneLoader::Instance();
            return eng::SceneManager::GetSceneByName("AlPvP_Robby").IsValid() && loader &&
                   !loader->IsLoading();
        },
        60, kDt);
    const double wall = Seconds(t0, Clock::now());
    std::printf("boot: %s after %.2f s of game time, %.1f ms of wall time\n",
                ok ? "lobby standing" : "NO LOBBY", engine.clock().time, wall * 1000);
    bench::PrintFigure("boot to lobby, headless (wall)", ok ? wall * 1000 : -1, "ms", "< 500 ms");
}

}  // namespace

int main(int argc, char** argv) {
    const bool headlessOnly = argc > 1 && std::string(argv[1]) == "--headless";
    const int frames = argc > 1 && !headlessOnly ? std::max(60, std::atoi(argv[1])) : 600;
    eng::Log::SetMuted(true);
    if (headlessOnly && argc > 3) {
        int l1 = 0, l2 = 0;
        if (std::sscanf(argv[3], "%d:%d", &l1, &l2) != 2) {
            std::fprintf(stderr, "bench_duel: levels are given as L1:L2, not '%s'\n", argv[3]);
            return 2;
        }
        return HeadlessDuel(argv[2], l1, l2, 1) > 0 ? 0 : 1;
    }
    const bool rendered = headlessOnly || RenderedJanggi(frames);

    // Headless speed on one core, as a phone's main thread would run the game.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof(one), &one);
    double janggi = 0, baduk = 0;
    const int levels[][2] = {{3, 5}, {5, 3}, {4, 4}};
    constexpr int kRuns = 3;
    for (const auto& l : levels) janggi += HeadlessDuel("AlPvp_Janggi_Game", l[0], l[1], kRuns);
    for (const auto& l : levels) baduk += HeadlessDuel("AlPvp_Baduk_Game", l[0], l[1], kRuns);
    std::printf(
        "duel headless: each figure is the mean speed of its three duels, each duel's best of %d runs\n",
        kRuns);
    bench::PrintFigure("headless duel speed, Janggi, computer vs computer, 1 core", janggi / 3, "x real time",
                       ">= 600x");
    bench::PrintFigure("headless duel speed, Go board, computer vs computer, 1 core", baduk / 3,
                       "x real time", ">= 800x");
    if (!headlessOnly) BootToLobby();
    return rendered ? 0 : 1;
}
