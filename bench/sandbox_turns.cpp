// A measured run: the AlSandbox with two computer sides, headless at a fixed 1/60 s frame, 200 turns per
// computer level (1, 3 and 5). Prints turns per second of wall time and how often a computer shot
// knocks its target off the board. New stones are dealt whenever a side has lost.
//   bench_sandbox_turns [turns]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/figure.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render_system.h"
#include "game/core/floor.h"
#include "game/core/game_state.h"
#include "game/core/register_game_core.h"
#include "game/scenes/al_sandbox.h"

namespace {

struct Result {
    int turns = 0;
    int shots = 0;
    int targetsOff = 0;  ///< the aimed-at stone fell
    int anyOff = 0;      ///< some opponent stone fell
    int ownOff = 0;      ///< the shooter's side lost a stone
    int matches = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
};

Result Run(int level, int turnsWanted) {
    GameState::ResetProcessState();
    Floor::onDieAl.Clear();
    GameState::SetComLevel(level);
    const auto dir = std::filesystem::temp_directory_path() / "sf-bench-sandbox";
    eng::Engine engine(eng::EngineDesc{.seed = 2024, .dataDir = dir.string()});
    RegisterGameCoreTypes();
    eng::RegisterPhysicsTypes();
    engine.AddSubsystem<eng::PhysicsWorld>();
    eng::InstallRender(engine);  // no renderer: cameras and mesh components without drawing
    AlSandboxOptions options;
    options.side1Computer = true;
    options.restartWhenOver = true;
    eng::SceneManager::Register("AlSandbox_ComVsCom",
                                [options](eng::Scene& s) { BuildAlSandbox(s, options); });
    auto load = eng::SceneManager::LoadSceneAsync("AlSandbox_ComVsCom");
    engine.RunUntil([&] { return load->isDone(); }, 1.0f);
    auto* flow = eng::GameObject::Find("AlSandboxFlow")->GetComponent<AlSandboxFlow>();

    const auto wall0 = std::chrono::steady_clock::now();
    const double game0 = engine.clock().time;
    engine.RunUntil([&] { return static_cast<int>(flow->turns.size()) >= turnsWanted; }, 1e6f, 1.0f / 60.0f);
    Result r;
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    r.gameSeconds = engine.clock().time - game0;
    r.matches = flow->matchesFinished;
    for (const SandboxTurn& t : flow->turns) {
        ++r.turns;
        if (!t.computer || !t.shot) continue;
        ++r.shots;
        r.targetsOff += t.targetKnockedOff;
        r.anyOff += t.opponentLost > 0;
        r.ownOff += t.ownLost > 0;
    }
    Floor::onDieAl.Clear();
    return r;
}

double Share(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

}  // namespace

int main(int argc, char** argv) {
    const int turns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    eng::Log::SetMuted(true);
    std::printf("%-6s %6s %8s %8s %10s %8s %11s %10s %9s\n", "level", "turns", "game s", "wall s", "turns/s",
                "matches", "target off", "any off", "own off");
    for (int level : {1, 3, 5}) {
        Result r = Run(level, turns);
        const double perSecond = r.turns / r.wallSeconds;
        std::printf("%-6d %6d %8.0f %8.2f %10.1f %8d %10.1f%% %9.1f%% %8.1f%%\n", level, r.turns,
                    r.gameSeconds, r.wallSeconds, perSecond, r.matches, Share(r.targetsOff, r.shots),
                    Share(r.anyOff, r.shots), Share(r.ownOff, r.shots));
        const std::string name = "sandbox level " + std::to_string(level);
        bench::PrintFigure(name + ": turns per wall second", perSecond, "turns/s", "> 20");
        bench::PrintFigure(name + ": computer shots knocking the target off", Share(r.targetsOff, r.shots),
                           "%", "");
    }
    return 0;
}
