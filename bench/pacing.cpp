// A measured run of the duel's pacing: computer-against-computer duels, headless at 1/60 s frames, each
// row at least 50 duels of different seeds at one level a side. Per row: how often a computer shot knocks
// an opponent stone off the board (a turn after which the other side has fewer stones), how often the
// shooter loses one of its own, and how many turns a duel takes (median and the 90th percentile). First,
// a person's flick range with the same stones: how far the shortest quick flick carries a stone, and
// whether the longest one carries it across the board.
//   bench_pacing [duels per row] [resources folder] [rows]
// The duels per row default to 50; a resources folder other than the shipped one tries other stone data;
// rows picks the rows whose description contains it (e.g. "Janggi", "level 3").
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "bench/figure.h"
#include "game/core/al.h"
#include "game/core/al_controller.h"
#include "game/core/enum_manager.h"
#include "game/core/game_state.h"
#include "game/game.h"
#include "game/modes/duel/auto_match.h"
#include "game/modes/duel/duel_look.h"
#include "game/modes/duel/pvp_game_manager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Row {
    const char* scene;
    const char* board;
    int stones;  ///< a side: the Go board's computer-against-computer duel deals 5, the Janggi board has 16
    int level;
    /// A duel still going after this many turns is decided on the stones left (the auto-match's turn
    /// limit) and counted as cut, at this length. Level 1 hardly ever knocks a stone off: its duels are
    /// cut early, their shots are many enough.
    int turnCap = 400;
};

struct Tally {
    int shots = 0;
    int knocked = 0;  ///< turns after which the opponent had fewer stones
    int ownLost = 0;  ///< turns after which the shooter had fewer stones
    int cut = 0;      ///< duels stopped at kTurnCap
    std::vector<int> turns;
    double gameSeconds = 0;
};

int Alive(const Player* p) { return p ? p->GetAliveAlCount() : 0; }

/// One duel; adds its turns to `t`.
void PlayDuel(const Row& row, uint64_t seed, const std::string& resources, Tally& t) {
    game::ResetProcessState();
    bool done = false, byLimit = false;
    int endTurns = 0;
    Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
    am.on = true;
    am.level1 = am.level2 = row.level;
    am.turnLimit = row.turnCap;
    am.onFinished = [&](const Pvp::AutoMatchResult& r) {
        done = true;
        byLimit = r.byTurnLimit;
        endTurns = r.turns;
    };
    const auto dir = std::filesystem::temp_directory_path() / "sf-bench-pacing";
    std::filesystem::remove_all(dir);
    stoneflick::GameHost host({.seed = seed,
                               .dataDir = dir.string(),
                               .resourceDir = resources,
                               .lang = "English",
                               .network = false,
                               .silentAudio = true});
    eng::Engine& engine = host.engine();
    host.Start(row.scene);

    Pvp::PvpGameManager* m = nullptr;
    int seen = 0, side = -1;
    int before[2] = {0, 0};
    // A turn is judged when the next one begins or the match is decided, after the pause that lets
    // knocked stones finish falling.
    auto close = [&] {
        if (side < 0) return;
        const Player* sides[2] = {m->obj_Player1.Get(), m->obj_Player2.Get()};
        ++t.shots;
        t.knocked += Alive(sides[1 - side]) < before[1 - side];
        t.ownLost += Alive(sides[side]) < before[side];
        side = -1;
    };
    const bool ended = engine.RunUntil(
        [&] {
            if (!m)
                for (eng::GameObject* g : engine.SceneObjects())
                    if ((m = g->GetComponent<Pvp::PvpGameManager>())) break;
            if (!m) return false;
            if (m->turnCount() != seen) {
                close();
                seen = m->turnCount();
                side = m->currentSide();
                before[0] = Alive(m->obj_Player1.Get());
                before[1] = Alive(m->obj_Player2.Get());
            } else if (m->phase() == Pvp::DuelPhase::Over) {
                close();
            }
            return done;
        },
        3600 * 12, kDt);
    t.gameSeconds += engine.clock().time;
    if (!done || !ended || byLimit) {
        ++t.cut;
        endTurns = std::max(endTurns, row.turnCap);
    }
    t.turns.push_back(endTurns);
    Pvp::AutoMatch() = {};
}

/// A person's flick on the Go board: side 1's stone at (0, z) shot straight up the board with a shot vector
/// of `length` (the flick controller's drag length x speed factor). Returns how far it went (world
/// units) before it rested or fell off the far edge, and whether it fell.
std::pair<float, bool> FlickTravel(float length, float z, const std::string& resources) {
    game::ResetProcessState();
    EnumManager::playerMode = EnumManager::PlayerMode::ePvsP;
    GameState::SetTotalAlCnt(1);
    GameState::Init();
    GameState::CreateArray();
    const float y = Pvp::Look::kBoardTop + 0.3f;
    GameState::AddPos({0, y, z}, true);
    GameState::AddPos({5, y, 5}, false);
    const auto dir = std::filesystem::temp_directory_path() / "sf-bench-pacing-flick";
    std::filesystem::remove_all(dir);
    stoneflick::GameHost host({.seed = 5,
                               .dataDir = dir.string(),
                               .resourceDir = resources,
                               .lang = "English",
                               .network = false,
                               .silentAudio = true});
    eng::Engine& engine = host.engine();
    host.Start("AlPvp_Baduk_Game");
    Al* stone = nullptr;
    engine.RunUntil(
        [&] {
            for (eng::GameObject* g : engine.SceneObjects())
                if (g->name == "1PAl_0") stone = g->GetComponent<Al>();
            return stone != nullptr;
        },
        5, kDt);
    if (!stone) return {0, false};
    engine.RunFrames(60, kDt);  // it has dropped onto the board and settled
    const eng::Vec3 from = stone->transform().position();
    bool rested = false;
    stone->Shot({0, 0, length}, [&] { rested = true; });
    engine.RunUntil([&] { return rested || stone->IsDie(); }, 20, kDt);
    const eng::Vec3 to = stone->transform().position();
    return {std::hypot(to.x - from.x, to.z - from.z), stone->IsDie()};
}

double Percentile(std::vector<int> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

double Share(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

}  // namespace

int main(int argc, char** argv) {
    const int duels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const std::string resources = argc > 2 ? argv[2] : "";
    const std::string only = argc > 3 ? argv[3] : "";
    eng::Log::SetMuted(true);
    // A person's range: the shortest quick flick (a 1-unit drag in under 500 ms) must stay a nudge, the
    // longest one (10 units, as quick) must carry a stone across the whole board.
    const float shortest = AlController::ShotStrength(AlController::MIN_DISTANCE, AlController::MIN_DRAGTIME);
    const float longest = AlController::ShotStrength(AlController::MAX_DISTANCE, AlController::MIN_DRAGTIME);
    const auto [nudge, nudgeFell] = FlickTravel(shortest, -2, resources);
    const auto [cross, crossFell] = FlickTravel(longest, -Pvp::Look::kGoBoardSize * 0.5f + 0.6f, resources);
    std::printf(
        "flick range: shortest quick flick (shot %.1f) travels %.2f units; longest (shot %.1f) %s %.1f "
        "units\n",
        shortest, nudge, longest, crossFell ? "falls off the far edge after" : "stops after", cross);
    bench::PrintFigure("shortest quick flick's travel, Go board", nudge, "units", "< 1.5");
    bench::PrintFigure("longest quick flick's travel, Go board (falls off the far edge: 1)",
                       crossFell ? 1 : 0, "", "1");
    (void)nudgeFell;

    const Row rows[] = {
        {"AlPvp_Baduk_Game", "Go board, 5 a side", 5, 1, 150},
        {"AlPvp_Baduk_Game", "Go board, 5 a side", 5, 3},
        {"AlPvp_Baduk_Game", "Go board, 5 a side", 5, 5},
        {"AlPvp_Janggi_Game", "Janggi board", 16, 3},
    };
    std::printf("%-20s %5s %6s %9s %9s %7s %7s %5s %8s\n", "board", "level", "duels", "knock off", "own off",
                "median", "p90", "cut", "wall s");
    for (const Row& row : rows) {
        const std::string where = std::string(row.board) + ", level " + std::to_string(row.level) + " vs " +
                                  std::to_string(row.level);
        if (!only.empty() && where.find(only) == std::string::npos) continue;
        Tally t;
        const auto wall0 = std::chrono::steady_clock::now();
        for (int i = 0; i < duels; ++i) PlayDuel(row, 1000 + static_cast<uint64_t>(i) * 7919, resources, t);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double knock = Share(t.knocked, t.shots), own = Share(t.ownLost, t.shots);
        const double median = Percentile(t.turns, 0.5), p90 = Percentile(t.turns, 0.9);
        std::printf("%-20s %5d %6d %8.1f%% %8.1f%% %7.0f %7.0f %5d %8.1f\n", row.board, row.level, duels,
                    knock, own, median, p90, t.cut, wall);
        const bool go5 = row.stones == 5;
        const char* knockGoal = !go5             ? ""
                                : row.level == 1 ? "about 5% (out of reach: MapParts/README-duel.md)"
                                : row.level == 3 ? ">= 30%"
                                                 : ">= 55%";
        bench::PrintFigure("computer shots knocking an opponent stone off, " + where, knock, "%", knockGoal);
        const char* lengthGoal = go5 && row.level == 3 ? "<= 50" : row.stones == 16 ? "<= 120" : "";
        const std::string cut = t.cut == 0 ? ""
                                           : ", " + std::to_string(t.cut) + " stopped at " +
                                                 std::to_string(row.turnCap) + " turns";
        bench::PrintFigure("duel length, " + where + " (median of " + std::to_string(duels) + cut + ")",
                           median, "turns", lengthGoal);
    }
    return 0;
}
