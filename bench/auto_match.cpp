// Measured run: computer against computer over every pair of levels 1-10 (side 1, side 2), one duel
// each, the board alternating with the pair (Janggi for an even level sum, the Go board for an odd one):
// 100 duels, each seeded by its pair. Every duel must end with a result; the longest one's turns and
// game time show how far from "for ever" the slowest pair stays.
//   bench_auto_match [game-seconds limit per duel]   (default 3600, the driver's own default)
#include "game/modes/duel/auto_match.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_host.h"
#include "bench/figure.h"
#include "game/game.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// When the limit runs out first, done stays false and result keeps its default values.
struct Outcome {
    bool done = false;
    Pvp::AutoMatchResult result;
};

// Plays one duel from a clean start to its result or the limit. The auto-match settings are shared
// by the whole process, so they are filled in before the host starts and cleared once it is gone.
Outcome Play(const char* scene, int level1, int level2, uint64_t seed, double limit,
             const std::string& dataDir) {
    // All duels run in one process; clearing what the previous one left keeps a pair's outcome
    // from depending on the order of play.
    game::ResetProcessState();
    Outcome out;
    Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
    am.on = true;
    am.level1 = level1;
    am.level2 = level2;
    // The callback writes into the local `out`, so it must not stay registered after this function
    // returns.
    am.onFinished = [&out](const Pvp::AutoMatchResult& r) {
        out.done = true;
        out.result = r;
    };
    {
        stoneflick::GameHost host(stoneflick::HostDesc{
            .seed = seed, .dataDir = dataDir, .lang = "English", .network = false, .silentAudio = true});
        host.Start(scene);
        // Stops at the first of two events: the callback has set done, or `limit` game seconds
        // have passed.
        host.engine().RunUntil([&] { return out.done; }, static_cast<float>(limit), kDt);
    }
    // The block above has already destroyed the host, so no running game sees the settings change;
    // this also drops the callback that refers to `out`.
    Pvp::AutoMatch() = {};
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Limits below 60 are raised to 60. Text that is not a number reads as 0 and so also gives 60.
    const double limit = argc > 1 ? std::max(60.0, std::atof(argv[1])) : 3600.0;
    eng::Log::SetMuted(true);
    const auto dataDir = std::filesystem::temp_directory_path() / "sf-bench-auto-match";
    // Leftovers of an earlier run are removed once, here; the duels then share this one folder.
    std::filesystem::remove_all(dataDir);

    int played = 0, ended = 0, byLimit = 0, draws = 0;
    // Each starts at default values and is replaced only by a strictly larger figure, so on a tie
    // the earlier pair stays.
    Pvp::AutoMatchResult longestTurns, longestTime, longestOwn;
    const auto t0 = std::chrono::steady_clock::now();
    for (int l1 = 1; l1 <= 10; ++l1) {
        for (int l2 = 1; l2 <= 10; ++l2) {
            const char* scene = (l1 + l2) % 2 == 0 ? "AlPvp_Janggi_Game" : "AlPvp_Baduk_Game";
            // The second level stays below 100, so each ordered pair has its own seed: 3:5 gets
            // 305 and 5:3 gets 503.
            const Outcome o =
                Play(scene, l1, l2, static_cast<uint64_t>(l1 * 100 + l2), limit, dataDir.string());
            ++played;
            // Counted as played but not as ended, which makes the exit code 1; it also stays out
            // of the longest-duel figures.
            if (!o.done) {
                std::printf("auto-match: %s levels %d:%d: NO RESULT after %.0f s of game time\n", scene, l1,
                            l2, limit);
                continue;
            }
            ++ended;
            byLimit += o.result.byTurnLimit;
            draws += o.result.winner == 0;
            if (o.result.turns > longestTurns.turns) longestTurns = o.result;
            if (o.result.gameSeconds > longestTime.gameSeconds) longestTime = o.result;
            // Kept apart because a duel cut off at the turn limit would otherwise hide how long
            // duels take to finish by themselves.
            if (!o.result.byTurnLimit && o.result.turns > longestOwn.turns) longestOwn = o.result;
            std::printf("%s\n", Pvp::DescribeAutoMatch(o.result).c_str());
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf(
        "auto-match: %d of %d duels ended with a result (%d draws, %d at the turn limit of %d) in %.1f s\n",
        ended, played, draws, byLimit, Pvp::AutoMatchConfig::kDefaultTurnLimit, wall);
    std::printf("auto-match: most turns: %s\nauto-match: most game time: %s\n",
                Pvp::DescribeAutoMatch(longestTurns).c_str(), Pvp::DescribeAutoMatch(longestTime).c_str());
    std::printf("auto-match: most turns of a duel that ended on its own: %s\n",
                Pvp::DescribeAutoMatch(longestOwn).c_str());
    bench::PrintFigure("auto-match duels over levels 1-10 on both boards ending with a result", ended,
                       "of " + std::to_string(played), "all");
    bench::PrintFigure("auto-match duels decided at the turn limit", byLimit, "of " + std::to_string(played),
                       "");
    bench::PrintFigure("auto-match longest duel, turns", longestTurns.turns, "turns",
                       "<= " + std::to_string(Pvp::AutoMatchConfig::kDefaultTurnLimit));
    bench::PrintFigure("auto-match longest duel, game time", longestTime.gameSeconds, "s", "< 3600 s");
    bench::PrintFigure("auto-match longest duel ending on its own, turns", longestOwn.turns, "turns", "");
    // This is the game time of the duel with the most turns among those that ended on their own,
    // not a separate maximum over time.
    bench::PrintFigure("auto-match longest duel ending on its own, game time", longestOwn.gameSeconds, "s",
                       "");
    bench::PrintFigure("auto-match 100 duels, wall time", wall, "s", "< 300 s");
    std::filesystem::remove_all(dataDir);
    // Only a duel without a result fails the run; a figure beyond its printed target does not
    // change the exit code.
    return ended == played ? 0 : 1;
}
