#pragma once
// One level of Stage mode played through the real flow on a headless host: the stored stage number is
// set, the stage scene loads, Start is pressed, and at each of the player's turns (the controller open
// and every stone at rest) `atTurn` chooses the shot, which goes through the flick controller exactly as
// a released drag would. Used by the level solver and by the test that replays the stored solutions.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/shot_search.h"

namespace stoneflick {

/// What a turn can see: the table (the player's stones in file order, then the targets) and the shot
/// number (0 for the first).
struct StageTurn {
    ShotSearch::Table table;
    int shot = 0;
    int chance = 0;  ///< shots left, this one included
};

struct StageRunResult {
    bool started = false;  ///< the level loaded and its start popup was pressed
    bool decided = false;  ///< the flow reached its result
    bool cleared = false;
    int shots = 0;
    int stageNumberAfter = 0;
    double gameSeconds = 0;
    std::string why;  ///< when not started or not decided
};

/// Plays level `level` in a fresh data folder `dataDir` (made if missing). `atTurn` returns the shot to
/// play, or nothing to stop playing (the run then ends without a result).
StageRunResult PlayStage(int level, const std::string& dataDir,
                         const std::function<std::optional<ShotSearch::Shot>(const StageTurn&)>& atTurn,
                         double maxSeconds = 120);

/// The stored solution of a level: its shots, and the solver's figures.
struct StageSolution {
    int level = 0;
    std::vector<ShotSearch::Shot> shots;
    int chance = 0;
    float share = -1;  ///< share of first shots that still lead to a clear (-1: not measured)
};
/// "resources/Stage/stage<N>.solution" under the engine's resource folder `resourceDir`.
std::string SolutionPath(const std::string& resourceDir, int level);
std::optional<StageSolution> ReadSolution(const std::string& path, std::string* why = nullptr);
bool WriteSolution(const std::string& path, const StageSolution& s);

}  // namespace stoneflick
