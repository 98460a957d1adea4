#include "game/modes/duel/auto_match.h"

#include <cstdio>

namespace Pvp {

AutoMatchConfig& AutoMatch() {
    static AutoMatchConfig c;
    return c;
}

std::string DescribeAutoMatch(const AutoMatchResult& r) {
    char buf[256];
    if (r.winner == 0) {
        std::snprintf(buf, sizeof buf,
                      "auto-match: %s draw after %d turns, %.1f s of game time (levels %d:%d)",
                      r.scene.c_str(), r.turns, r.gameSeconds, r.level1, r.level2);
    } else {
        std::snprintf(buf, sizeof buf,
                      "auto-match: %s winner side %d (level %d) after %d turns, %.1f s of game time, "
                      "stones left %d:%d (levels %d:%d)",
                      r.scene.c_str(), r.winner, r.winner == 1 ? r.level1 : r.level2, r.turns, r.gameSeconds,
                      r.stones1, r.stones2, r.level1, r.level2);
    }
    return std::string(buf) + (r.byTurnLimit ? ", decided at the turn limit" : "");
}

}  // namespace Pvp
