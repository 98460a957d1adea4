/*
 * Keeps the process's one computer-against-computer setting and turns a finished duel's result
 * into a single report line.
 */
#include "game/modes/duel/auto_match.h"

#include <cstdio>

namespace Pvp {

AutoMatchConfig& AutoMatch() {
    static AutoMatchConfig c;
    return c;
}

std::string LevelName(int level) { return level == kMasterLevel ? "M" : std::to_string(level); }

std::string DescribeAutoMatch(const AutoMatchResult& r) {
    char buf[256];
    const std::string l1 = LevelName(r.level1), l2 = LevelName(r.level2);
    if (r.winner == 0) {
        std::snprintf(buf, sizeof buf,
                      "auto-match: %s draw after %d turns, %.1f s of game time (levels %s:%s)",
                      r.scene.c_str(), r.turns, r.gameSeconds, l1.c_str(), l2.c_str());
    } else {
        // A draw has already been handled, so a winner other than 1 reads as side 2: winner 2 with
        // levels 3 and -1 gives "side 2 (Master)" and "levels 3:M".
        const int level = r.winner == 1 ? r.level1 : r.level2;
        const std::string who = level == kMasterLevel ? "Master" : "level " + std::to_string(level);
        std::snprintf(buf, sizeof buf,
                      "auto-match: %s winner side %d (%s) after %d turns, %.1f s of game time, "
                      "stones left %d:%d (levels %s:%s)",
                      r.scene.c_str(), r.winner, who.c_str(), r.turns, r.gameSeconds, r.stones1, r.stones2,
                      l1.c_str(), l2.c_str());
    }
    // Added outside the buffer, so a long scene name that fills its 255 characters cannot cut this
    // ending off.
    return std::string(buf) + (r.byTurnLimit ? ", decided at the turn limit" : "");
}

}  // namespace Pvp
