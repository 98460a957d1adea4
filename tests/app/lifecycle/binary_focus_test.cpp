// The real binary sent to the background and back by its input script, headless: a computer match
// comes out exactly as without the trip, and game time stands still while it is away.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using Tmp = sftest::TempDir;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
    int rc = -1;
    std::string out, err;
    nlohmann::json dump;
};

/// One headless run (settings in a folder of its own), with `script` as its input when not empty. A run
/// that hangs is cut off after a generous while and fails on its exit status.
Outcome Stoneflick(const fs::path& dir, const std::string& name, const std::string& args,
                   const std::string& script) {
    std::string cmd = "timeout 300 " + std::string(STONEFLICK_BINARY) + " --headless " + args +
                      " --data-dir " + (dir / name).string() + " --dump " + (dir / (name + ".json")).string();
    if (!script.empty()) {
        std::ofstream(dir / (name + ".jsonl")) << script;
        cmd += " --input " + (dir / (name + ".jsonl")).string();
    }
    cmd += " >" + (dir / (name + ".out")).string() + " 2>" + (dir / (name + ".err")).string();
    Outcome r;
    const int status = std::system(cmd.c_str());
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(dir / (name + ".out"));
    r.err = Slurp(dir / (name + ".err"));
    std::ifstream in(dir / (name + ".json"));
    r.dump = nlohmann::json::parse(in, nullptr, false);
    return r;
}

/// The first line starting with `prefix` (after an optional "[info] " tag), or "".
std::string LineStarting(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("[info] ", 0) == 0) line = line.substr(7);
        if (line.rfind(prefix, 0) == 0) return line;
    }
    return "";
}

/// "stoneflick: ran N frames, T s of game time in W s": N and T as written.
struct Ran {
    long long frames = -1;
    std::string gameTime;
};
Ran ParseRan(const std::string& err) {
    static const std::regex re(R"(stoneflick: ran (\d+) frames, ([0-9.]+) s of game time)");
    std::smatch m;
    Ran r;
    const std::string line = LineStarting(err, "stoneflick: ran ");
    if (std::regex_search(line, m, re)) {
        r.frames = std::stoll(m[1]);
        r.gameTime = m[2];
    }
    return r;
}

TEST(BinaryFocus, AComputerMatchSentToTheBackgroundEndsAsItWouldHaveWithoutIt) {
    Tmp tmp;
    const std::string match = "--seed 7 --scene AlPvp_Janggi_Game --auto-match 3:5";
    const Outcome stayed = Stoneflick(tmp.path, "stayed", match, "");
    // Away from 10 s to 40 s on the clock that runs on while the game is paused.
    const Outcome left =
        Stoneflick(tmp.path, "left", match, "{\"t\":10,\"focus\":false}\n{\"t\":40,\"focus\":true}\n");
    ASSERT_EQ(stayed.rc, 0) << stayed.err;
    ASSERT_EQ(left.rc, 0) << left.err;

    // The same winner after the same turns, the same game seconds and stones left.
    const std::string a = LineStarting(stayed.out, "auto-match:"), b = LineStarting(left.out, "auto-match:");
    ASSERT_NE(a.find(" winner side "), std::string::npos) << stayed.out;
    EXPECT_NE(a.find(" turns, "), std::string::npos) << a;
    EXPECT_EQ(b, a);

    // Game time did not advance in the background; the frames did, one for each 1/60 s away.
    const Ran ranStayed = ParseRan(stayed.err), ranLeft = ParseRan(left.err);
    ASSERT_GT(ranStayed.frames, 0) << stayed.err;
    ASSERT_GT(ranLeft.frames, 0) << left.err;
    EXPECT_EQ(ranLeft.gameTime, ranStayed.gameTime);
    EXPECT_EQ(ranLeft.frames - ranStayed.frames, 30 * 60);

    // Every object, the match record and the clock end the same, down to the last resting stone.
    ASSERT_FALSE(stayed.dump.is_discarded());
    ASSERT_FALSE(left.dump.is_discarded());
    EXPECT_EQ(left.dump["duel"], stayed.dump["duel"]);
    EXPECT_EQ(left.dump["objects"], stayed.dump["objects"]);
    EXPECT_EQ(left.dump["time"], stayed.dump["time"]);
    EXPECT_EQ(left.dump["frames"].get<long long>() - stayed.dump["frames"].get<long long>(), 30 * 60);
}

TEST(BinaryFocus, AScriptThatLeavesTheGameInTheBackgroundEndsTheRun) {
    // Nothing could bring it back and game time would never reach --run-seconds.
    Tmp tmp;
    const Outcome r = Stoneflick(tmp.path, "away", "--seed 7 --scene AlSandbox --run-seconds 5",
                                 "{\"t\":1,\"focus\":false}\n");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.err.find("the input script ended with the game in the background"), std::string::npos)
        << r.err;
    ASSERT_FALSE(r.dump.is_discarded());
    // The frame that took the line at 1 s still ran; the run stopped before the next.
    EXPECT_NEAR(r.dump["time"].get<double>(), 61.0 / 60.0, 1e-5);
    EXPECT_EQ(r.dump["frames"], 61);
}

TEST(BinaryFocus, ABadFocusLineStopsTheRunNamingItsLine) {
    Tmp tmp;
    const Outcome r = Stoneflick(tmp.path, "bad", "--run-seconds 1",
                                 "{\"t\":1,\"focus\":false}\n{\"t\":2,\"focus\":\"yes\"}\n");
    EXPECT_EQ(r.rc, 2);
    EXPECT_NE(r.err.find("input script line 2: 'focus' must be true or false"), std::string::npos) << r.err;
}

}  // namespace
