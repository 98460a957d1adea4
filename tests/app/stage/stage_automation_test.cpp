// Stage mode from the command line, as anyone repeats it: a scripted flick clears level 1 and the
// stored stage number moves on; past the last level the all-cleared popup shows and leads to the lobby.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/settings.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

nlohmann::json RunStage(const fs::path& dir, const std::string& name, const std::string& script,
                        double seconds) {
    const fs::path dump = dir / (name + ".json");
    const std::string cmd = std::string(STONEFLICK_BINARY) +
                            " --headless --seed 3 --lang Korean --scene AlStage --input " +
                            STONEFLICK_SOURCE_DIR "/tests/app/stage/" + script + " --run-seconds " +
                            std::to_string(seconds) + " --dump " + dump.string() + " --data-dir " +
                            (dir / name).string() + " >/dev/null 2>" + (dir / (name + ".err")).string();
    const int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST(StageAutomation, AScriptedFlickClearsLevelOneAndTheStageNumberMovesOn) {
    sftest::TempDir tmp;
    const nlohmann::json d = RunStage(tmp.path, "clear", "clear_level1.jsonl", 15);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["settings"]["STAGE_NUMBER"], 2);
    EXPECT_EQ(d["stage"]["phase"], "Over");
    EXPECT_EQ(d["stage"]["cleared"], true);
    EXPECT_EQ(d["stage"]["popup"]["title"], "Stage Clear");
    EXPECT_EQ(d["stage"]["popup"]["content"], "미션 성공");
}

TEST(StageAutomation, PastTheLastLevelTheAllClearedPopupLeadsToTheLobby) {
    sftest::TempDir tmp;
    for (const char* dir : {"stays", "home"})
        eng::Settings((tmp.path / dir).string()).SetInt("STAGE_NUMBER", 999);
    // Before the tap the popup is up; the tap on its only button opens the lobby.
    const nlohmann::json stays = RunStage(tmp.path, "stays", "all_cleared_home.jsonl", 2.5);
    ASSERT_FALSE(stays.is_discarded());
    EXPECT_EQ(stays["stage"]["phase"], "AllCleared");
    EXPECT_EQ(stays["stage"]["popup"]["title"], "스테이지 클리어");
    EXPECT_EQ(stays["stage"]["popup"]["content"],
              "모든 스테이지가 클리어 되었습니다.\n다음 스테이지 추가 업데이트를 기다려 주세요!");
    const nlohmann::json home = RunStage(tmp.path, "home", "all_cleared_home.jsonl", 8);
    ASSERT_FALSE(home.is_discarded());
    EXPECT_EQ(home["loadedScenes"], nlohmann::json::array({"Container", "AlPvP_Robby"}));
    EXPECT_EQ(home["settings"]["STAGE_NUMBER"], 999);
}
