// stage-tool check            validates every shipped level (tools/check-levels)
// stage-tool solve N|all      solves levels on the real physics and writes their solutions
// (tools/solve-level)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "tools/stage-tool/tool.h"

namespace stagetool {

std::string ResourceDir() {
    // The environment variable wins whenever it is set; otherwise the path fixed at build time is
    // used.
    if (const char* r = std::getenv("STONEFLICK_RESOURCES")) return r;
    return STONEFLICK_SOURCE_DIR "/resources";
}

std::vector<int> ShippedLevels(const std::string& resources) {
    std::vector<int> out;
    // Counting stops at the first missing number: with stages 1, 2 and 4 present, only 1 and 2 are
    // returned.
    for (int n = 1; std::filesystem::exists(resources + "/Stage/stage" + std::to_string(n) + ".json"); ++n)
        out.push_back(n);
    return out;
}

}  // namespace stagetool

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    const std::string res = stagetool::ResourceDir();
    // Muted before either command starts, so engine logging does not mix with the tool's own
    // output.
    eng::Log::SetMuted(true);
    if (cmd == "check") return stagetool::Check(res);
    if (cmd == "solve" && argc > 2) {
        const std::string what = argv[2];
        std::vector<int> levels;
        if (what == "all") {
            levels = stagetool::ShippedLevels(res);
        } else {
            char* end = nullptr;
            const long n = std::strtol(what.c_str(), &end, 10);
            // Refuses trailing characters, zero and negatives: "7a" leaves end on the a, and "0"
            // fails the range test.
            if (!end || *end || n < 1) {
                std::fprintf(stderr, "stage-tool: '%s' is not a level number\n", what.c_str());
                return 2;
            }
            levels.push_back(static_cast<int>(n));
        }
        // The flag counts only directly after the level; with anything else there, solutions are
        // written.
        const bool write = !(argc > 3 && std::string(argv[3]) == "--dry-run");
        return stagetool::Solve(res, levels, write);
    }
    // Reached by an unknown command, by none at all, and by solve without a level.
    std::fprintf(stderr, "usage: stage-tool check | stage-tool solve N|all [--dry-run]\n");
    return 2;
}
