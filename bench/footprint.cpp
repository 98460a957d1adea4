// Measured runs of what the game holds in memory, and of an offscreen run's pacing. Each run is a child
// process of its own, so that one's peak never shows in another's figure:
//  - a headless Janggi duel (computer against computer): peak resident memory;
//  - a rendered Janggi duel at 720 x 1280 on SDL's offscreen GL ES driver (llvmpipe): the driver's
//    baseline (window, context, renderer and one frame, before the game exists), the peak while the duel
//    plays, the game's own share above that baseline, and the largest holders (mappings by resident
//    size, the heap, textures, the UI atlas);
//  - an offscreen auto-match run as the driver runs it (frame time from the wall clock, a swap and no
//    other wait): peak resident memory, and game time against wall time.
//   bench_footprint [rendered frames] [offscreen seconds]   (defaults 900, 20)
#include <GLES3/gl3.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "bench/figure.h"
#include "bench/offscreen_gl.h"
#include "engine/platform/window.h"
#include "engine/render/frame.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "game/game.h"
#include "game/modes/duel/auto_match.h"
#include "tests/support/process_stats.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr double kMiB = 1024.0 * 1024.0;

/// A line of /proc/self/status in MiB ("VmHWM", "RssAnon", ...).
double StatusMiB(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with(key + ":")) return std::atof(line.c_str() + key.size() + 1) / 1024.0;
    return 0;
}

/// Starts the peak over again (a child inherits its parent's).
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

/// The peak so far: the kernel's mark is only brought up to date now and then, so samples of the
/// resident size taken along the run count too.
struct Peak {
    double sampled = 0;
    void Sample() { sampled = std::max(sampled, sftest::ResidentMiB()); }
    [[nodiscard]] double Now() const { return std::max(sampled, StatusMiB("VmHWM")); }
};

/// Resident memory by what it maps (a library, the heap, anonymous memory), largest first.
std::vector<std::pair<std::string, double>> Holders() {
    std::ifstream in("/proc/self/smaps");
    std::map<std::string, double> kib;
    std::string line, name = "[anonymous]";
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17 &&
            line.find(':') > line.find(' ')) {
            std::istringstream f(line);
            std::string range, perms, offset, dev, inode, path;
            f >> range >> perms >> offset >> dev >> inode;
            std::getline(f >> std::ws, path);
            name = path.empty() ? "[anonymous]" : std::filesystem::path(path).filename().string();
            if (path.starts_with("[")) name = path;
        } else if (line.starts_with("Rss:")) {
            kib[name] += std::atof(line.c_str() + 4);
        }
    }
    std::vector<std::pair<std::string, double>> out;
    for (auto& [n, k] : kib) out.emplace_back(n, k / 1024.0);
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second > b.second; });
    return out;
}

void PrintHolders(const char* run, eng::Renderer* renderer) {
    const auto holders = Holders();
    for (size_t i = 0; i < holders.size() && i < 8; ++i)
        std::printf("%s: holder %-28s %7.1f MiB\n", run, holders[i].first.c_str(), holders[i].second);
    const struct mallinfo2 m = mallinfo2();
    std::printf("%s: heap in use %.1f MiB (%.1f MiB in large blocks), heap held %.1f MiB\n", run,
                static_cast<double>(m.uordblks + m.hblkhd) / kMiB, static_cast<double>(m.hblkhd) / kMiB,
                static_cast<double>(m.arena + m.hblkhd) / kMiB);
    if (renderer) {
        const eng::Renderer::TextureMemory t = renderer->TextureFootprint();
        std::printf("%s: %d textures, about %.1f MiB; the largest:", run, t.count,
                    static_cast<double>(t.bytes) / kMiB);
        for (size_t i = 0; i < t.largest.size(); ++i)
            std::printf(" %dx%d %.1f MiB", t.largest[i].width, t.largest[i].height,
                        static_cast<double>(t.largest[i].bytes) / kMiB);
        std::printf("\n");
    }
    if (eng::UiSystem* ui = eng::UiSystem::Find()) {
        const eng::TextureAtlas& a = ui->atlas();
        std::printf("%s: UI atlas %d pages of %dx%d px, rows used:", run, a.pageCount(), a.pageSize(),
                    a.pageHeight());
        for (int p = 1; p <= a.pageCount(); ++p) std::printf(" %d", a.usedRows(static_cast<uint32_t>(p)));
        std::printf("\n");
    }
    std::printf("%s: resident %.1f MiB (anonymous %.1f, files %.1f)\n", run, sftest::ResidentMiB(),
                StatusMiB("RssAnon"), StatusMiB("RssFile"));
}

struct Finished {
    bool done = false;
};

void AutoMatchOn(Finished& f, int level1, int level2) {
    Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
    am.on = true;
    am.level1 = level1;
    am.level2 = level2;
    am.onFinished = [&f](const Pvp::AutoMatchResult&) { f.done = true; };
}

stoneflick::HostDesc Desc(const char* name, eng::Renderer* renderer = nullptr) {
    auto d = std::filesystem::temp_directory_path() / (std::string("sf-bench-footprint-") + name);
    std::filesystem::remove_all(d);
    return stoneflick::HostDesc{.seed = 11,
                                .dataDir = d.string(),
                                .lang = "English",
                                .network = false,
                                .renderer = renderer,
                                .silentAudio = true};
}

int HeadlessDuel() {
    ResetPeak();
    double peak = 0;
    game::ResetProcessState();
    Finished finished;
    AutoMatchOn(finished, 4, 4);
    {
        stoneflick::GameHost host(Desc("headless"));
        host.Start("AlPvp_Janggi_Game");
        Peak sampler;
        int frame = 0;
        host.engine().RunUntil(
            [&] {
                if (++frame % 60 == 0) sampler.Sample();
                return finished.done;
            },
            900, kDt);
        sampler.Sample();
        PrintHolders("headless duel", nullptr);
        peak = sampler.Now();
    }
    std::printf("headless duel: %s, peak resident %.1f MiB\n", finished.done ? "ended" : "cut at 900 s",
                peak);
    bench::PrintFigure("peak resident memory, headless Janggi duel", peak, "MiB", "<= 60 MiB");
    return 0;
}

using Gl = bench::OffscreenGl;

Gl OpenGl() {
    setenv("LP_NUM_THREADS", "2", 0);
    return bench::OpenOffscreenGl("bench_footprint");
}

/// One triangle of a one-colour shader, drawn and finished: the first shader the driver compiles.
void DrawTrivialTriangle() {
    const char* vs =
        "#version 300 es\nvoid main() { vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1); "
        "gl_Position = vec4(p * 0.1, 0.0, 1.0); }\n";
    const char* fs =
        "#version 300 es\nprecision mediump float;\nout vec4 color;\nvoid main() { color = vec4(0.5); }\n";
    auto shader = [](GLenum kind, const char* src) {
        const GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    };
    const GLuint v = shader(GL_VERTEX_SHADER, vs), f = shader(GL_FRAGMENT_SHADER, fs);
    const GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();
    glUseProgram(0);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
}

int RenderedDuel(int frames) {
    ResetPeak();
    game::ResetProcessState();
    Gl gl = OpenGl();
    if (!gl.renderer) return 1;
    // The driver's share: its libraries, the context, a first frame of the renderer and one triangle
    // of a trivial shader of our own drawn (so llvmpipe's threads have started and its code generator,
    // LLVM, is paged in as any first shader pages it in), before anything of the game exists.
    eng::FrameDesc first;
    first.screenSize = {720, 1280};
    gl.renderer->Render(first);
    DrawTrivialTriangle();
    gl.window->SwapBuffers();
    const double baseline = StatusMiB("VmHWM");
    std::printf(
        "rendered duel: driver baseline %.1f MiB (%s, LP_NUM_THREADS %s; measured after one "
        "triangle of a trivial shader was compiled and drawn, which pages in the driver's shader "
        "compiler)\n",
        baseline, gl.renderer->DeviceName().c_str(), std::getenv("LP_NUM_THREADS"));
    PrintHolders("driver baseline", gl.renderer.get());
    const double anonBefore = StatusMiB("RssAnon"), filesBefore = StatusMiB("RssFile");
    Finished finished;
    AutoMatchOn(finished, 4, 4);
    double peak = 0;
    {
        stoneflick::GameHost host(Desc("rendered", gl.renderer.get()));
        const eng::Size2i d = gl.window->DrawableSize();
        if (auto* render = eng::RenderSystem::Find()) render->SetScreenSize({d.width, d.height});
        host.Start("AlPvp_Janggi_Game");
        Peak sampler;
        for (int i = 0; i < frames; ++i) {
            host.engine().RunFrame(kDt);
            gl.window->SwapBuffers();
            if (i % 30 == 0) sampler.Sample();
        }
        sampler.Sample();
        PrintHolders("rendered duel", gl.renderer.get());
        peak = sampler.Now();
        // File pages are mostly the driver's code (LLVM paged in as shader variants compile).
        std::printf("rendered duel: above the driver at the end: %.1f MiB anonymous, %.1f MiB of files\n",
                    StatusMiB("RssAnon") - anonBefore, StatusMiB("RssFile") - filesBefore);
    }
    std::printf("rendered duel: peak resident %.1f MiB over %d frames, %.1f MiB above the driver\n", peak,
                frames, peak - baseline);
    bench::PrintFigure("peak resident memory, rendered Janggi duel, llvmpipe", peak, "MiB", "<= 140 MiB");
    bench::PrintFigure("driver baseline of a rendered duel, llvmpipe", baseline, "MiB", "");
    bench::PrintFigure("game's own memory above the driver, rendered Janggi duel", peak - baseline, "MiB",
                       "<= 40 MiB");
    Pvp::AutoMatch() = {};
    return 0;
}

/// As the driver runs a window: each frame's time from the wall clock, one swap a frame, nothing else
/// holding the main thread back.
int OffscreenAutoMatch(double seconds) {
    ResetPeak();
    game::ResetProcessState();
    Gl gl = OpenGl();
    if (!gl.renderer) return 1;
    Finished finished;
    AutoMatchOn(finished, 4, 4);
    double game = 0, wall = 0, peak = 0;
    {
        stoneflick::GameHost host(Desc("offscreen", gl.renderer.get()));
        const eng::Size2i d = gl.window->DrawableSize();
        if (auto* render = eng::RenderSystem::Find()) render->SetScreenSize({d.width, d.height});
        host.Start("AlPvp_Janggi_Game");
        eng::Engine& engine = host.engine();
        const auto t0 = Clock::now();
        auto last = t0;
        Peak sampler;
        for (int frame = 0; wall < seconds && !finished.done; ++frame) {
            if (frame % 30 == 0) sampler.Sample();
            const auto now = Clock::now();
            engine.RunFrame(static_cast<float>(std::chrono::duration<double>(now - last).count()));
            last = now;
            gl.window->SwapBuffers();
            wall = std::chrono::duration<double>(Clock::now() - t0).count();
        }
        game = engine.clock().time;
        sampler.Sample();
        peak = sampler.Now();
    }
    std::printf("offscreen auto-match: %.1f s of game time in %.1f s of wall time, peak resident %.1f MiB\n",
                game, wall, peak);
    bench::PrintFigure("peak resident memory, offscreen auto-match", peak, "MiB", "<= 250 MiB");
    bench::PrintFigure("game time per wall second, offscreen auto-match", game / wall, "s/s", "0.9-1.1");
    Pvp::AutoMatch() = {};
    return 0;
}

/// Runs `run` in a child process; its exit code.
template <class F>
int InChild(F run) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        const int rc = run();
        std::fflush(stdout);
        _exit(rc);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 900;
    const double seconds = argc > 2 ? std::max(2.0, std::atof(argv[2])) : 20.0;
    eng::Log::SetMuted(true);
    int failed = 0;
    failed += InChild(HeadlessDuel) != 0;
    failed += InChild([&] { return RenderedDuel(frames); }) != 0;
    failed += InChild([&] { return OffscreenAutoMatch(seconds); }) != 0;
    return failed ? 1 : 0;
}
