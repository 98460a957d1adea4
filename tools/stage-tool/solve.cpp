// Solves levels on the real physics: the level runs through the real stage flow on a headless host; at
// its first turn the shot search plays candidates ahead (every own stone, directions all round and
// strengths across the flick's range, plus shots aimed at each target) and looks for the shortest
// sequence that clears the level, one shot deeper at a time through the most promising positions. The
// sequence is then played through the flow, and again in a fresh host without any search: only a
// sequence that clears both times is written.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/stage_run.h"
#include "engine/core/core.h"
#include "game/core/al.h"
#include "game/modes/stage/stage_loader.h"
#include "game/modes/stage/stage_manager.h"
#include "tools/stage-tool/tool.h"

namespace stagetool {

namespace {

using ShotSearch::Outcome;
using ShotSearch::Searcher;
using ShotSearch::Shot;
using ShotSearch::State;

bool Clears(const Outcome& o) { return o.settled && o.otherLeftAtVerdict == 0 && o.ownLeft > 0; }
bool Lost(const Outcome& o) { return o.ownLeft == 0 || !o.settled; }

/// How promising a position is: targets gone first, then own stones kept, then targets near the edge.
float Promise(const Searcher& s, const Outcome& o) {
    if (Lost(o)) return -1e9f;
    float v = 1000.0f * static_cast<float>(static_cast<int>(o.after.otherAlive.size()) - o.otherLeft) +
              100.0f * static_cast<float>(o.ownLeft);
    for (size_t i = 0; i < s.table().other.size(); ++i)
        if (o.after.otherAlive[i])
            if (const Al* a = s.table().other[i].Get()) {
                const eng::Vec3 p = a->transform().position();
                v += std::sqrt(p.x * p.x + p.z * p.z);
            }
    return v;
}

enum class Breadth { Cheap, Aimed, Wide };

std::vector<Shot> Candidates(const Searcher& s, const State& st, Breadth breadth) {
    if (breadth == Breadth::Cheap) return ShotSearch::AimedCandidates(s.table(), st, {5, 9, 13, 16}, {2, 5});
    const bool wide = breadth == Breadth::Wide;
    std::vector<Shot> c = ShotSearch::AimedCandidates(s.table(), st, {2.5f, 4, 5.5f, 7, 8.5f, 10, 12, 14, 16},
                                                      {1, 2, 3.5f, 5, 7, 10, 14, 20, 28});
    if (wide) {
        std::vector<Shot> g = ShotSearch::GridCandidates(s.table(), st, {.yawSteps = 72});
        c.insert(c.end(), g.begin(), g.end());
    }
    return c;
}

/// The shortest sequence of at most `depth` shots from `from` that clears, searching `beam` positions
/// per shot after the first.
std::optional<std::vector<Shot>> Find(Searcher& s, const State& from, int depth, int beam, Breadth breadth) {
    auto results = s.Search(from, Candidates(s, from, breadth), [&](const Shot&, const Outcome& o) {
        return Clears(o) ? 1e9f + static_cast<float>(o.ownLeft) * 1e6f - static_cast<float>(o.steps)
                         : Promise(s, o);
    });
    if (!results.empty() && Clears(results.front().outcome)) return std::vector<Shot>{results.front().shot};
    if (depth <= 1) return std::nullopt;
    for (int b = 0; b < beam && b < static_cast<int>(results.size()); ++b) {
        if (Lost(results[b].outcome)) break;
        const State next = results[b].outcome.after;
        const Breadth deeper = breadth == Breadth::Cheap ? Breadth::Cheap : Breadth::Aimed;
        if (auto rest = Find(s, next, depth - 1, std::max(2, beam / 2), deeper)) {
            rest->insert(rest->begin(), results[b].shot);
            s.Restore(from);
            return rest;
        }
    }
    s.Restore(from);
    return std::nullopt;
}

/// Share of first shots (a coarse grid over every own stone) after which the level can still be
/// cleared within the chances left, with a narrow aimed search of the follow-ups (two shots ahead at
/// most, the two most promising positions after each).
float Share(Searcher& s, const State& from, int chance) {
    const std::vector<Shot> first =
        ShotSearch::GridCandidates(s.table(), from, {.yawSteps = 24, .strengths = {3, 6, 9, 12, 16}});
    int good = 0;
    for (const Shot& f : first) {
        const Outcome o = s.Play(from, f);
        if (Clears(o)) {
            ++good;
        } else if (chance > 1 && !Lost(o)) {
            const State after = o.after;
            if (Find(s, after, std::min(chance - 1, 2), 2, Breadth::Cheap)) ++good;
        }
    }
    s.Restore(from);
    return first.empty() ? 0.0f : static_cast<float>(good) / static_cast<float>(first.size());
}

}  // namespace

int Solve(const std::string& resources, const std::vector<int>& levels, bool write) {
    const std::string tmp = (std::filesystem::temp_directory_path() / "stage-tool-solve").string();
    std::printf("%-6s %-4s %-7s %-6s %-9s %s\n", "level", "map", "chance", "shots", "share", "searched");
    int failed = 0;
    for (int n : levels) {
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<Shot> plan;
        float share = -1;
        long long searched = 0;
        int map = 0, chance = 0;
        std::filesystem::remove_all(tmp);
        const stoneflick::StageRunResult found = stoneflick::PlayStage(
            n, tmp + "/search", [&](const stoneflick::StageTurn& turn) -> std::optional<Shot> {
                if (turn.shot == 0) {
                    Searcher s(turn.table);
                    const State from = s.Capture();
                    chance = turn.chance;
                    for (int depth = 1; depth <= chance && plan.empty(); ++depth)
                        if (auto p = Find(s, from, depth, 8, Breadth::Wide)) plan = *p;
                    share = Share(s, from, chance);
                    searched = s.played();
                    s.Restore(from);
                }
                if (turn.shot < static_cast<int>(plan.size())) return plan[turn.shot];
                return std::nullopt;
            });
        {
            std::ifstream in(resources + "/Stage/stage" + std::to_string(n) + ".json");
            std::stringstream text;
            text << in.rdbuf();
            if (auto d = Stage::ParseStage(text.str(), "level", nullptr)) map = d->MapNumber;
        }
        // The plain replay, as the test runs it.
        std::filesystem::remove_all(tmp);
        const stoneflick::StageRunResult replay = stoneflick::PlayStage(
            n, tmp + "/replay", [&](const stoneflick::StageTurn& turn) -> std::optional<Shot> {
                if (turn.shot < static_cast<int>(plan.size())) return plan[turn.shot];
                return std::nullopt;
            });
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const bool ok = !plan.empty() && found.cleared && replay.cleared;
        std::printf(
            "%-6d %-4d %-7d %-6s %-9.3f %lld shots in %.0f s%s\n", n, map, chance,
            ok ? std::to_string(plan.size()).c_str() : "-", share, searched, secs,
            ok ? "" : (" : NOT SOLVED (" + (found.why.empty() ? replay.why : found.why) + ")").c_str());
        std::fflush(stdout);
        if (!ok) {
            ++failed;
            continue;
        }
        if (write) {
            stoneflick::StageSolution sol{.level = n, .shots = plan, .chance = chance, .share = share};
            stoneflick::WriteSolution(stoneflick::SolutionPath(resources, n), sol);
        }
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace stagetool
