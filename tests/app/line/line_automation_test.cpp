// The automation run of a three-player Line match, exactly as anyone repeats it from the command line:
// the chooser, the goal, three people's flicks from a script, the ranking and the announcement of the
// nearest player in the dump. Run twice it ends the same way: a replay of the same seed and input gives
// the same match.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

nlohmann::json RunLine(const fs::path& dir, const std::string& name, const std::string& lang) {
    const fs::path dump = dir / (name + ".json");
    const std::string cmd = std::string(STONEFLICK_BINARY) + " --headless --seed 11 --lang " + lang +
                            " --scene AlLine --input " STONEFLICK_SOURCE_DIR
                            "/tests/app/line/line_three_players.jsonl --run-seconds 45 --dump " +
                            dump.string() + " --data-dir " + (dir / name).string() + " >/dev/null 2>" +
                            (dir / (name + ".err")).string();
    const int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(LineAutomation, AThreePlayerMatchPlaysToTheAnnouncementTheSameWayEveryTime) {
    sftest::TempDir tmp;
    const nlohmann::json a = RunLine(tmp.path, "first", "Korean");
    ASSERT_FALSE(a.is_discarded());
    ASSERT_TRUE(a.contains("line"));
    const auto& line = a["line"];
    EXPECT_EQ(a["loadedScenes"], nlohmann::json::array({"Container", "AlLine"}));
    EXPECT_EQ(line["phase"], "Over");
    EXPECT_EQ(line["players"], 3);
    EXPECT_EQ(a["settings"]["LinePlayerNumber"], 3);  // the chooser's plus press was stored

    // Every player flicked once; the ranking lists all three, nearest first, positions 1..3.
    const float goal = line["goalDistance"];
    EXPECT_GE(goal, 15.0f);
    EXPECT_LE(goal, 40.0f);
    ASSERT_EQ(line["ranking"].size(), 3u);
    ASSERT_EQ(line["rankingOrder"].size(), 3u);
    std::set<std::string> names;
    float last = -1;
    for (int i = 0; i < 3; ++i) {
        const auto& row = line["ranking"][i];
        EXPECT_EQ(row["rank"], std::to_string(i + 1));
        EXPECT_EQ(row["name"], line["rankingOrder"][i]);
        names.insert(row["name"].get<std::string>());
        for (const auto& p : line["list_player"])
            if (p["name"] == row["name"]) {
                EXPECT_TRUE(p["awake"].get<bool>());
                const float score = p["score"];
                EXPECT_GE(score, last);
                last = score;
            }
    }
    EXPECT_EQ(names, (std::set<std::string>{"Player1", "Player2", "Player3"}));

    // The announcement names the nearest, on screen.
    const std::string winner = line["rankingOrder"][0];
    EXPECT_EQ(line["winner"], winner);
    ASSERT_EQ(line["popup"]["open"], true);
    EXPECT_EQ(line["popup"]["title"], "게임 종료");
    EXPECT_EQ(line["popup"]["content"], "게임이 종료되었습니다.\n1등 플레이어 : " + winner);
    int seen = 0;
    for (const auto& label : a["ui"]) seen += label["text"] == line["popup"]["content"];
    EXPECT_EQ(seen, 1);

    // The same command again, in English: the same match to the last resting place.
    const nlohmann::json b = RunLine(tmp.path, "second", "English");
    ASSERT_FALSE(b.is_discarded());
    EXPECT_EQ(b["line"]["list_player"], line["list_player"]);
    EXPECT_EQ(b["line"]["ranking"], line["ranking"]);
    EXPECT_EQ(b["line"]["popup"]["content"], "The game is over.\n1st place : " + winner);
}

}  // namespace
