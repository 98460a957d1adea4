#pragma once
// The end-to-end bad-input table's machinery: the real binary run on a case's set-up in a folder of its
// own, what the case expects of the run, and the helpers that damage copies of the shipped files.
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

namespace badinput {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using Tmp = sftest::TempDir;

inline std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void Spit(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
inline std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
inline std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}
inline std::vector<std::string> Split(const std::string& s, char sep) {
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
inline Outcome RunBinary(const fs::path& dir, const std::vector<std::string>& args, const std::string& env) {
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
inline std::vector<std::string> Play(const fs::path& dir, const std::string& scene, const fs::path& dataDir,
                                     std::vector<std::string> extra = {}) {
    std::vector<std::string> a = {"--headless",     "--run-seconds", "3",
                                  "--scene",        scene,           "--data-dir",
                                  dataDir.string(), "--dump",        (dir / "d.json").string()};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}
inline constexpr const char* kLobby = "AlPvP_Robby";

/// Flags that must be refused before anything starts.
inline std::function<Prepared(const fs::path&)> Refused(std::vector<std::string> flags) {
    return [flags](const fs::path& dir) {
        std::vector<std::string> a = {"--headless", "--run-seconds", "1", "--data-dir",
                                      (dir / "data").string()};
        a.insert(a.end(), flags.begin(), flags.end());
        return Prepared{a, {}, {}};
    };
}

/// A copy of the shipped resources in dir/res, for a case to damage.
inline fs::path CopyResources(const fs::path& dir) {
    fs::copy(STONEFLICK_SOURCE_DIR "/resources", dir / "res", fs::copy_options::recursive);
    return dir / "res";
}
/// The first component of `type` in a prefab tree, depth first.
inline Json* FindComponent(Json& node, const std::string& type) {
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (auto& c : *it)
            if (c.is_object() && c.value("type", "") == type) return &c;
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (auto& child : *it)
            if (Json* c = FindComponent(child, type)) return c;
    return nullptr;
}
/// Sets `field` of the first `type` component of a prefab file to `value`.
inline void Damage(const fs::path& file, const std::string& type, const std::string& field, Json value) {
    Json j = Json::parse(Slurp(file));
    Json* c = FindComponent(j, type);
    ASSERT_NE(c, nullptr) << file << " has no " << type;
    ASSERT_TRUE(c->contains(field)) << file << ": " << type << " has no " << field;
    (*c)[field] = std::move(value);
    Spit(file, j.dump(2));
}

/// Sets `key` of a prefab file's root object to `value`.
inline void DamageRoot(const fs::path& file, const std::string& key, Json value) {
    Json j = Json::parse(Slurp(file));
    j[key] = std::move(value);
    Spit(file, j.dump(2));
}
/// A short headless run of the Go-board duel on the damaged copy in dir/res.
inline Prepared GoDuel(const fs::path& dir) {
    return Prepared{
        Play(dir, "AlPvp_Baduk_Game", dir / "data", {"--resources", (dir / "res").string()}), {}, {}};
}

/// Key -> English text of every line of a table that has all its cells (what the game can still read).
inline std::map<std::string, std::string> WholeRows(const std::string& tsv) {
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
inline void ShowsRowsOf(const fs::path& table, const Json& dump) {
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
inline void ShowsTheReadableRowsTranslated(const fs::path& dir, const Json& dump) {
    ShowsRowsOf(dir / "res" / "localization.tsv", dump);
}
/// ... of the game's own table (the copy in the resource folder was unfit).
inline void ShowsTheShippedRowsTranslated(const fs::path&, const Json& dump) {
    ShowsRowsOf(STONEFLICK_SOURCE_DIR "/resources/localization.tsv", dump);
}

/// Settings the run made are in the dump although none could be stored.
inline void KeptInMemory(const fs::path&, const Json& dump) { EXPECT_FALSE(dump["settings"].empty()); }

inline const std::string kLaterSettings =
    R"({"version": 2, "ints": {"ComLevel": 5}, "texts": {"name": "Kim"}})";
inline const std::string kHugeSettings =
    R"({"version": 1, "ints": {"ComLevel": 5}})" + std::string(1 << 21, ' ');

inline constexpr char kGarbageBytes[] = "\x00\xff\xfe garbage {\"ints\": \x01\x02";
inline const std::string kGarbage(kGarbageBytes, sizeof kGarbageBytes - 1);

/// The damaged settings file is still there, byte for byte, beside a fresh one.
inline std::function<void(const fs::path&, const Json&)> KeptAside(std::string bytes) {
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

/// Runs every case in a folder of its own and checks what it expects.
inline void RunCases(const std::vector<Case>& cases) {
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

}  // namespace badinput
