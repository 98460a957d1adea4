// The real binary on damaged content: resources, texts that are not UTF-8 and files standing in the way
// of what the run writes. As in bad_input_test.cpp, each case says what is wrong and the game goes on
// where it can.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bad_input_support.h"

namespace badinput {
namespace {

// Each entry gives, in order: name, set-up, exit code, parts of the output, the scene the dump
// must show, a check on the dump, extra environment and a check on the folder. The dump check runs
// only when a scene is given ("" accepts any), so cases that end with exit code 1 pass nullptr
// twice and put their checks in the last field.
TEST(BadInput, DamagedContentIsNamedAndTheGameGoesOnWhereItCan) {
    const std::vector<Case> cases = {
        // Text that is not UTF-8 (a scene name, a folder name, a localization text) is written made valid
        // wherever it goes: the log, the dump. Nothing aborts.
        {"scene name not UTF-8",
         [](const fs::path& dir) {
             // Neither 0xFF nor 0xFE can occur in UTF-8, so each becomes a U+FFFD of its own: two
             // in the expected name. The scene is "" because none by this name can load, yet the
             // run must still finish and write its dump.
             return Prepared{Play(dir, "Bad\xFF\xFEScene", dir / "data"), {}, {}};
         },
         0,
         {"scene 'Bad\uFFFD\uFFFDScene' could not be loaded: no such scene"},
         "",
         [](const fs::path&, const Json& dump) {
             // The dump has to parse before this runs, and the JSON parser refuses invalid UTF-8,
             // so a raw byte in the log would already have failed the case.
             bool logged = false;
             for (const auto& line : dump["log"])
                 logged |= line["text"].get<std::string>().find("Bad\uFFFD\uFFFDScene") != std::string::npos;
             EXPECT_TRUE(logged);
         }},
        {"data folder name not UTF-8",
         [](const fs::path& dir) {
             // A regular file stands where the parent folder should be, so the data folder cannot
             // be made. 0xC3 opens a two-byte sequence but 0x28 is a plain "(", so only the first
             // byte is replaced and the message reads U+FFFD followed by "(".
             Spit(dir / "file", "someone's notes");
             return Prepared{Play(dir, kLobby, dir / "file" / "\xC3\x28"), {}, {}};
         },
         0,
         {"settings: cannot write {dir}/file/\uFFFD(/settings.json"},
         kLobby,
         KeptInMemory},
        {"localization texts not UTF-8",
         [](const fs::path& dir) {
             fs::path tsv = CopyResources(dir) / "localization.tsv";
             std::vector<std::string> lines = Split(Slurp(tsv), '\n');
             std::string text = lines[0];
             for (size_t i = 1; i < lines.size(); ++i) text += "\n" + lines[i] + "\xFF";
             Spit(tsv, text);
             return Prepared{Play(dir, kLobby, dir / "data",
                                  {"--resources", (dir / "res").string(), "--lang", "English"}),
                             {},
                             {}};
         },
         0,
         {},
         kLobby,
         [](const fs::path&, const Json& dump) {
             // A node without a text counts as empty, and each match adds 1. One shown label with
             // the replacement character is enough, as not every label need come from the table.
             int shown = 0;
             for (const auto& node : dump["ui"])
                 shown += node.value("text", "").find("\uFFFD") != std::string::npos;
             EXPECT_GT(shown, 0) << "the texts are shown, each bad byte as U+FFFD";
         }},

        // Files the run writes replace only regular files: a link or a pipe in their place is left alone.
        {"dump target a symbolic link",
         [](const fs::path& dir) {
             // The link points to an existing file with known content. Writing through the link
             // would change that content, and replacing the link would remove it; the two checks
             // at the end tell these apart.
             Spit(dir / "victim", "precious");
             fs::create_symlink(dir / "victim", dir / "d.json");
             return Prepared{Play(dir, kLobby, dir / "data"), {}, {}};
         },
         1,
         {"cannot write dump {dir}/d.json: it is a symbolic link, not a regular file"},
         nullptr,
         nullptr,
         "",
         [](const fs::path& dir) {
             EXPECT_TRUE(fs::is_symlink(dir / "d.json"));
             EXPECT_EQ(Slurp(dir / "victim"), "precious");
         }},
        {"dump target a named pipe",
         [](const fs::path& dir) {
             ::mkfifo((dir / "d.json").c_str(), 0644);
             // Opening a pipe for writing blocks until someone reads it, and nobody does here. A
             // run that tried would hang until RunBinary's 60 s limit and fail on its exit code.
             return Prepared{Play(dir, kLobby, dir / "data"), {}, {}};
         },
         1,
         {"cannot write dump {dir}/d.json: it is a named pipe, not a regular file"},
         nullptr,
         nullptr,
         "",
         [](const fs::path& dir) {
             // Only the type of the entry is asked for; reading the pipe as the link cases read
             // their victim would block the test itself.
             EXPECT_EQ(fs::symlink_status(dir / "d.json").type(), fs::file_type::fifo);
         }},
        {"screenshot target a symbolic link",
         [](const fs::path& dir) {
             Spit(dir / "victim", "precious");
             fs::create_symlink(dir / "victim", dir / "shot.png");
             // Play is not used because it passes --headless, while this case has to draw a frame;
             // the environment below gives it an offscreen video driver instead. The "@0.2"
             // belongs to the flag and not to the path, so the expected message names shot.png
             // alone.
             return Prepared{{"--scene", "Demo", "--fixed-dt", "0.02", "--run-seconds", "0.5", "--data-dir",
                              (dir / "data").string(), "--screenshot", (dir / "shot.png").string() + "@0.2"},
                             {},
                             {}};
         },
         1,
         {"cannot write {dir}/shot.png: it is a symbolic link, not a regular file"},
         nullptr,
         nullptr,
         "SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2",
         [](const fs::path& dir) {
             EXPECT_TRUE(fs::is_symlink(dir / "shot.png"));
             EXPECT_EQ(Slurp(dir / "victim"), "precious");
         }},

        // Damaged resources: a limit or the key named; the rest of the game goes on.
        {"prefab nested 20,000 deep",
         [](const fs::path& dir) {
             // The text is put together by hand, so the depth never passes through this test's own
             // JSON code. Brackets and braces balance, which leaves the depth as the only fault:
             // 20,000 objects around the leaf against a limit of 64.
             std::string open, close;
             for (int i = 0; i < 20000; ++i) {
                 open += R"({"name": "N", "children": [)";
                 close += "]}";
             }
             Spit(CopyResources(dir) / "Effects" / "Hitparticle.json", open + R"({"name": "Leaf"})" + close);
             return Prepared{
                 Play(dir, kLobby, dir / "data", {"--resources", (dir / "res").string()}), {}, {}};
         },
         0,
         {"prefab 'Effects/Hitparticle' could not be loaded", "objects nested deeper than 64 levels"},
         kLobby},
        {"stone prefab with a radius of 0",
         [](const fs::path& dir) {
             // The duel must still open without its stone prefab: exit code 0 and the scene among
             // the loaded ones. The message has to lead to the value by prefab, object, component
             // and field.
             Damage(CopyResources(dir) / "MapParts" / "DuelGoStone.json", "CylinderCollider", "radius", 0);
             return GoDuel(dir);
         },
         0,
         {"prefab 'MapParts/DuelGoStone' could not be loaded: "
          "MapParts/DuelGoStone/DuelGoStone.CylinderCollider.radius: 0 is outside 0.01 to 100"},
         "AlPvp_Baduk_Game"},
        {"stone prefab with a scale of 0",
         [](const fs::path& dir) {
             // The scale belongs to the root object and not to a component, hence DamageRoot. All
             // three axes are 0, and the message expected is the one for x.
             DamageRoot(CopyResources(dir) / "MapParts" / "DuelGoStone.json", "scale",
                        Json::array({0, 0, 0}));
             return GoDuel(dir);
         },
         0,
         {"prefab 'MapParts/DuelGoStone' could not be loaded: "
          "MapParts/DuelGoStone/DuelGoStone.scale.x: 0 is outside 0.001 to 1000"},
         "AlPvp_Baduk_Game"},
        {"stone prefab with a zero quaternion",
         [](const fs::path& dir) {
             // Each of the four numbers is fine by itself; only together, with length 0, do they
             // fail to describe a rotation.
             DamageRoot(CopyResources(dir) / "MapParts" / "DuelGoStone.json", "rotation",
                        Json{{"x", 0}, {"y", 0}, {"z", 0}, {"w", 0}});
             return GoDuel(dir);
         },
         0,
         {"prefab 'MapParts/DuelGoStone' could not be loaded",
          "DuelGoStone.rotation: a zero quaternion is no rotation"},
         "AlPvp_Baduk_Game"},
        {"stone prefab with a number no float holds",
         [](const fs::path& dir) {
             // 1e39 fits the double that JSON holds but not a float, whose largest value is about
             // 3.4e38. The message must speak of the size of the number, not of the range 0.01 to
             // 100.
             Damage(CopyResources(dir) / "MapParts" / "DuelGoStone.json", "CylinderCollider", "radius", 1e39);
             return GoDuel(dir);
         },
         0,
         {"prefab 'MapParts/DuelGoStone' could not be loaded",
          "CylinderCollider.radius: the number is too large"},
         "AlPvp_Baduk_Game"},
        {"stone stats outside their ranges stay clamped",
         [](const fs::path& dir) {
             // Stats are treated unlike the radius above: 1e6 is pulled down to the upper limit of
             // 10000 and the prefab stays usable. Damage replaces the whole obj_stat object, so
             // all its fields are written here.
             Damage(
                 CopyResources(dir) / "MapParts" / "DuelGoStone.json", "Al", "obj_stat",
                 Json{{"mass", 10}, {"drag", 1.5}, {"stopPower", 6}, {"shotPower", 1e6}, {"accuracy", 80}});
             return GoDuel(dir);
         },
         0,
         {"shotPower 1000000.000000 is outside [100.000000, 10000.000000]; using 10000.000000"},
         "AlPvp_Baduk_Game",
         [](const fs::path&, const Json& dump) {
             // The clamping message alone would not show that the stone was kept, so no log line
             // may report a failed load.
             for (const auto& line : dump["log"])
                 EXPECT_EQ(line["text"].get<std::string>().find("could not be loaded"), std::string::npos);
         }},
        {"stone data at the edge of its ranges: mass 1, shotPower 10000",
         [](const fs::path& dir) {
             // 10000 is exactly the upper limit named in the case above, so this shot power is
             // allowed as it stands.
             Damage(
                 CopyResources(dir) / "MapParts" / "DuelGoStone.json", "Al", "obj_stat",
                 Json{{"mass", 1}, {"drag", 1.5}, {"stopPower", 6}, {"shotPower", 10000}, {"accuracy", 80}});
             // The fixed seed keeps the computer duel repeatable. No dump is asked for, so the
             // case names no scene and is judged by its output alone.
             return Prepared{
                 {"--headless", "--seed", "5", "--scene", "AlPvp_Baduk_Game", "--auto-match", "10:10",
                  "--resources", (dir / "res").string(), "--data-dir", (dir / "data").string()},
                 {},
                 {}};
         },
         0,
         {"auto-match: AlPvp_Baduk_Game ", "left the world at"}},
        {"sound file damaged",
         [](const fs::path& dir) {
             Spit(CopyResources(dir) / "Sounds" / "eff_move.wav", "RIFF\x10\x00\x00\x00WAVEjunk");
             return Prepared{
                 Play(dir, kLobby, dir / "data", {"--resources", (dir / "res").string()}), {}, {}};
         },
         0,
         {"SoundPlayer: effect clip 0 is missing; it is skipped"},
         kLobby,
         [](const fs::path&, const Json& dump) {
             for (const auto& line : dump["log"])
                 EXPECT_EQ(line["text"].get<std::string>().find("not registered"), std::string::npos)
                     << "the good clip after it is registered";
         }},
        {"localization table empty",
         [](const fs::path& dir) {
             // The check compares the labels with the game's own table in the source tree, since
             // the copy in dir/res has no rows left. English is chosen because a translated text
             // then differs from its Korean key.
             Spit(CopyResources(dir) / "localization.tsv", "");
             return Prepared{Play(dir, kLobby, dir / "data",
                                  {"--resources", (dir / "res").string(), "--lang", "English"}),
                             {},
                             {}};
         },
         0,
         {"LocalizationManager: {dir}/res/localization.tsv is not read: the table is empty; the shipped "
          "table "},
         kLobby,
         ShowsTheShippedRowsTranslated},
        {"localization table of its header only",
         [](const fs::path& dir) {
             // The header is valid, so this must be told apart from the empty file above: the
             // reason given is the lack of entries.
             Spit(CopyResources(dir) / "localization.tsv", "Key\tKorean\tEnglish\n");
             return Prepared{Play(dir, kLobby, dir / "data",
                                  {"--resources", (dir / "res").string(), "--lang", "English"}),
                             {},
                             {}};
         },
         0,
         {"localization.tsv is not read: the table has a header but no entries; the shipped table "},
         kLobby,
         ShowsTheShippedRowsTranslated},
        {"localization table byte-swapped",
         [](const fs::path& dir) {
             fs::path tsv = CopyResources(dir) / "localization.tsv";
             std::string text = Slurp(tsv);
             // Swaps neighbouring bytes, so "Key" and its tab become "eK", tab, "y" and the header
             // no longer matches. The bound i + 1 leaves the last byte of an odd-sized file in
             // place instead of reaching past the end.
             for (size_t i = 0; i + 1 < text.size(); i += 2) std::swap(text[i], text[i + 1]);
             Spit(tsv, text);
             return Prepared{Play(dir, kLobby, dir / "data",
                                  {"--resources", (dir / "res").string(), "--lang", "English"}),
                             {},
                             {}};
         },
         0,
         {"LocalizationManager: {dir}/res/localization.tsv is not read: ", "; the shipped table "},
         kLobby,
         ShowsTheShippedRowsTranslated},

        // A development key in a player's build: nothing happens (no leaving the duel without asking).
        {"development key without --dev",
         [](const fs::path& dir) {
             // Press and release, at 1 and 1.1 s, both fall inside the 3 s run. RunBinary starts
             // the game in dir, so the bare name in.jsonl finds this file.
             Spit(dir / "in.jsonl",
                  "{\"t\":1,\"key\":\"F8\",\"down\":true}\n{\"t\":1.1,\"key\":\"F8\",\"down\":false}\n");
             return Prepared{Play(dir, "AlPvp_Baduk_Game", dir / "data", {"--input", "in.jsonl"}), {}, {}};
         },
         0,
         {},
         "AlPvp_Baduk_Game",
         [](const fs::path&, const Json& dump) {
             // RunCases only proves that the duel is among the loaded scenes, so the absence of
             // the lobby needs its own check.
             const Json& loaded = dump["loadedScenes"];
             EXPECT_EQ(std::find(loaded.begin(), loaded.end(), Json("AlPvP_Robby")), loaded.end());
         }},
    };
    // Every case gets a numbered folder of its own, so damage done by one cannot reach the next,
    // and a failed expectation does not keep the later cases from running.
    RunCases(cases);
}

}  // namespace
}  // namespace badinput
