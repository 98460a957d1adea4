// The real binary on bad input: every case ends in a normal exit (0 when the game can go on, 2 for a
// refused flag, 1 when what was asked could not be done) with a message that says what is wrong, the
// game goes on where it can, and nothing a player stored is lost. Flags, folders and the settings store
// here; damaged resources, texts and files in the way in bad_input_content_test.cpp.
#include "bad_input_support.h"

namespace badinput {
namespace {

TEST(BadInput, EachCaseSaysWhatIsWrongAndTheGameGoesOnWhereItCan) {
    // A row gives, by position, its name, a function that prepares the folder and returns the
    // command line, the exit code and the texts the messages must contain; then, where needed, a
    // scene, a check of the dump and environment settings. {dir} in a text stands for the case's
    // folder, whose path is known only when the case runs.
    const std::vector<Case> cases = {
        // Flags with bad values: refused before anything starts.
        {"unknown flag", Refused({"--bogus"}), 2, {"unknown flag '--bogus'"}},
        {"fixed-dt not a number", Refused({"--fixed-dt", "abc"}), 2, {"--fixed-dt: 'abc'"}},
        {"fixed-dt too small to end the run", Refused({"--fixed-dt", "1e-50"}), 2, {"--fixed-dt: '1e-50'"}},
        {"fixed-dt without a value", Refused({"--fixed-dt"}), 2, {"--fixed-dt needs a value"}},
        {"seed negative", Refused({"--seed", "-3"}), 2, {"--seed: '-3' is not a whole number"}},
        {"seed too big", Refused({"--seed", "99999999999999999999"}), 2, {"--seed: '99999999999999999999'"}},
        {"data-dir empty", Refused({"--data-dir", ""}), 2, {"--data-dir needs a folder"}},
        {"resources empty", Refused({"--resources", ""}), 2, {"--resources needs a folder"}},
        {"lang empty", Refused({"--lang", ""}), 2, {"--lang needs a language name"}},
        {"network neither on nor off",
         Refused({"--network", "maybe"}),
         2,
         {"--network: 'maybe' is not on or off"}},
        {"scene empty", Refused({"--scene", ""}), 2, {"--scene needs a scene name"}},
        {"input empty", Refused({"--input", ""}), 2, {"--input needs a file"}},
        {"run-seconds not a number", Refused({"--run-seconds", "nan"}), 2, {"--run-seconds: 'nan'"}},
        {"run-seconds negative", Refused({"--run-seconds", "-1"}), 2, {"--run-seconds: '-1'"}},
        {"dump without a file", Refused({"--dump"}), 2, {"--dump needs a file"}},
        {"screenshot without a time", Refused({"--screenshot", "shot.png"}), 2, {"--screenshot: 'shot.png'"}},
        {"screenshot with a bad time",
         Refused({"--screenshot", "shot.png@soon"}),
         2,
         {"--screenshot: 'shot.png@soon'"}},
        {"window size not WxH", Refused({"--window", "wide"}), 2, {"--window: 'wide' is not a size WxH"}},
        {"auto-match level out of range", Refused({"--auto-match", "0:11"}), 2, {"--auto-match: '0:11'"}},
        {"auto-match Master misspelt",
         Refused({"--auto-match", "Master:5"}),
         2,
         {"--auto-match: 'Master:5'"}},
        {"auto-match outside a duel", Refused({"--auto-match", "3:3"}), 2, {"--auto-match needs --scene"}},

        // Values only the run can check.
        {"unknown scene",
         [](const fs::path& dir) {
             return Prepared{Play(dir, "NoSuchScene", dir / "data"), {}, {}};
         },
         0,
         {"scene 'NoSuchScene' could not be loaded: no such scene"},
         "",
         [](const fs::path&, const Json& dump) {
             EXPECT_EQ(dump["loadedScenes"], Json::array()) << "nothing else was asked for";
         }},
        {"input file missing",
         [](const fs::path& dir) {
             return Prepared{Play(dir, kLobby, dir / "data", {"--input", "missing.jsonl"}), {}, {}};
         },
         2,
         {"input script: cannot open 'missing.jsonl'"}},
        {"input a folder",
         [](const fs::path& dir) {
             // Opening a folder for reading can succeed on POSIX systems and only the read fails,
             // so a plain check that the file opened could take the folder for an empty script.
             return Prepared{Play(dir, kLobby, dir / "data", {"--input", dir.string()}), {}, {}};
         },
         2,
         {"it is a folder"}},
        {"screenshot in a headless run",
         [](const fs::path& dir) {
             // The value itself is valid: the path stands before the @ and the time, 1 second,
             // after it. What is refused is its use in a headless run, which has no window to
             // capture.
             return Prepared{
                 Play(dir, kLobby, dir / "data", {"--screenshot", (dir / "s.png").string() + "@1"}), {}, {}};
         },
         2,
         {"--screenshot needs a window"}},
        {"input file with a malformed line",
         [](const fs::path& dir) {
             Spit(dir / "in.jsonl", "{\"t\":1,\"key\":\"Escape\",\"down\":true}\n{\"t\":2,\"key\"\n");
             return Prepared{Play(dir, kLobby, dir / "data", {"--input", "in.jsonl"}), {}, {}};
         },
         2,
         {"input script line 2: not valid JSON"}},
        // Two taps of one finger written within one frame (10 ms apart at 10 fps): the second waits for
        // the frame after the first lifts, so both raise the stone count (8 to 10).
        {"input script with two gestures of one finger in one frame",
         [](const fs::path& dir) {
             // The fixed step of 0.1 s is what puts 1.5 and 1.51 into one frame; with a step of
             // 0.01 s the taps would fall into different frames and the case would not cover the
             // wait.
             Spit(dir / "in.jsonl", "{\"t\":1.5,\"tap\":[550,620]}\n{\"t\":1.51,\"tap\":[550,620]}\n");
             return Prepared{
                 Play(dir, "AlPvP_Baduk_Setting", dir / "data", {"--input", "in.jsonl", "--fixed-dt", "0.1"}),
                 {},
                 {}};
         },
         0,
         {},
         "AlPvP_Baduk_Setting",
         [](const fs::path&, const Json& dump) {
             // If no label has this name, count stays empty and the comparison fails. A lost
             // second tap would show as 9.
             std::string count;
             for (const auto& label : dump["ui"])
                 if (label["object"] == "text_AlNum") count = label["text"];
             EXPECT_EQ(count, "10") << "both taps reached the count's right arrow";
         }},
        {"dump into a missing folder",
         [](const fs::path& dir) {
             // The expected frame count shows that the run is played to its end; the failed write
             // only turns the exit code into 1.
             return Prepared{
                 Play(dir, kLobby, dir / "data", {"--dump", (dir / "nowhere" / "d.json").string()}), {}, {}};
         },
         1,
         {"cannot write dump {dir}/nowhere/d.json: No such file or directory", "ran 180 frames"}},
        {"screenshot into a missing folder",
         [](const fs::path& dir) {
             // A screenshot needs a window, so the arguments are spelled out without the headless
             // mode, and the offscreen video driver supplies a window without a display. The run
             // has 0.5 / 0.02 = 25 frames, so the shot at 0.2 s falls well inside it. No dump is
             // requested, hence the two nullptr fields.
             return Prepared{
                 {"--scene", "Demo", "--fixed-dt", "0.02", "--run-seconds", "0.5", "--data-dir",
                  (dir / "data").string(), "--screenshot", (dir / "nowhere" / "shot.png").string() + "@0.2"},
                 {},
                 {}};
         },
         1,
         {"cannot write {dir}/nowhere/shot.png", "screenshot {dir}/nowhere/shot.png FAILED"},
         nullptr,
         nullptr,
         "SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2"},

        // A resources folder that is not there: the game would start blank, so the flag is refused.
        {"resources folder missing",
         Refused({"--resources", "/nonexistent"}),
         2,
         {"--resources: '/nonexistent' is not a folder"}},
        {"resources a file",
         [](const fs::path& dir) {
             Spit(dir / "res", "not a folder");
             return Refused({"--resources", (dir / "res").string()})(dir);
         },
         2,
         {"--resources: '{dir}/res' is not a folder"}},

        // A data folder that cannot be written: the game plays on with its settings in memory.
        {"data folder under a file",
         [](const fs::path& dir) {
             // No folder can be made below a plain file, whatever rights the user has, so this row
             // also works for root, unlike the read-only folder in the next one.
             Spit(dir / "file", "someone's notes");
             return Prepared{Play(dir, kLobby, dir / "file" / "sub"), {}, {}};
         },
         0,
         {"settings: cannot write {dir}/file/sub/settings.json", "(kept in memory)"},
         kLobby,
         [](const fs::path& dir, const Json& dump) {
             EXPECT_EQ(Slurp(dir / "file"), "someone's notes");
             KeptInMemory(dir, dump);
         }},
        {"data folder read-only",
         [](const fs::path& dir) {
             // The folder has to exist before the run, or the game could create it with write
             // access. Mode 0500 then lets the owner list and enter it but not add files.
             fs::create_directories(dir / "locked");
             ::chmod((dir / "locked").c_str(), 0500);
             // Root is not bound by the mode bits, so access still reports the folder as writable
             // and the expected failure would not occur. A non-empty text gives the reason to skip
             // the case; an empty one lets it run.
             std::string skip =
                 ::access((dir / "locked").c_str(), W_OK) == 0
                     ? "the folder stays writable for this user (root); the folder under a file shows it"
                     : "";
             return Prepared{Play(dir, kLobby, dir / "locked"), {}, skip};
         },
         0,
         {"settings: cannot write {dir}/locked/settings.json", "(kept in memory)"},
         kLobby,
         KeptInMemory},

        // A damaged settings file: kept aside for a person to look at, the game starts from defaults.
        {"settings file of garbage bytes",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data");
             Spit(dir / "data" / "settings.json", kGarbage);
             return Prepared{Play(dir, kLobby, dir / "data"), {}, {}};
         },
         0,
         {"settings: {dir}/data/settings.json is damaged (not valid JSON)",
          "kept as {dir}/data/settings.json.damaged-"},
         kLobby,
         KeptAside(kGarbage)},
        {"settings file with a value of the wrong type",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data");
             // This is valid JSON, so only the type check of the entry finds the string. The whole
             // file is set aside, not just the bad value, and the text given to KeptAside below
             // must stay identical to this one.
             Spit(dir / "data" / "settings.json", R"({"version": 1, "ints": {"ComLevel": "hard"}})");
             return Prepared{Play(dir, kLobby, dir / "data"), {}, {}};
         },
         0,
         {"settings: {dir}/data/settings.json is damaged (a value is not an integer)",
          "kept as {dir}/data/settings.json.damaged-"},
         kLobby,
         KeptAside(R"({"version": 1, "ints": {"ComLevel": "hard"}})")},

        // A stored Line player count no match can play: pulled into 2..6 with a warning, the store kept.
        {"stored Line player count out of range",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data");
             // 42 is an integer like any other to the store, so the file counts as undamaged; the
             // limit belongs to the menu that reads the value, and the warning comes from there.
             Spit(dir / "data" / "settings.json", R"({"version": 1, "ints": {"LinePlayerNumber": 42}})");
             return Prepared{Play(dir, "AlLine", dir / "data"), {}, {}};
         },
         0,
         {"UILineSelectMenu: stored LinePlayerNumber 42 is outside 2..6; using 6"},
         "AlLine",
         [](const fs::path&, const Json& dump) {
             // The correction applies to what is shown, not to the store: writing 6 back would
             // overwrite the player's value.
             EXPECT_EQ(dump["settings"]["LinePlayerNumber"], 42);
             bool shown = false;
             for (const auto& label : dump["ui"])
                 shown |= label["object"] == "txt_number" && label["text"] == "6";
             EXPECT_TRUE(shown) << "the chooser offers 6";
         }},

        // A torn localization table: the torn line is named and skipped, every other text still shows.
        {"localization table cut mid-line",
         [](const fs::path& dir) {
             fs::path tsv = CopyResources(dir) / "localization.tsv";
             std::string text = Slurp(tsv);
             while (!text.empty() && text.back() == '\n') text.pop_back();
             // Cut inside the last line's second cell, as a download that broke off would.
             size_t lastLine = text.rfind('\n') + 1;
             // With the trailing newlines gone, the last newline is the one before the last row,
             // so lastLine is where that row begins. Left in place, they would make the last row
             // an empty one without a tab.
             size_t firstTab = text.find('\t', lastLine);
             // This keeps the tab and one byte after it: a row of "k", tab, "bcd" ends as "k",
             // tab, "b". That is two cells, one fewer than the header's three.
             text.resize(firstTab + 2);
             Spit(tsv, text);
             // Since the text no longer ends in a newline, the number of pieces is also the number
             // of the last line, counted from 1 with the header: three lines give 3.
             const std::string line = std::to_string(Split(text, '\n').size());
             // The line number depends on the length of the shipped table, so this message is
             // built during preparation and handed over in the second field, beside the fixed
             // texts of the row.
             return Prepared{Play(dir, kLobby, dir / "data",
                                  {"--resources", (dir / "res").string(), "--lang", "English"}),
                             {"localization.tsv: line " + line + " has fewer cells than the header"},
                             {}};
         },
         0,
         {"LocalizationManager: {dir}/res/localization.tsv", "the line was skipped"},
         kLobby,
         ShowsTheReadableRowsTranslated},
        {"localization table with a line missing a column",
         [](const fs::path& dir) {
             fs::path tsv = CopyResources(dir) / "localization.tsv";
             std::string text = Slurp(tsv);
             text.insert(text.find('\n') + 1, "깨진 줄\tBroken line\n");
             Spit(tsv, text);
             return Prepared{Play(dir, kLobby, dir / "data",
                                  {"--resources", (dir / "res").string(), "--lang", "English"}),
                             {},
                             {}};
         },
         0,
         {"LocalizationManager: {dir}/res/localization.tsv: line 2 has fewer cells than the header (2 of 3); "
          "the line was skipped"},
         kLobby,
         ShowsTheReadableRowsTranslated},

        // A shipped prefab with a field of the wrong JSON type: named with the key, the rest goes on.
        {"effect prefab with a number for an object",
         [](const fs::path& dir) {
             // The file stays valid JSON and only the settings value turns into 5, so the fault
             // surfaces while the component is read, not in the parser.
             Damage(CopyResources(dir) / "Effects" / "Hitparticle.json", "ParticleSystem", "settings", 5);
             return Prepared{
                 Play(dir, kLobby, dir / "data", {"--resources", (dir / "res").string()}), {}, {}};
         },
         0,
         {"prefab 'Effects/Hitparticle' could not be loaded",
          "ParticleSystem.settings: expected an object, found number"},
         kLobby},
        {"board prefab with a number for a list",
         [](const fs::path& dir) {
             Damage(CopyResources(dir) / "MapParts" / "DuelBadukBoard.json", "BoxCollider", "size", 12);
             return Prepared{
                 Play(dir, "AlPvp_Baduk_Game", dir / "data", {"--resources", (dir / "res").string()}),
                 {},
                 {}};
         },
         0,
         {"prefab 'MapParts/DuelBadukBoard' could not be loaded", "BoxCollider.size: expected"},
         "AlPvp_Baduk_Game"},

        // The settings store: damage of every kind is kept aside whole; what is not a file is left alone.
        {"settings value beyond 32 bits",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data");
             // The value is 2 to the power of 64 minus 1, still a valid JSON integer, so it gets
             // past the type check. Cut to 32 bits it would become -1 without any error, so the
             // range has to be checked before the conversion.
             Spit(dir / "data" / "settings.json",
                  R"({"version": 1, "ints": {"ComLevel": 18446744073709551615}})");
             return Prepared{Play(dir, kLobby, dir / "data"), {}, {}};
         },
         0,
         {"settings: {dir}/data/settings.json is damaged (a value is out of range)"},
         kLobby,
         KeptAside(R"({"version": 1, "ints": {"ComLevel": 18446744073709551615}})")},
        {"settings of a later version",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data");
             Spit(dir / "data" / "settings.json", kLaterSettings);
             return Prepared{Play(dir, kLobby, dir / "data"), {}, {}};
         },
         0,
         {"settings: {dir}/data/settings.json is damaged (written by a later version of the game)"},
         kLobby,
         KeptAside(kLaterSettings)},
        {"settings larger than 1 MiB",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data");
             Spit(dir / "data" / "settings.json", kHugeSettings);
             return Prepared{Play(dir, kLobby, dir / "data"), {}, {}};
         },
         0,
         {"settings: {dir}/data/settings.json is damaged (it is larger than 1048576 bytes)"},
         kLobby,
         KeptAside(kHugeSettings)},
        {"settings a named pipe",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data");
             ::mkfifo((dir / "data" / "settings.json").c_str(), 0644);
             // Opening a pipe for reading normally blocks until something opens it for writing,
             // and nothing here does. The game has to look at the file type first, or the run
             // could hang.
             return Prepared{Play(dir, kLobby, dir / "data"), {}, {}};
         },
         0,
         {"settings: {dir}/data/settings.json is not read (it is a named pipe, not a regular file); using "
          "defaults",
          "settings: cannot write {dir}/data/settings.json: it is a named pipe, not a regular file (kept in "
          "memory)"},
         kLobby,
         [](const fs::path& dir, const Json& dump) {
             // Reading the type does not open the pipe, so this check cannot block. A save that
             // renamed a new file over the path would leave a regular file and fail here.
             EXPECT_EQ(fs::symlink_status(dir / "data" / "settings.json").type(), fs::file_type::fifo);
             KeptInMemory(dir, dump);
         }},
        {"settings temporary files of a running and a dead writer",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data");
             // The child exits at once and waitpid reaps it, so its id belongs to a process that
             // has ended. Without the wait it would linger as a zombie whose id still counts as
             // existing.
             const pid_t gone = ::fork();
             if (gone == 0) ::_exit(0);
             ::waitpid(gone, nullptr, 0);
             // This test's own process runs for the whole case: its file stands for another running copy.
             Spit(dir / "data" / ("settings.json.tmp" + std::to_string(::getpid())), "half");
             // The number at the end of the name is the writer's process id, which is what tells a
             // leftover from a file still in use. This one belongs to the ended child.
             Spit(dir / "data" / ("settings.json.tmp" + std::to_string(gone)), "half");
             // The check is a separate function that captures nothing, so the id reaches it
             // through a file in the case's folder.
             Spit(dir / "gone", std::to_string(gone));
             return Prepared{Play(dir, kLobby, dir / "data"), {}, {}};
         },
         0,
         {},
         kLobby,
         [](const fs::path& dir, const Json&) {
             EXPECT_TRUE(fs::exists(dir / "data" / ("settings.json.tmp" + std::to_string(::getpid()))))
                 << "a running writer's file was removed";
             EXPECT_FALSE(fs::exists(dir / "data" / ("settings.json.tmp" + Slurp(dir / "gone"))));
         }},

    };
    RunCases(cases);
}

}  // namespace
}  // namespace badinput
