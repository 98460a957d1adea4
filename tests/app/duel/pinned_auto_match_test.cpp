// The pinned computer-against-computer duels (pinned_auto_matches.txt, the "native" lines) end as written
// in the desktop binary. The browser build checks its own lines of the same file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// One pinned duel: the command-line options that replay it and the exact line the run must print.
struct Pinned {
    std::string args, expected;
};

// A line "native AlPvp_Baduk_Game 3 3:5 | text" becomes the args "--seed 3 --scene
// AlPvp_Baduk_Game --auto-match 3:5" and the expected "text". Comments, blank lines and lines
// without " | " are skipped.
std::vector<Pinned> ReadPinned() {
    std::ifstream in(STONEFLICK_SOURCE_DIR "/tests/app/duel/pinned_auto_matches.txt");
    std::vector<Pinned> out;
    for (std::string line; std::getline(in, line);) {
        const size_t bar = line.find(" | ");
        if (line.empty() || line[0] == '#' || bar == std::string::npos) continue;
        std::string kind, scene, seed, levels;
        std::istringstream head(line.substr(0, bar));
        head >> kind >> scene >> seed >> levels;
        if (kind != "native") continue;
        out.push_back(
            {"--seed " + seed + " --scene " + scene + " --auto-match " + levels, line.substr(bar + 3)});
    }
    return out;
}

TEST(PinnedAutoMatches, EndAsWrittenInTheDesktopBuild) {
    const std::vector<Pinned> pinned = ReadPinned();
    // A file that cannot be opened reads as an empty list, and the loop below would then pass
    // without running a duel.
    ASSERT_GE(pinned.size(), 2u);
    sftest::TempDir tmp;
    for (const Pinned& p : pinned) {
        const std::string out = (tmp.path / "out.txt").string();
        const std::string cmd = std::string(STONEFLICK_BINARY) + " --headless --data-dir " +
                                (tmp.path / "d").string() + " " + p.args + " >" + out + " 2>/dev/null";
        const int rc = std::system(cmd.c_str());
        // EXPECT rather than ASSERT, so one failed duel does not keep the remaining pins from
        // being checked.
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
        std::ifstream in(out);
        std::string printed;
        // The last matching line wins; with none, printed stays empty and the comparison shows
        // what was expected.
        for (std::string l; std::getline(in, l);)
            if (l.rfind("auto-match:", 0) == 0) printed = l;
        EXPECT_EQ(printed, p.expected)
            << p.args << ": if the change is intended, pin the printed line in "
            << "tests/app/duel/pinned_auto_matches.txt (and the wasm lines: ./test --web)";
    }
}

}  // namespace
