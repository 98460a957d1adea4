// The real binary on replays it cannot play exactly: a damaged, cut, tampered or foreign replay file or
// share code is refused before anything opens (exit 2); a sound replay whose board is not the one here
// is refused as the scene opens, with the reason, and nothing is shot (exit 1); a replay whose board goes
// its own way stops there and says so (exit 4). Never is a replay played on as if it were right.
#include "bad_input_support.h"
#include "game/core/replay.h"

namespace badinput {
namespace {

/// A short computer duel recorded in dir/rec; its replay file's bytes.
std::string Recorded(const fs::path& dir) {
    const Outcome o = RunBinary(dir,
                                {"--headless", "--seed", "5", "--scene", "AlPvp_Baduk_Game", "--auto-match",
                                 "4:6", "--data-dir", (dir / "rec").string()},
                                "");
    EXPECT_EQ(o.exitCode, 0) << o.output;
    for (const auto& e : fs::directory_iterator(dir / "rec" / "replays")) return Slurp(e.path());
    ADD_FAILURE() << "no replay recorded\n" << o.output;
    return {};
}

/// The recorded replay changed by `edit` and sealed again with a correct checksum, in dir/r.sfr.
fs::path Tampered(const fs::path& dir, const std::function<void(Replay::Record&)>& edit) {
    Replay::Decoded d = Replay::Decode(Recorded(dir));
    EXPECT_TRUE(d.ok()) << d.Describe();
    if (d.ok()) edit(*d.record);
    Spit(dir / "r.sfr", d.ok() ? Replay::Encode(*d.record) : std::string());
    return dir / "r.sfr";
}

/// Watching `replay` to its end (no --run-seconds: the run is the replay).
Prepared Watch(const fs::path& dir, const std::string& replay) {
    return Prepared{{"--headless", "--data-dir", (dir / "data").string(), "--replay", replay}, {}, {}};
}

TEST(BadInput, AReplayThatCannotBePlayedExactlyIsRefusedWithTheReason) {
    const std::vector<Case> cases = {
        {"replay without a value",
         Refused({"--replay"}),
         2,
         {"--replay needs a replay file or a share code"}},
        {"replay with a scene",
         Refused({"--replay", "SF1-AAAA", "--scene", "AlStage"}),
         2,
         {"--replay opens the replay's own scene: leave out --scene and --auto-match"}},
        {"replay neither a file nor a code",
         Refused({"--replay", "my-best-match"}),
         2,
         {"stoneflick: cannot play the replay: this is not a replay (no replay file or share code)"}},
        {"replay file that is no replay",
         [](const fs::path& dir) {
             Spit(dir / "notes.txt", "a shopping list");
             return Watch(dir, (dir / "notes.txt").string());
         },
         2,
         {"cannot play the replay: this is not a replay"}},
        {"replay file that is a folder",
         [](const fs::path& dir) {
             fs::create_directories(dir / "folder.sfr");
             return Watch(dir, (dir / "folder.sfr").string());
         },
         2,
         {"cannot play the replay: this replay cannot be read ({dir}/folder.sfr"}},
        {"replay file with a byte changed",
         [](const fs::path& dir) {
             std::string bytes = Recorded(dir);
             bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x04);
             Spit(dir / "r.sfr", bytes);
             return Watch(dir, (dir / "r.sfr").string());
         },
         2,
         {"cannot play the replay: this replay is damaged or was changed (its checksum does not match)"}},
        {"replay file cut short",
         [](const fs::path& dir) {
             const std::string bytes = Recorded(dir);
             Spit(dir / "r.sfr", bytes.substr(0, bytes.size() * 2 / 3));
             return Watch(dir, (dir / "r.sfr").string());
         },
         2,
         {"cannot play the replay: this replay is cut short"}},
        {"share code cut short",
         [](const fs::path& dir) {
             const Replay::Decoded d = Replay::Decode(Recorded(dir));
             const std::string code = d.ok() ? Replay::ShareCode(*d.record) : "";
             return Watch(dir, code.substr(0, code.size() - 7));
         },
         2,
         {"cannot play the replay: this replay is cut short"}},
        {"share code with a character no code has",
         [](const fs::path& dir) {
             const Replay::Decoded d = Replay::Decode(Recorded(dir));
             std::string code = d.ok() ? Replay::ShareCode(*d.record) : "SF1-AAAAAAAAAAAA";
             code[12] = '.';
             return Watch(dir, code);
         },
         2,
         {"the share code has a character that no code has"}},
        {"replay from another kind of build",
         [](const fs::path& dir) {
             return Watch(dir, Tampered(dir, [](Replay::Record& r) { r.buildKind = "wasm32"; }).string());
         },
         2,
         {"cannot play the replay: this replay was recorded on another kind of build (wasm32; this is "
          "native"}},
        {"replay from another physics version",
         [](const fs::path& dir) {
             return Watch(dir, Tampered(dir, [](Replay::Record& r) { r.physicsVersion += 1; }).string());
         },
         2,
         {"cannot play the replay: this replay was recorded with other physics (version 2, this build has "
          "1)"}},

        // Sound replays that do not fit the board here: refused as the scene opens, nothing shot.
        {"replay whose stones stood elsewhere",
         [](const fs::path& dir) {
             return Watch(dir,
                          Tampered(dir, [](Replay::Record& r) { r.stones[0].position.x += 0.5f; }).string());
         },
         1,
         {"cannot play the replay: the stones do not stand as the replay's began"}},
        {"replay of a board with other physics",
         [](const fs::path& dir) {
             return Watch(dir, Tampered(dir, [](Replay::Record& r) { r.fingerprint ^= 1; }).string());
         },
         1,
         {"cannot play the replay: this replay was recorded with other physics (the board or the stones "
          "differ)"}},
        {"replay of a Line match with more players than a match has",
         [](const fs::path& dir) {
             return Watch(dir, Tampered(dir, [](Replay::Record& r) {
                                   r.mode = Replay::Mode::Line;
                                   r.params[0] = 7;
                               }).string());
         },
         1,
         {"cannot play the replay: the replay's players or goal are not a Line match's"}},
        {"replay of the other board",
         [](const fs::path& dir) {
             return Watch(dir,
                          Tampered(dir, [](Replay::Record& r) { r.mode = Replay::Mode::Janggi; }).string());
         },
         1,
         {"cannot play the replay: the board has 32 stones, the replay "}},
        // The board before the second shot is not the recorded one: the replay stops there.
        {"replay whose board goes its own way",
         [](const fs::path& dir) {
             return Watch(dir, Tampered(dir, [](Replay::Record& r) { r.shots.at(1).before ^= 1; }).string());
         },
         4,
         {"the board differs from the recording before shot 2", "(NOT as recorded)"}},
    };
    RunCases(cases);
}

}  // namespace
}  // namespace badinput
