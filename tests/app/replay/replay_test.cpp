// Replays end to end with the real binary: a duel recorded in one process (played by a person through
// the lobby, or computer against computer, at different frame rates), a stage level and a Line match are
// watched in a fresh process, from the file and from the share code, and end bit for bit as they were
// recorded: every stone's position and rotation, the turns and the result. The data folder keeps the newest
// replays only.
#include "game/core/replay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Ran {
    int rc = -1;
    std::string out;
    Json dump;
};

/// One process of the binary with `args`, its own data folder `data` and a dump.
Ran Binary(const fs::path& dir, const std::string& name, const fs::path& data, const std::string& args) {
    const fs::path dump = dir / (name + ".json"), out = dir / (name + ".out");
    const std::string cmd = std::string(STONEFLICK_BINARY) + " --headless --data-dir '" + data.string() +
                            "' --dump '" + dump.string() + "' " + args + " >'" + out.string() + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    Ran r;
    r.rc = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = Slurp(out);
    r.dump = Json::parse(Slurp(dump), nullptr, false);
    return r;
}

TEST(Replay, ARecordedDuelWatchedInAFreshProcessEndsBitForBitAsItWasRecorded) {
    sftest::TempDir tmp;
    const struct {
        const char* name;
        const char* scene;
        std::string record;  ///< how the match is played
        const char* watchDt;
    } duels[] = {
        {"a person against the computer through the lobby", "AlPvp_Baduk_Game",
         "--seed 7 --scene AlPvP_Robby --run-seconds 600 --input " STONEFLICK_SOURCE_DIR
         "/tests/app/duel/duel_vs_computer.jsonl",
         "0.04"},
        {"computer against computer on the Janggi board", "AlPvp_Janggi_Game",
         "--seed 3 --scene AlPvp_Janggi_Game --auto-match 3:5", "0.0333333"},
        {"computer against computer recorded at 25 frames a second", "AlPvp_Baduk_Game",
         "--seed 5 --fixed-dt 0.04 --scene AlPvp_Baduk_Game --auto-match 4:6", "0.0166667"},
    };
    int n = 0;
    for (const auto& duel : duels) {
        SCOPED_TRACE(duel.name);
        const fs::path dir = tmp.path / std::to_string(n++);
        fs::create_directories(dir);
        const Ran rec = Binary(dir, "record", dir / "data", duel.record);
        ASSERT_EQ(rec.rc, 0) << rec.out;
        ASSERT_FALSE(rec.dump.is_discarded()) << rec.out;
        const Json& last = rec.dump["replay"]["last"];
        ASSERT_TRUE(last.is_object()) << rec.dump["replay"].dump();
        EXPECT_EQ(last["mode"], duel.scene);
        EXPECT_GE(last["shots"].get<int>(), 2);
        const std::string result = rec.dump["duel"]["result"]["content"];
        const int turns = rec.dump["duel"]["turns"];
        ASSERT_FALSE(result.empty());
        EXPECT_EQ(last["turns"].get<int>(), turns);
        // Kept in the data folder, a few hundred bytes to a kilobyte (the Janggi board has 32 stones).
        const fs::path file = last["file"].get<std::string>();
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(file.parent_path(), dir / "data" / "replays");
        EXPECT_LT(fs::file_size(file), 1600u);
        const std::vector<std::string> end = last["endStones"];
        ASSERT_FALSE(end.empty());

        // Watched from the file at another frame rate, from the share code, and with another seed (the
        // random draws of this run are not the match's: the board is the replay's own).
        const std::string code = last["code"];
        const struct {
            const char* how;
            std::string args;
        } watches[] = {
            {"file", "--fixed-dt " + std::string(duel.watchDt) + " --replay '" + file.string() + "'"},
            {"code", "--replay " + code},
            {"other-seed", "--seed 99 --replay " + code}};
        for (const auto& w : watches) {
            SCOPED_TRACE(w.how);
            const Ran play = Binary(dir, w.how, dir / (std::string("watch-") + w.how), w.args);
            EXPECT_EQ(play.rc, 0) << play.out;
            EXPECT_NE(play.out.find(std::string("replay: ") + duel.scene + " over: " + result + "\n"),
                      std::string::npos)
                << play.out;
            ASSERT_FALSE(play.dump.is_discarded()) << play.out;
            const Json& r = play.dump["replay"];
            EXPECT_EQ(r["end"]["exact"], true) << r.dump();
            EXPECT_EQ(r["end"]["result"], result);
            EXPECT_EQ(r["playback"]["shotsGiven"], last["shots"]);
            EXPECT_EQ(play.dump["duel"]["turns"].get<int>(), turns);
            // Every stone to the last bit of its floats.
            EXPECT_EQ(r["playback"]["endStones"].get<std::vector<std::string>>(), end);
            // Watching records nothing.
            EXPECT_FALSE(r.contains("last"));
            EXPECT_EQ(r["saved"], 0);
        }
    }
}

TEST(Replay, ARecordedStageLevelWatchedInAFreshProcessEndsAsItDidAndStoresNoProgress) {
    sftest::TempDir tmp;
    const Ran rec = Binary(tmp.path, "record", tmp.path / "data",
                           "--seed 3 --scene AlStage --run-seconds 15 --input " STONEFLICK_SOURCE_DIR
                           "/tests/app/stage/clear_level1.jsonl");
    ASSERT_EQ(rec.rc, 0) << rec.out;
    ASSERT_FALSE(rec.dump.is_discarded()) << rec.out;
    ASSERT_EQ(rec.dump["stage"]["cleared"], true) << rec.dump["stage"].dump();
    const Json& last = rec.dump["replay"]["last"];
    ASSERT_TRUE(last.is_object()) << rec.dump["replay"].dump();
    EXPECT_EQ(last["mode"], "AlStage");
    EXPECT_EQ(last["winner"], 1);
    EXPECT_LT(last["bytes"].get<int>(), 400);
    const std::string file = last["file"];
    const std::string code = last["code"];
    const struct {
        const char* how;
        std::string args;
    } watches[] = {{"file", "--fixed-dt 0.04 --replay '" + file + "'"},
                   {"code", "--seed 5 --replay " + code}};
    for (const auto& w : watches) {
        SCOPED_TRACE(w.how);
        const fs::path data = tmp.path / (std::string("watch-") + w.how);
        const Ran play = Binary(tmp.path, w.how, data, w.args);
        EXPECT_EQ(play.rc, 0) << play.out;
        EXPECT_NE(play.out.find("replay: AlStage over: Stage Clear\n"), std::string::npos) << play.out;
        ASSERT_FALSE(play.dump.is_discarded()) << play.out;
        const Json& r = play.dump["replay"];
        EXPECT_EQ(r["end"]["exact"], true) << r.dump();
        EXPECT_EQ(r["playback"]["endStones"], last["endStones"]);
        EXPECT_EQ(r["playback"]["shotsGiven"], last["shots"]);
        EXPECT_EQ(play.dump["stage"]["cleared"], true);
        // Watching a cleared level moves nobody's progress on.
        EXPECT_FALSE(play.dump["settings"].dump().find("STAGE_NUMBER") != std::string::npos)
            << play.dump["settings"].dump();
    }
}

TEST(Replay, ARecordedLineMatchWatchedInAFreshProcessEndsBitForBitAsItWasRecorded) {
    // Three people through the chooser, each sliding their stone sideways before the flick; recorded at
    // 60 and at 25 frames a second, watched at others.
    sftest::TempDir tmp;
    const struct {
        const char* name;
        const char* recordDt;
        const char* watchDt;
    } matches[] = {{"at 60 frames a second", "0.0166667", "0.04"},
                   {"at 25 frames a second", "0.04", "0.0333333"}};
    int n = 0;
    for (const auto& match : matches) {
        SCOPED_TRACE(match.name);
        const fs::path dir = tmp.path / std::to_string(n++);
        fs::create_directories(dir);
        const Ran rec = Binary(dir, "record", dir / "data",
                               std::string("--seed 11 --lang Korean --fixed-dt ") + match.recordDt +
                                   " --scene AlLine --run-seconds 45 --input " STONEFLICK_SOURCE_DIR
                                   "/tests/app/line/line_three_players.jsonl");
        ASSERT_EQ(rec.rc, 0) << rec.out;
        ASSERT_FALSE(rec.dump.is_discarded()) << rec.out;
        const Json& line = rec.dump["line"];
        ASSERT_EQ(line["phase"], "Over") << line.dump();
        const Json& last = rec.dump["replay"]["last"];
        ASSERT_TRUE(last.is_object()) << rec.dump["replay"].dump();
        EXPECT_EQ(last["mode"], "AlLine");
        EXPECT_EQ(last["shots"], 3);
        EXPECT_EQ(last["turns"], 3);
        EXPECT_EQ(line["turns"], 3);
        // The winner is the first of the ranking, by its place in the turn order.
        const std::string winner = line["rankingOrder"][0];
        EXPECT_EQ("Player" + std::to_string(last["winner"].get<int>() + 1), winner);
        // The result popup offers to watch it, and it is kept in the data folder.
        bool offered = false;
        for (const auto& label : rec.dump["ui"]) offered = offered || label["text"] == "다시 보기";
        EXPECT_TRUE(offered);
        const fs::path file = last["file"].get<std::string>();
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(file.parent_path(), dir / "data" / "replays");
        EXPECT_LT(fs::file_size(file), 600u);
        const std::vector<std::string> end = last["endStones"];
        ASSERT_EQ(end.size(), 3u);

        const std::string code = last["code"];
        const struct {
            const char* how;
            std::string args;
            std::string result;
        } watches[] = {
            {"file",
             "--lang English --fixed-dt " + std::string(match.watchDt) + " --replay '" + file.string() + "'",
             "1st place : " + winner},
            {"code", "--lang Korean --seed 99 --replay " + code, "1등 플레이어 : " + winner}};
        for (const auto& w : watches) {
            SCOPED_TRACE(w.how);
            const Ran play = Binary(dir, w.how, dir / (std::string("watch-") + w.how), w.args);
            EXPECT_EQ(play.rc, 0) << play.out;
            EXPECT_NE(play.out.find("replay: AlLine over: " + w.result + "\n"), std::string::npos)
                << play.out;
            ASSERT_FALSE(play.dump.is_discarded()) << play.out;
            const Json& r = play.dump["replay"];
            EXPECT_EQ(r["end"]["exact"], true) << r.dump();
            EXPECT_EQ(r["playback"]["shotsGiven"], 3);
            EXPECT_EQ(r["playback"]["endStones"].get<std::vector<std::string>>(), end);
            // The match's players, goal, turns and ranking, distances to the last shown decimal.
            const Json& seen = play.dump["line"];
            EXPECT_EQ(seen["players"], 3);
            EXPECT_EQ(seen["goalDistance"], line["goalDistance"]);
            EXPECT_EQ(seen["turns"], 3);
            EXPECT_EQ(seen["ranking"], line["ranking"]);
            EXPECT_EQ(seen["winner"], winner);
            EXPECT_FALSE(r.contains("last"));
            EXPECT_EQ(r["saved"], 0);
        }

        // Cut short it is refused before anything opens; with a slide moved (and sealed again) it stops
        // at that shot and says so.
        const std::string bytes = Slurp(file);
        Replay::Decoded sound = Replay::Decode(bytes);
        ASSERT_TRUE(sound.ok()) << sound.Describe();
        int slid = -1;
        for (size_t i = 0; i < sound.record->shots.size() && slid < 0; ++i)
            if (sound.record->shots[i].placements.size() > 1) slid = static_cast<int>(i);
        ASSERT_GE(slid, 0) << "the script slides a stone before its flick";
        auto sealed = [&](const char* name, const std::function<void(Replay::Record&)>& edit) {
            Replay::Record r = *sound.record;
            edit(r);
            std::ofstream(dir / name, std::ios::binary) << Replay::Encode(r);
            return "--replay '" + (dir / name).string() + "'";
        };
        std::ofstream(dir / "cut.sfr", std::ios::binary) << bytes.substr(0, bytes.size() - 9);
        const struct {
            const char* how;
            std::string args;
            int rc;
            const char* says;
        } refusals[] = {
            {"cut", "--replay '" + (dir / "cut.sfr").string() + "'", 2, "this replay is cut short"},
            {"slide moved",
             sealed("slid.sfr",
                    [&](Replay::Record& r) { r.shots[slid].placements.back().position.x += 0.5f; }),
             4, "the board differs from the recording before shot"},
        };
        for (const auto& bad : refusals) {
            SCOPED_TRACE(bad.how);
            const Ran play = Binary(dir, bad.how, dir / (std::string("bad-") + bad.how), bad.args);
            EXPECT_EQ(play.rc, bad.rc) << play.out;
            EXPECT_NE(play.out.find(bad.says), std::string::npos) << play.out;
        }
    }
}

TEST(Replay, TheDataFolderKeepsTheNewestTwentyReplays) {
    sftest::TempDir tmp;
    const fs::path folder = tmp.path / "data" / "replays";
    fs::create_directories(folder);
    for (int i = 1; i <= 20; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "replay_%08d.sfr", i);
        std::ofstream(folder / name) << "older " << i;
    }
    const Ran rec =
        Binary(tmp.path, "record", tmp.path / "data", "--seed 5 --scene AlPvp_Baduk_Game --auto-match 4:6");
    ASSERT_EQ(rec.rc, 0) << rec.out;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names.front(), "replay_00000002.sfr") << "the oldest goes";
    EXPECT_EQ(names.back(), "replay_00000021.sfr");
    EXPECT_EQ(rec.dump["replay"]["last"]["file"], (folder / "replay_00000021.sfr").string());
    EXPECT_EQ(Slurp(folder / "replay_00000002.sfr"), "older 2") << "the others are left as they were";
}

}  // namespace
