#include "app/driver.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "engine/core/core.h"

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
    eng::EngineDesc desc;
    desc.seed = o.seed;
    desc.dataDir = o.dataDir;
    desc.resourceDir = o.resourceDir;
    eng::Engine engine(desc);

    const double dt = o.fixedDt.value_or(1.0 / 60.0);
    std::string start = o.scene;
    if (!start.empty()) eng::SceneManager::LoadSceneAsync(start);
    // No window yet: the loop runs headless, in fixed steps.
    eng::Log::Info("stoneflick: running headless" + (start.empty() ? std::string() : ", scene " + start));

    const double limit = o.runSeconds.value_or(o.headless ? 10.0 : 10.0);
    auto wall0 = std::chrono::steady_clock::now();
    while (!engine.quitRequested() && engine.clock().time < limit - 1e-9) {
        engine.RunFrame(static_cast<float>(dt));
        if (engine.clock().timeScale == 0 && engine.clock().unscaledTime > limit + 600) break;
    }
    engine.NotifyQuit();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    eng::Log::Info("stoneflick: ran " + std::to_string(engine.clock().frameCount) + " frames, " +
                   std::to_string(engine.clock().time) + " s of game time in " + std::to_string(wall) +
                   " s, " + std::to_string(engine.liveObjectCount()) + " objects");

    if (!o.dumpFile.empty()) {
        std::string why;
        if (!eng::WriteFileAtomic(o.dumpFile, engine.Dump().dump(2) + "\n", &why)) {
            std::fprintf(stderr, "stoneflick: cannot write dump %s: %s\n", o.dumpFile.c_str(), why.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace stoneflick
