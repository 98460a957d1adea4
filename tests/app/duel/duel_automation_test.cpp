// The automation run of a Go-board duel against the computer, exactly as anyone repeats it from the
// command line: from the lobby, through the placement screen, to the result popup in the dump. Run twice,
// it must end the same way: the same seed and input give the same match.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
using Tmp = sftest::TempDir;

/// One run of the documented command (its settings kept in a folder of its own); returns the dump.
nlohmann::json RunDuel(const fs::path& dir, const std::string& name) {
    const fs::path dump = dir / (name + ".json");
    const std::string cmd =
        std::string(STONEFLICK_BINARY) + " --headless --seed 7 --scene AlPvP_Robby --input " +
        STONEFLICK_SOURCE_DIR "/tests/app/duel/duel_vs_computer.jsonl --run-seconds 600 --dump " +
        dump.string() + " --data-dir " + (dir / name).string() + " >/dev/null 2>" +
        (dir / (name + ".err")).string();
    const int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false);
}

/// The stones' names and resting places at the end.
std::map<std::string, std::vector<float>> Stones(const nlohmann::json& dump) {
    std::map<std::string, std::vector<float>> out;
    for (const auto& o : dump["objects"]) {
        const std::string n = o["name"];
        if (n.rfind("1PAl_", 0) == 0 || n.rfind("2PAl_player", 0) == 0)
            out[n] = o["position"].get<std::vector<float>>();
    }
    return out;
}
}  // namespace

TEST(DuelAutomation, AGoBoardDuelAgainstTheComputerPlaysToItsResultTheSameWayEveryTime) {
    Tmp tmp;
    const nlohmann::json a = RunDuel(tmp.path, "first");
    ASSERT_FALSE(a.is_discarded());
    ASSERT_TRUE(a.contains("duel"));
    const auto& duel = a["duel"];

    // The match was played out in the Go-board scene that the lobby and the placement screen led to.
    EXPECT_EQ(a["loadedScenes"], nlohmann::json::array({"Container", "AlPvp_Baduk_Game"}));
    EXPECT_EQ(duel["phase"], "Over");
    EXPECT_EQ(duel["mode"], "ePvsCom");
    EXPECT_GE(duel["turns"].get<int>(), 2);
    const auto stones = Stones(a);
    EXPECT_EQ(stones.size(), 6u);  // three a side, as chosen on the placement screen

    // The result popup is on screen with its title and the winner's text, in either language.
    ASSERT_EQ(duel["popup"]["open"], true);
    const std::string title = duel["popup"]["title"];
    const std::string content = duel["popup"]["content"];
    EXPECT_TRUE(title == "게임 종료" || title == "Game Over") << title;
    const int left1 = duel["stones"][0], left2 = duel["stones"][1];
    EXPECT_TRUE(left1 == 0 || left2 == 0);
    const std::set<std::string> winners =
        left1 == 0 && left2 == 0 ? std::set<std::string>{"무승부! 입니다", "It's a draw!"}
        : left1 == 0             ? std::set<std::string>{"알까고 승리!", "The computer wins!"}
                                 : std::set<std::string>{"플레이어1 승리!", "Player 1 wins!"};
    EXPECT_TRUE(winners.count(content)) << content;
    EXPECT_EQ(duel["result"]["content"], content);
    EXPECT_EQ(duel["result"]["shown"], true);
    // The player can read it: both texts are among the screen's labels.
    int seen = 0;
    for (const auto& label : a["ui"]) seen += label["text"] == title || label["text"] == content;
    EXPECT_GE(seen, 2);

    // The same command again: the same match to the last resting place.
    const nlohmann::json b = RunDuel(tmp.path, "second");
    ASSERT_FALSE(b.is_discarded());
    EXPECT_EQ(b["duel"], duel);
    EXPECT_EQ(Stones(b), stones);
}

namespace {
/// FNV-1a over the end state: every stone's name and resting place to the millimetre, the turns and the
/// stones each side has left (which name the winner whatever the device's language). Millimetres, so
/// that the hash names the outcome rather than float noise.
uint64_t StateHash(const nlohmann::json& dump) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const std::string& s) {
        for (unsigned char ch : s) {
            h ^= ch;
            h *= 1099511628211ull;
        }
        h ^= 0xff;
        h *= 1099511628211ull;
    };
    for (const auto& [name, p] : Stones(dump)) {
        mix(name);
        for (float v : p) mix(std::to_string(std::lround(v * 1000.0f)));
    }
    mix(std::to_string(dump["duel"]["turns"].get<int>()));
    for (const auto& left : dump["duel"]["stones"]) mix(std::to_string(left.get<int>()));
    return h;
}
}  // namespace

// The reference duel's outcome is pinned: a change to physics, the computer's aim, the turn flow or the
// random draws that alters how this match ends shows up here, in both the plain and the sanitized build.
TEST(DuelAutomation, TheReferenceDuelEndsInTheKnownStateInEveryProcess) {
    // Set anew when the duel stones were tuned for pace (shotPower 1500, friction 0.4, bounciness 0.9; see
    // resources/MapParts/README-duel.md): the same seed and script now play a livelier match.
    constexpr uint64_t kKnownHash = 1968328436468517341ull;
    Tmp tmp;
    const nlohmann::json a = RunDuel(tmp.path, "one");
    const nlohmann::json b = RunDuel(tmp.path, "two");
    ASSERT_FALSE(a.is_discarded());
    ASSERT_FALSE(b.is_discarded());
    const uint64_t ha = StateHash(a), hb = StateHash(b);
    EXPECT_EQ(ha, hb) << "two processes with the same seed and input ended differently";
    EXPECT_EQ(ha, kKnownHash) << "the reference duel now ends differently (turns " << a["duel"]["turns"]
                              << ", winner " << a["duel"]["result"]["content"]
                              << "); if that change is intended, "
                              << "set kKnownHash to " << ha;
}

namespace {
struct AutoRun {
    int rc = -1;
    std::string out, err;
};
AutoRun RunAutoMatch(const fs::path& dir, const std::string& args) {
    const fs::path out = dir / "out.txt", err = dir / "err.txt";
    const std::string cmd = std::string(STONEFLICK_BINARY) + " --headless --data-dir " +
                            (dir / "data").string() + " " + args + " >" + out.string() + " 2>" + err.string();
    const int rc = std::system(cmd.c_str());
    AutoRun r;
    r.rc = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    auto slurp = [](const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}
}  // namespace

TEST(DuelAutomation, ComputerAgainstComputerPrintsTheWinnerAndTheTurns) {
    Tmp tmp;
    for (const char* scene : {"AlPvp_Janggi_Game", "AlPvp_Baduk_Game"}) {
        SCOPED_TRACE(scene);
        const AutoRun r =
            RunAutoMatch(tmp.path, std::string("--seed 3 --scene ") + scene + " --auto-match 3:5");
        EXPECT_EQ(r.rc, 0) << r.err;
        char sceneName[64] = {};
        int winner = 0, level = 0, turns = 0, left1 = -1, left2 = -1, l1 = 0, l2 = 0;
        float seconds = 0;
        const int got =
            std::sscanf(r.out.c_str(),
                        "auto-match: %63s winner side %d (level %d) after %d turns, %f s of game time, "
                        "stones left %d:%d (levels %d:%d)",
                        sceneName, &winner, &level, &turns, &seconds, &left1, &left2, &l1, &l2);
        ASSERT_EQ(got, 9) << r.out;
        EXPECT_STREQ(sceneName, scene);
        EXPECT_EQ(l1, 3);
        EXPECT_EQ(l2, 5);
        ASSERT_TRUE(winner == 1 || winner == 2);
        EXPECT_EQ(level, winner == 1 ? 3 : 5);
        EXPECT_EQ(winner == 1 ? left2 : left1, 0);
        EXPECT_GT(winner == 1 ? left1 : left2, 0);
        EXPECT_GE(turns, 2);
        EXPECT_GT(seconds, 0);
    }
    // A run stopped before the end says so and fails.
    const AutoRun cut = RunAutoMatch(tmp.path, "--scene AlPvp_Janggi_Game --auto-match 3:5 --run-seconds 5");
    EXPECT_EQ(cut.rc, 3);
    EXPECT_NE(cut.out.find("auto-match: AlPvp_Janggi_Game no result after"), std::string::npos) << cut.out;
    // Bad levels or a scene that is not a duel are refused before anything starts.
    for (const char* bad :
         {"--scene AlPvp_Janggi_Game --auto-match 0:3", "--scene AlPvp_Janggi_Game --auto-match 3",
          "--scene AlPvp_Janggi_Game --auto-match 3:11", "--scene AlPvp_Janggi_Game --auto-match a:b",
          "--auto-match 3:5", "--scene AlPvP_Robby --auto-match 3:5"}) {
        SCOPED_TRACE(bad);
        const AutoRun r = RunAutoMatch(tmp.path, bad);
        EXPECT_EQ(r.rc, 2);
        EXPECT_NE(r.err.find("--auto-match"), std::string::npos) << r.err;
    }
}
