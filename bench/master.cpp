// Measured run: Master, the thinking computer, against level 5 on both boards, headless at 1/60 s frames,
// each duel seeded by its number; Master plays side 1 (first) in the even duels and side 2 in the odd
// ones. Per board: the share of duels Master wins, and over every Master turn how long it thought (the
// search's own wall time, one core) and how many shots it played ahead.
//   bench_master [duels per board] [boards]
// The duels default to 100 a board; boards picks the boards whose scene name contains it ("Janggi").
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "bench/figure.h"
#include "game/core/computer_ai.h"
#include "game/game.h"
#include "game/modes/duel/auto_match.h"
#include "game/modes/duel/pvp_game_manager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kOpponentLevel = 5;

struct Tally {
    int duels = 0, won = 0, lost = 0, drawn = 0, unfinished = 0;
    std::vector<double> thinkMillis;
    std::vector<int> shots;
    std::vector<int> turns;
};

void PlayDuel(const char* scene, int index, Tally& t) {
    game::ResetProcessState();
    const bool masterFirst = index % 2 == 0;
    bool done = false;
    Pvp::AutoMatchResult result;
    Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
    am.on = true;
    am.level1 = masterFirst ? Pvp::kMasterLevel : kOpponentLevel;
    am.level2 = masterFirst ? kOpponentLevel : Pvp::kMasterLevel;
    const auto dir = std::filesystem::temp_directory_path() / "sf-bench-master";
    std::filesystem::remove_all(dir);
    stoneflick::GameHost host({.seed = 7000 + static_cast<uint64_t>(index) * 104729,
                               .dataDir = dir.string(),
                               .lang = "English",
                               .network = false,
                               .silentAudio = true});
    eng::Engine& engine = host.engine();
    am.onFinished = [&](const Pvp::AutoMatchResult& r) {
        done = true;
        result = r;
        // The brains are still in the scene: their thinking times are read before it goes.
        for (eng::GameObject* g : engine.SceneObjects())
            for (ComputerAI* ai : g->GetComponentsInChildren<ComputerAI>(true))
                if (ai->Master) {
                    t.thinkMillis.insert(t.thinkMillis.end(), ai->thinkMillis.begin(), ai->thinkMillis.end());
                    t.shots.insert(t.shots.end(), ai->thinkShots.begin(), ai->thinkShots.end());
                }
    };
    host.Start(scene);
    engine.RunUntil([&] { return done; }, 3600, kDt);
    ++t.duels;
    if (!done) {
        ++t.unfinished;
    } else {
        const int masterSide = masterFirst ? 1 : 2;
        t.won += result.winner == masterSide;
        t.drawn += result.winner == 0;
        t.lost += result.winner != 0 && result.winner != masterSide;
        t.turns.push_back(result.turns);
    }
    Pvp::AutoMatch() = {};
}

template <class T>
double Percentile(std::vector<T> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return static_cast<double>(
        v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))]);
}

}  // namespace

int main(int argc, char** argv) {
    const int duels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const std::string only = argc > 2 ? argv[2] : "";
    eng::Log::SetMuted(true);
    const struct {
        const char* scene;
        const char* board;
    } boards[] = {{"AlPvp_Baduk_Game", "Go board"}, {"AlPvp_Janggi_Game", "Janggi board"}};
    std::vector<double> allThink;
    std::printf("%-14s %6s %5s %5s %5s %5s %8s %9s %9s %7s %8s\n", "board", "duels", "won", "lost", "draw",
                "cut", "turns", "think med", "think max", "shots", "wall s");
    for (const auto& b : boards) {
        if (!only.empty() && std::string(b.scene).find(only) == std::string::npos) continue;
        Tally t;
        const auto wall0 = std::chrono::steady_clock::now();
        for (int i = 0; i < duels; ++i) PlayDuel(b.scene, i, t);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        std::printf("%-14s %6d %5d %5d %5d %5d %8.0f %7.0fms %7.0fms %7.0f %8.1f\n", b.board, t.duels, t.won,
                    t.lost, t.drawn, t.unfinished, Percentile(t.turns, 0.5), Percentile(t.thinkMillis, 0.5),
                    Percentile(t.thinkMillis, 1.0), Percentile(t.shots, 0.5), wall);
        bench::PrintFigure(std::string("Master against level 5, ") + b.board + ", duels won (of " +
                               std::to_string(duels) + ", half of them second)",
                           100.0 * t.won / std::max(1, t.duels), "%", ">= 80%");
        bench::PrintFigure(
            std::string("Master's thinking time a turn, ") + b.board + ", native, 1 core (median)",
            Percentile(t.thinkMillis, 0.5), "ms", "<= 300 ms");
        bench::PrintFigure(
            std::string("Master's thinking time a turn, ") + b.board + ", native, 1 core (max)",
            Percentile(t.thinkMillis, 1.0), "ms", "<= 300 ms");
        allThink.insert(allThink.end(), t.thinkMillis.begin(), t.thinkMillis.end());
    }
    return 0;
}
