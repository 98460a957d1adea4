// Measured run: frames per second of the reference table scene (Go board, 24 stones, soft contact
// shadows, a hit effect) at 720 x 1280 on SDL's offscreen GL ES driver (llvmpipe without a GPU). Two
// runs: stones at rest and one stone moving every frame, each frame drawn whole. Prints the core count,
// llvmpipe's thread count, draw calls, fps and the CPU time of all threads.
//   bench_render_fps [frames] [--shadow-map] [--taps 1|2|4]     (default 300 frames a run)
// --shadow-map: the stones cast into a shadow map instead (redrawn while one moves), read with --taps
// PCF taps (default 4), to compare the two.
#include <GLES3/gl3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/figure.h"
#include "engine/platform/window.h"
#include "engine/render/render.h"
#include "tests/engine/render/table_scene.h"
#include "tests/support/process_stats.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void Run(const char* name, eng::Renderer& r, eng::Window& w, sftest::TableScene& scene, glm::ivec2 screen,
         int frames, bool moving) {
    std::vector<double> ms;
    ms.reserve(frames);
    const double cpu0 = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        eng::FrameDesc f = scene.Frame(screen);
        if (moving) f.items.back().world[3].x += 0.002f * static_cast<float>(i % 50);
        r.RedrawWholeWindow();  // the whole picture's cost, not only what changed
        r.Render(f);
        w.SwapBuffers();
        glFinish();  // count llvmpipe's work in the frame it belongs to
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuMs = (CpuSeconds() - cpu0) * 1000.0 / frames;
    std::sort(ms.begin(), ms.end());
    const eng::FrameStats& st = r.Stats();
    bench::PrintFigure("render fps, table scene " + std::to_string(screen.x) + "x" +
                           std::to_string(screen.y) + ", " + name + ", " +
                           std::to_string(sftest::UsableCores()) + " cores",
                       frames / wall, "fps", ">= 60 on 2 cores");
    if (!moving) bench::PrintFigure("render draw calls, table scene", st.drawCalls, "calls", "<= 10");
    std::printf(
        "render_fps %-8s %6.1f fps  median %6.2f ms  p95 %6.2f ms  cpu %6.2f ms/frame  draw calls %d (shadow "
        "%d)\n",
        name, frames / wall, ms[ms.size() / 2], ms[ms.size() * 95 / 100], cpuMs, st.drawCalls,
        st.shadowDrawCalls);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300, taps = 4;
    bool shadowMap = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--taps") == 0 && i + 1 < argc) {
            taps = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--shadow-map") == 0) {
            shadowMap = true;
        } else {
            frames = std::max(10, std::atoi(argv[i]));
        }
    }
    const int cores = sftest::UsableCores();
    setenv("LP_NUM_THREADS", std::to_string(cores).c_str(), 0);
    auto w = eng::Window::Create(
        {.width = 720, .height = 1280, .resizable = false, .vsync = false, .offscreen = true});
    if (!w.window) {
        std::fprintf(stderr, "render_fps: no GL context: %s\n", w.error.c_str());
        return 1;
    }
    auto r = eng::Renderer::Create();
    if (!r.renderer) {
        std::fprintf(stderr, "render_fps: no renderer: %s\n", r.error.c_str());
        return 1;
    }
    r.renderer->SetWindowKeepsPicture(w.window->KeepsPicture());
    const eng::Size2i d = w.window->DrawableSize();
    const glm::ivec2 screen{d.width, d.height};
    sftest::TableScene scene;
    scene.contactShadows = !shadowMap;
    scene.Build(*r.renderer, screen);
    scene.lighting.shadow.filterTaps = taps;
    scene.AddHitEffect(scene.blackStones[5] + glm::vec3(0, 0.15f, 0), 0.05f);
    for (int i = 0; i < 10; ++i) {  // warm-up: shader variants compile in the first frames
        r.renderer->Render(scene.Frame(screen));
        w.window->SwapBuffers();
    }
    glFinish();
    const char* lp = std::getenv("LP_NUM_THREADS");
    std::printf("render_fps: %s\n", r.renderer->DeviceName().c_str());
    std::printf("render_fps: %dx%d, cores %d, LP_NUM_THREADS %s, %s, triangles %lld\n", screen.x, screen.y,
                cores, lp != nullptr ? lp : "(unset)",
                shadowMap ? ("shadow map " + std::to_string(scene.lighting.shadow.mapSize) + ", PCF taps " +
                             std::to_string(taps))
                                .c_str()
                          : "contact shadows",
                static_cast<long long>(r.renderer->Stats().triangles));
    Run(shadowMap ? "resting, shadow map" : "resting", *r.renderer, *w.window, scene, screen, frames, false);
    Run(shadowMap ? "moving, shadow map" : "moving", *r.renderer, *w.window, scene, screen, frames, true);
    return 0;
}
