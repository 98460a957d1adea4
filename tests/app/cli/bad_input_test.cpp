// The real binary on bad input: every case ends in a normal exit (0 when the game can go on, 2 for a
// refused flag, 1 when what was asked could not be done) with a message that says what is wrong, the
// game goes on where it can, and nothing a player stored is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

using Tmp = sftest::TempDir;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void Spit(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + 1)
        out.push_back(s.substr(from, at - from));
    out.push_back(s.substr(from));
    return out;
}

struct Outcome {
    int exitCode = -1;   ///< -1: no normal exit
    std::string how;     ///< how the process ended, for messages
    std::string output;  ///< stderr, then stdout
};

/// Runs the binary in `dir` with `args`. The default data folder points into `dir`, so a run that falls
/// back to it cannot touch a real player's settings; a hang ends after a minute instead of never.
Outcome RunBinary(const fs::path& dir, const std::vector<std::string>& args, const std::string& env) {
    std::string cmd = "cd " + ShellQuote(dir.string()) +
                      " && XDG_DATA_HOME=" + ShellQuote((dir / "xdg").string()) + " " + env + " timeout 60 " +
                      STONEFLICK_BINARY;
    for (const auto& a : args) cmd += " " + ShellQuote(a);
    cmd += " >" + ShellQuote((dir / "stdout").string()) + " 2>" + ShellQuote((dir / "stderr").string());
    const int rc = std::system(cmd.c_str());
    Outcome o;
    if (WIFSIGNALED(rc)) {
        o.how = "killed by signal " + std::to_string(WTERMSIG(rc));
    } else if (WIFEXITED(rc) && WEXITSTATUS(rc) == 124) {
        o.how = "still running after 60 s";
    } else if (WIFEXITED(rc) && WEXITSTATUS(rc) > 128) {
        o.how = "killed by signal " + std::to_string(WEXITSTATUS(rc) - 128);
    } else if (WIFEXITED(rc)) {
        o.exitCode = WEXITSTATUS(rc);
        o.how = "exit " + std::to_string(o.exitCode);
    }
    o.output = Slurp(dir / "stderr") + Slurp(dir / "stdout");
    return o;
}

/// What a case set up: the flags to run with, and message parts only known once the files are made.
struct Prepared {
    std::vector<std::string> args;
    std::vector<std::string> says;
    std::string skip;  ///< non-empty: the case cannot show anything here, and why
};

/// A short headless run of `scene` that writes its dump to dir/d.json.
std::vector<std::string> Play(const fs::path& dir, const std::string& scene, const fs::path& dataDir,
                              std::vector<std::string> extra = {}) {
    std::vector<std::string> a = {"--headless",     "--run-seconds", "3",
                                  "--scene",        scene,           "--data-dir",
                                  dataDir.string(), "--dump",        (dir / "d.json").string()};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}
constexpr const char* kLobby = "AlPvP_Robby";

/// Flags that must be refused before anything starts.
std::function<Prepared(const fs::path&)> Refused(std::vector<std::string> flags) {
    return [flags](const fs::path& dir) {
        std::vector<std::string> a = {"--headless", "--run-seconds", "1", "--data-dir",
                                      (dir / "data").string()};
        a.insert(a.end(), flags.begin(), flags.end());
        return Prepared{a, {}, {}};
    };
}

/// A copy of the shipped resources in dir/res, for a case to damage.
fs::path CopyResources(const fs::path& dir) {
    fs::copy(STONEFLICK_SOURCE_DIR "/resources", dir / "res", fs::copy_options::recursive);
    return dir / "res";
}
/// The first component of `type` in a prefab tree, depth first.
Json* FindComponent(Json& node, const std::string& type) {
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (auto& c : *it)
            if (c.is_object() && c.value("type", "") == type) return &c;
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (auto& child : *it)
            if (Json* c = FindComponent(child, type)) return c;
    return nullptr;
}
/// Sets `field` of the first `type` component of a prefab file to `value`.
void Damage(const fs::path& file, const std::string& type, const std::string& field, Json value) {
    Json j = Json::parse(Slurp(file));
    Json* c = FindComponent(j, type);
    ASSERT_NE(c, nullptr) << file << " has no " << type;
    ASSERT_TRUE(c->contains(field)) << file << ": " << type << " has no " << field;
    (*c)[field] = std::move(value);
    Spit(file, j.dump(2));
}

/// Sets `key` of a prefab file's root object to `value`.
void DamageRoot(const fs::path& file, const std::string& key, Json value) {
    Json j = Json::parse(Slurp(file));
    j[key] = std::move(value);
    Spit(file, j.dump(2));
}
/// A short headless run of the Go-board duel on the damaged copy in dir/res.
Prepared GoDuel(const fs::path& dir) {
    return Prepared{
        Play(dir, "AlPvp_Baduk_Game", dir / "data", {"--resources", (dir / "res").string()}), {}, {}};
}

/// Key -> English text of every line of a table that has all its cells (what the game can still read).
std::map<std::string, std::string> WholeRows(const std::string& tsv) {
    std::vector<std::string> lines = Split(tsv, '\n');
    std::vector<std::string> header = Split(lines[0], '\t');
    size_t english = 0;
    while (english < header.size() && header[english] != "English") ++english;
    std::map<std::string, std::string> rows;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells = Split(lines[i], '\t');
        if (cells.size() >= header.size() && english < header.size()) rows[cells[0]] = cells[english];
    }
    return rows;
}

/// The lobby, shown in English, shows no key of a readable row of `table` untranslated, and some
/// translated text.
void ShowsRowsOf(const fs::path& table, const Json& dump) {
    const auto rows = WholeRows(Slurp(table));
    ASSERT_TRUE(dump.contains("ui"));
    int translated = 0;
    for (const auto& node : dump["ui"]) {
        const std::string text = node.value("text", "");
        for (const auto& [key, english] : rows) {
            if (english == key) continue;
            EXPECT_NE(text, key) << node.value("object", "") << " shows its key untranslated";
            translated += text == english;
        }
    }
    EXPECT_GT(translated, 0) << "no text of the table is shown";
}

/// ... of the (damaged) copy in dir/res.
void ShowsTheReadableRowsTranslated(const fs::path& dir, const Json& dump) {
    ShowsRowsOf(dir / "res" / "localization.tsv", dump);
}
/// ... of the game's own table (the copy in the resource folder was unfit).
void ShowsTheShippedRowsTranslated(const fs::path&, const Json& dump) {
    ShowsRowsOf(STONEFLICK_SOURCE_DIR "/resources/localization.tsv", dump);
}

/// Settings the run made are in the dump although none could be stored.
void KeptInMemory(const fs::path&, const Json& dump) { EXPECT_FALSE(dump["settings"].empty()); }

const std::string kLaterSettings = R"({"version": 2, "ints": {"ComLevel": 5}, "texts": {"name": "Kim"}})";
const std::string kHugeSettings = R"({"version": 1, "ints": {"ComLevel": 5}})" + std::string(1 << 21, ' ');

constexpr char kGarbageBytes[] = "\x00\xff\xfe garbage {\"ints\": \x01\x02";
const std::string kGarbage(kGarbageBytes, sizeof kGarbageBytes - 1);

/// The damaged settings file is still there, byte for byte, beside a fresh one.
std::function<void(const fs::path&, const Json&)> KeptAside(std::string bytes) {
    return [bytes](const fs::path& dir, const Json& dump) {
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(dir / "data"))
            if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0)
                aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Slurp(aside[0]), bytes) << aside[0];
        EXPECT_FALSE(Json::parse(Slurp(dir / "data" / "settings.json"), nullptr, false).is_discarded())
            << "the store should go on with a fresh file";
        EXPECT_FALSE(dump["settings"].empty());
    };
}

struct Case {
    const char* name;
    std::function<Prepared(const fs::path& dir)> setUp;
    int exitCode;
    std::vector<std::string> says;  ///< parts of the output; {dir} is the case's folder
    /// The run goes on to its end and its dump (dir/d.json) shows this scene loaded; "" any scenes,
    /// nullptr no dump is expected.
    const char* shows = nullptr;
    std::function<void(const fs::path& dir, const Json& dump)> after = nullptr;
    std::string env = "";
    /// Checked after every run, with or without a dump.
    std::function<void(const fs::path& dir)> finally = nullptr;
};

TEST(BadInput, EachCaseSaysWhatIsWrongAndTheGameGoesOnWhereItCan) {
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
             return Prepared{Play(dir, kLobby, dir / "data", {"--input", dir.string()}), {}, {}};
         },
         2,
         {"it is a folder"}},
        {"screenshot in a headless run",
         [](const fs::path& dir) {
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
             std::string count;
             for (const auto& label : dump["ui"])
                 if (label["object"] == "text_AlNum") count = label["text"];
             EXPECT_EQ(count, "10") << "both taps reached the count's right arrow";
         }},
        {"dump into a missing folder",
         [](const fs::path& dir) {
             return Prepared{
                 Play(dir, kLobby, dir / "data", {"--dump", (dir / "nowhere" / "d.json").string()}), {}, {}};
         },
         1,
         {"cannot write dump {dir}/nowhere/d.json: No such file or directory", "ran 180 frames"}},
        {"screenshot into a missing folder",
         [](const fs::path& dir) {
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
             fs::create_directories(dir / "locked");
             ::chmod((dir / "locked").c_str(), 0500);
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
             Spit(dir / "data" / "settings.json", R"({"version": 1, "ints": {"LinePlayerNumber": 42}})");
             return Prepared{Play(dir, "AlLine", dir / "data"), {}, {}};
         },
         0,
         {"UILineSelectMenu: stored LinePlayerNumber 42 is outside 2..6; using 6"},
         "AlLine",
         [](const fs::path&, const Json& dump) {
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
             size_t firstTab = text.find('\t', lastLine);
             text.resize(firstTab + 2);
             Spit(tsv, text);
             const std::string line = std::to_string(Split(text, '\n').size());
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

        // Text that is not UTF-8 (a scene name, a folder name, a localization text) is written made valid
        // wherever it goes: the log, the dump. Nothing aborts.
        {"scene name not UTF-8",
         [](const fs::path& dir) {
             return Prepared{Play(dir, "Bad\xFF\xFEScene", dir / "data"), {}, {}};
         },
         0,
         {"scene 'Bad\uFFFD\uFFFDScene' could not be loaded: no such scene"},
         "",
         [](const fs::path&, const Json& dump) {
             bool logged = false;
             for (const auto& line : dump["log"])
                 logged |= line["text"].get<std::string>().find("Bad\uFFFD\uFFFDScene") != std::string::npos;
             EXPECT_TRUE(logged);
         }},
        {"data folder name not UTF-8",
         [](const fs::path& dir) {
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
             int shown = 0;
             for (const auto& node : dump["ui"])
                 shown += node.value("text", "").find("\uFFFD") != std::string::npos;
             EXPECT_GT(shown, 0) << "the texts are shown, each bad byte as U+FFFD";
         }},

        // Files the run writes replace only regular files: a link or a pipe in their place is left alone.
        {"dump target a symbolic link",
         [](const fs::path& dir) {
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
             return Prepared{Play(dir, kLobby, dir / "data"), {}, {}};
         },
         1,
         {"cannot write dump {dir}/d.json: it is a named pipe, not a regular file"},
         nullptr,
         nullptr,
         "",
         [](const fs::path& dir) {
             EXPECT_EQ(fs::symlink_status(dir / "d.json").type(), fs::file_type::fifo);
         }},
        {"screenshot target a symbolic link",
         [](const fs::path& dir) {
             Spit(dir / "victim", "precious");
             fs::create_symlink(dir / "victim", dir / "shot.png");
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

        // The settings store: damage of every kind is kept aside whole; what is not a file is left alone.
        {"settings value beyond 32 bits",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data");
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
             return Prepared{Play(dir, kLobby, dir / "data"), {}, {}};
         },
         0,
         {"settings: {dir}/data/settings.json is not read (it is a named pipe, not a regular file); using "
          "defaults",
          "settings: cannot write {dir}/data/settings.json: it is a named pipe, not a regular file (kept in "
          "memory)"},
         kLobby,
         [](const fs::path& dir, const Json& dump) {
             EXPECT_EQ(fs::symlink_status(dir / "data" / "settings.json").type(), fs::file_type::fifo);
             KeptInMemory(dir, dump);
         }},
        {"settings temporary files of a running and a dead writer",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data");
             const pid_t gone = ::fork();
             if (gone == 0) ::_exit(0);
             ::waitpid(gone, nullptr, 0);
             // This test's own process runs for the whole case: its file stands for another running copy.
             Spit(dir / "data" / ("settings.json.tmp" + std::to_string(::getpid())), "half");
             Spit(dir / "data" / ("settings.json.tmp" + std::to_string(gone)), "half");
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

        // Damaged resources: a limit or the key named; the rest of the game goes on.
        {"prefab nested 20,000 deep",
         [](const fs::path& dir) {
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
             Damage(CopyResources(dir) / "MapParts" / "DuelGoStone.json", "CylinderCollider", "radius", 0);
             return GoDuel(dir);
         },
         0,
         {"prefab 'MapParts/DuelGoStone' could not be loaded: "
          "MapParts/DuelGoStone/DuelGoStone.CylinderCollider.radius: 0 is outside 0.01 to 100"},
         "AlPvp_Baduk_Game"},
        {"stone prefab with a scale of 0",
         [](const fs::path& dir) {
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
             Damage(CopyResources(dir) / "MapParts" / "DuelGoStone.json", "CylinderCollider", "radius", 1e39);
             return GoDuel(dir);
         },
         0,
         {"prefab 'MapParts/DuelGoStone' could not be loaded",
          "CylinderCollider.radius: the number is too large"},
         "AlPvp_Baduk_Game"},
        {"stone stats outside their ranges stay clamped",
         [](const fs::path& dir) {
             Damage(
                 CopyResources(dir) / "MapParts" / "DuelGoStone.json", "Al", "obj_stat",
                 Json{{"mass", 10}, {"drag", 1.5}, {"stopPower", 6}, {"shotPower", 1e6}, {"accuracy", 80}});
             return GoDuel(dir);
         },
         0,
         {"shotPower 1000000.000000 is outside [100.000000, 10000.000000]; using 10000.000000"},
         "AlPvp_Baduk_Game",
         [](const fs::path&, const Json& dump) {
             for (const auto& line : dump["log"])
                 EXPECT_EQ(line["text"].get<std::string>().find("could not be loaded"), std::string::npos);
         }},
        {"stone data at the edge of its ranges: mass 1, shotPower 10000",
         [](const fs::path& dir) {
             Damage(
                 CopyResources(dir) / "MapParts" / "DuelGoStone.json", "Al", "obj_stat",
                 Json{{"mass", 1}, {"drag", 1.5}, {"stopPower", 6}, {"shotPower", 10000}, {"accuracy", 80}});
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
    };

    Tmp tmp;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = tmp.path / std::to_string(n++);
        fs::create_directories(dir);
        Prepared s = c.setUp(dir);
        if (!s.skip.empty()) {
            std::cout << "not run here: " << c.name << ": " << s.skip << "\n";
            continue;
        }
        const Outcome o = RunBinary(dir, s.args, c.env);
        EXPECT_EQ(o.exitCode, c.exitCode) << o.how << "\n" << o.output;
        std::vector<std::string> says = c.says;
        says.insert(says.end(), s.says.begin(), s.says.end());
        for (const auto& part : says) {
            const std::string want = Replace(part, "{dir}", dir.string());
            EXPECT_NE(o.output.find(want), std::string::npos) << "missing: " << want << "\n" << o.output;
        }
        // A refused start leaves the data folder alone; no run falls back to the player's own folder.
        if (c.exitCode == 2) {
            EXPECT_FALSE(fs::exists(dir / "data"));
        }
        EXPECT_FALSE(fs::exists(dir / "xdg"));
        if (c.shows) {
            const Json dump = Json::parse(Slurp(dir / "d.json"), nullptr, false);
            if (dump.is_discarded()) {
                ADD_FAILURE() << "no dump\n" << o.output;
                continue;
            }
            EXPECT_NEAR(dump["time"].get<double>(), 3.0, 0.02) << "the run should go on to its end";
            if (*c.shows) {
                const Json& loaded = dump["loadedScenes"];
                EXPECT_NE(std::find(loaded.begin(), loaded.end(), Json(c.shows)), loaded.end())
                    << loaded.dump();
            }
            if (c.after) c.after(dir, dump);
        }
        if (c.finally) c.finally(dir);
    }
}

}  // namespace
