#pragma once
// Computer against computer, for soak and balance runs: while switched on, a duel scene gives both sides
// a ComputerPlayer at their own levels and reports the outcome when the result popup comes up. Off by
// default; a normal run never sees it.
#include <functional>
#include <string>

namespace Pvp {

/// The level that stands for Master, the thinking computer, in a computer-against-computer duel (the
/// flag's "M").
inline constexpr int kMasterLevel = -1;
/// "M" for kMasterLevel, else the level's number.
std::string LevelName(int level);

struct AutoMatchResult {
    /// 1 or 2 for the side left with stones, 0 when both lost their last stone together.
    int winner = 0;
    int turns = 0;
    /// Living stones per side at the end.
    int stones1 = 0, stones2 = 0;
    int level1 = 0, level2 = 0;
    /// Game seconds from the scene's start to the result.
    double gameSeconds = 0;
    std::string scene;
    /// Both sides still had stones when the turn limit decided the duel on the stones left.
    bool byTurnLimit = false;
};

struct AutoMatchConfig {
    bool on = false;
    int level1 = 3;  ///< 1-10, or kMasterLevel
    int level2 = 3;
    /// Turns after which the duel is decided on the stones left (more wins, equal is a draw): two weak
    /// levels can nudge stones about for ever without one falling off. 0: no limit.
    int turnLimit = kDefaultTurnLimit;
    static constexpr int kDefaultTurnLimit = 300;
    /// Called once per finished duel, after the result popup was asked for.
    std::function<void(const AutoMatchResult&)> onFinished;
};

/// The process-wide switch (the driver's flag and the soak set it).
AutoMatchConfig& AutoMatch();

/// One line for people and scripts: "auto-match: <scene> winner side 2 (level 5) after 37 turns, ...",
/// "(Master)" for Master and "levels M:5" in the levels,
/// ending in ", decided at the turn limit" when the limit decided it.
std::string DescribeAutoMatch(const AutoMatchResult& r);

}  // namespace Pvp
