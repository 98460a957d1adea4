// The game binary as an automation harness: a headless run from the boot scene ends in the lobby, and
// the dump shows it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

using TempDir = sftest::TempDir;

// The command goes through the shell with its arguments and log path pasted in unquoted, so they
// are split at spaces. The result is the exit code, or -1 if the shell did not end by exiting or
// no child could be created; a caller that checks for 0 fails in both cases.
int RunBinary(const std::string& args, const fs::path& log) {
    const std::string cmd = std::string(STONEFLICK_BINARY) + " " + args + " >/dev/null 2>" + log.string();
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(BootAutomation, AHeadlessRunFromIntroEndsInTheLobby) {
    TempDir t;
    const fs::path dump = t.path / "d.json";
    // The data folder lies inside this test's own temporary folder, so the run finds no stored
    // settings and the dump shows a first start.
    const int rc = RunBinary("--headless --seed 1 --network on --run-seconds 5 --data-dir " +
                                 (t.path / "data").string() + " --dump " + dump.string(),
                             t.path / "err.txt");
    ASSERT_EQ(rc, 0);
    std::ifstream in(dump);
    // With exceptions turned off, a missing or broken dump parses to a discarded value, which the
    // next check reports as a plain failure.
    const nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["loadedScenes"], nlohmann::json::array({"Container", "AlPvP_Robby"}));
    EXPECT_EQ(d["activeScene"], "Container");

    std::set<std::string> lobby;
    for (const auto& o : d["objects"])
        if (o["scene"] == "AlPvP_Robby") lobby.insert(o["name"].get<std::string>());
    // Names are checked one at a time so that a failure says which object is missing.
    for (const char* name : {"PvpRobbyManager", "UIGameMode", "UIPlayMode", "MapPager", "Card_Baduk",
                             "Card_Janggi", "Card_Line", "Card_Stage", "PageDots", "DuelOptions",
                             "LevelPanel", "StartButton", "HowToPlayPanel", "VideoManager"})
        EXPECT_TRUE(lobby.count(name)) << name;
    // The boot scene is gone, the choices are the first start's.
    for (const auto& o : d["objects"]) EXPECT_NE(o["scene"], "Intro");
    EXPECT_EQ(d["shell"]["eMap"], 0);
    EXPECT_EQ(d["shell"]["playerMode"], 0);
    EXPECT_EQ(d["shell"]["comLevel"], 3);
    EXPECT_EQ(d["shell"]["sceneLoader"]["loading"], false);
    EXPECT_EQ(d["settings"]["ComLevel"], 3);
    // Quitting wrote the two counters.
    EXPECT_EQ(d["settings"]["First"], 0);
    EXPECT_EQ(d["settings"]["GameCnt"], 0);
}

}  // namespace
