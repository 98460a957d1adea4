#pragma once
// The duel's thinking opponent, "Master": instead of a straight shot with a random strength it plays
// shots ahead on the real physics (ShotSearch). Candidates: each own stone aimed at the opponent stones
// most likely to go off (near the edge along the line of the shot, an open line), straight and a few
// degrees to either side, at several strengths. Each is simulated to rest on the world's snapshot and
// scored: opponent stones off minus own stones off, and then how safe the stones left are (how close
// each stands to the edge along the line an opponent stone would hit it on).
#include <vector>

#include "game/core/shot_search.h"

namespace MasterBrain {

/// The board's rectangle on the table (x and z), as far as stones can stand.
struct Board {
    eng::Vec2 center{0, 0};
    eng::Vec2 half{0, 0};
    [[nodiscard]] bool known() const { return half.x > 0 && half.y > 0; }
};

/// Finds the board under the stones by casting rays down along its axes from its middle: the surface
/// the stones rest on (not a stone, not the floor volume) at height about `stoneY`. Unknown (zero
/// extents) when there is no such surface under `around`.
Board ProbeBoard(eng::Vec2 around, float stoneY);

/// How far `p` may travel along the unit flat direction `dir` before it passes the board's edge (0
/// outside the board; a large number when the board is unknown).
float EdgeDistance(const Board& board, eng::Vec2 p, eng::Vec2 dir);

struct Options {
    int pairs = 6;  ///< shooter-target pairs kept, the most promising first
    std::vector<float> strengths{9, 14, 20, 27};
    std::vector<float> offsetsDegrees{3};
};

struct Candidates {
    std::vector<ShotSearch::Shot> shots;
    std::vector<int> targets;  ///< per shot: the index in Table::other it is aimed at
};

/// The candidates for the table in `state`, the most promising first: every straight shot of the kept
/// pairs, then the ones beside them.
Candidates MakeCandidates(const ShotSearch::Table& table, const ShotSearch::State& state, const Board& board,
                          const Options& options = {});

/// Score of a shot's outcome from `before` (higher is better): a won duel above everything, a lost one
/// below; else 100 per opponent stone off, -130 per own stone off, less for an unsettled table, and
/// up to a few points for the safety of the stones left. Reads the stones' positions from the world,
/// which the search leaves where the shot left it.
float Score(const ShotSearch::Table& table, const ShotSearch::State& before, const ShotSearch::Outcome& o,
            const Board& board);

}  // namespace MasterBrain
