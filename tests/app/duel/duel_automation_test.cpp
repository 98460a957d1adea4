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

namespace fs = std::filesystem;

namespace {
struct Tmp {
    fs::path p;
    Tmp() {
        std::random_device rd;
        p = fs::temp_directory_path() / ("sf-duel-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(p);
    }
    ~Tmp() { fs::remove_all(p); }
};

/// One run of the documented command (its settings kept in a folder of its own); returns the dump.
nlohmann::json RunDuel(const fs::path& dir, const std::string& name) {
    const fs::path dump = dir / (name + ".json");
    const std::string cmd = std::string(STONEFLICK_BINARY) + " --headless --seed 7 --scene AlPvP_Robby --input " +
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
        if (n.rfind("1PAl_", 0) == 0 || n.rfind("2PAl_player", 0) == 0) out[n] = o["position"].get<std::vector<float>>();
    }
    return out;
}
}  // namespace

TEST(DuelAutomation, AGoBoardDuelAgainstTheComputerPlaysToItsResultTheSameWayEveryTime) {
    Tmp tmp;
    const nlohmann::json a = RunDuel(tmp.p, "first");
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
    const nlohmann::json b = RunDuel(tmp.p, "second");
    ASSERT_FALSE(b.is_discarded());
    EXPECT_EQ(b["duel"], duel);
    EXPECT_EQ(Stones(b), stones);
}
