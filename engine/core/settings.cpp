/*
 * Keeps integer settings in memory and mirrors them to a JSON file in a per-user data folder.
 * Construction settles the folder, removes abandoned temporary files and loads the file; one that
 * cannot be used is moved aside and the table stays empty, so reads fall back to the caller's
 * default. Changes go to the map first and then rewrite the whole file, so a failed write loses
 * nothing for the running process. The Prefs functions forward to the current engine's Settings
 * and need an engine to exist.
 */
#include "engine/core/settings.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
/// A process with this id runs (signal 0 only asks; EPERM means it runs under another user).
bool ProcessRuns(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }
}  // namespace

// A variable that is set but empty counts as unset. With no usable HOME the folder is relative to
// the working directory.
std::string Settings::DefaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/stoneflick";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/stoneflick";
}

Settings::Settings(std::string folder) : folder_(folder.empty() ? DefaultFolder() : std::move(folder)) {
    Load();
}

std::string Settings::path() const { return folder_ + "/settings.json"; }

// All or nothing: one bad entry rejects the whole table, so no partly read settings get through.
// `why` may be null.
std::optional<std::map<std::string, int>> Settings::Parse(std::string_view text, std::string* why) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    auto fail = [&](const char* w) -> std::optional<std::map<std::string, int>> {
        if (why) *why = w;
        return std::nullopt;
    };
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("not a JSON object");
    auto it = j.find("ints");
    // A missing version is accepted. The check comes before the table's, so a newer file with
    // another layout is reported as newer and not as lacking "ints".
    if (auto version = j.find("version"); version != j.end()) {
        if (!version->is_number_integer()) return fail("the version is not a whole number");
        // Unsigned first: a huge version must not read as a small signed one.
        if (version->is_number_unsigned() ? version->get<uint64_t>() > static_cast<uint64_t>(kVersion)
                                          : version->get<int64_t>() > kVersion)
            return fail("written by a later version of the game");
    }
    if (it == j.end() || !it->is_object()) return fail("no \"ints\" table");
    std::map<std::string, int> out;
    for (auto& [k, v] : it->items()) {
        if (!v.is_number_integer()) return fail("a value is not an integer");
        // 18446744073709551615 is an unsigned number: read as signed it would pass for -1.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))
            return fail("a value is out of range");
        // Read as 64 bits so the range is tested before narrowing: -2147483649 is refused here and
        // not wrapped into a valid int.
        const int64_t n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return fail("a value is out of range");
        out[k] = static_cast<int>(n);
    }
    return out;
}

std::string Settings::Serialize(const std::map<std::string, int>& values) {
    nlohmann::json j;
    j["version"] = 1;
    // Created even when there are no values, because Parse refuses a file without this table.
    j["ints"] = nlohmann::json::object();
    for (auto& [k, v] : values) j["ints"][k] = v;
    return JsonText(j, 2) + "\n";
}

void Settings::SweepStaleTemps() {
    std::error_code ec;
    const std::string target = fs::path(path()).filename().string();
    // With the error code, a folder that does not exist yet gives an empty walk and no exception.
    // Temporary files of another running process are kept, as it may be in the middle of a write.
    for (auto& e : fs::directory_iterator(folder_, ec)) {
        const std::string n = e.path().filename().string();
        const std::optional<long> writer = AtomicTempWriter(target, n);
        // This process has written nothing yet, so a file under its own id is a leftover too.
        if (writer && (*writer == static_cast<long>(::getpid()) || !ProcessRuns(*writer)))
            fs::remove(e.path(), ec);
    }
}

// On every path but a successful parse values_ is left untouched. A missing file is the normal
// first start and logs nothing.
void Settings::Load() {
    SweepStaleTemps();
    const RegularFileRead read = ReadRegularFile(path(), kMaxFileBytes);
    switch (read.status) {
        case RegularFileRead::Status::Missing:
            return;
        case RegularFileRead::Status::NotRegular:
            // Reading a pipe would wait for ever and moving a link or a device aside is not the store's
            // business: it is left where it is, and every write is refused the same way.
            Log::Warning("settings: " + path() + " is not read (" + read.why + "); using defaults");
            return;
        case RegularFileRead::Status::Ok:
            break;
        case RegularFileRead::Status::TooLarge:
        case RegularFileRead::Status::Unreadable:
            Quarantine(read.why);
            return;
    }
    std::string why;
    if (auto parsed = Parse(read.text, &why)) {
        values_ = std::move(*parsed);
        return;
    }
    Quarantine(why);
}

void Settings::Quarantine(const std::string& why) {
    // Keep the damaged file for a person to look at; the next write must not destroy it.
    std::error_code ec;
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::string aside = path() + ".damaged-" + stamp;
    // symlink_status does not follow links, so even a dangling link counts as a taken name. A
    // second damaged file within the same second gets "-1", the next "-2".
    for (int i = 1; fs::exists(fs::symlink_status(aside, ec)); ++i)
        aside = path() + ".damaged-" + stamp + "-" + std::to_string(i);
    fs::rename(path(), aside, ec);
    // Empty when the move failed; the warning below relies on that to choose its wording.
    quarantined_ = ec ? std::string() : aside;
    Log::Warning("settings: " + path() + " is damaged (" + why + "); using defaults" +
                 (quarantined_.empty() ? std::string(", could not move it aside") : ", kept as " + aside));
}

void Settings::Save() {
    std::error_code ec;
    // The error is not checked here: if the folder cannot be made, the write fails too and reports
    // why.
    fs::create_directories(folder_, ec);
    std::string why;
    bool ok = WriteFileAtomic(path(), Serialize(values_), &why);
    // Logs only the first of a run of failures; a successful write arms the message again.
    if (!ok && lastWriteOk_)
        Log::Error("settings: cannot write " + path() + ": " + why + " (kept in memory)");
    lastWriteOk_ = ok;
}

int Settings::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}
void Settings::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Save();
}
bool Settings::HasKey(const std::string& key) const { return values_.count(key) > 0; }
void Settings::DeleteKey(const std::string& key) {
    // Writes only if the key existed.
    if (values_.erase(key)) Save();
}
void Settings::DeleteAll() {
    values_.clear();
    Save();
}

namespace Prefs {
int GetInt(const std::string& key, int def) { return Engine::Current().settings().GetInt(key, def); }
void SetInt(const std::string& key, int value) { Engine::Current().settings().SetInt(key, value); }
bool HasKey(const std::string& key) { return Engine::Current().settings().HasKey(key); }
void DeleteKey(const std::string& key) { Engine::Current().settings().DeleteKey(key); }
void DeleteAll() { Engine::Current().settings().DeleteAll(); }
}  // namespace Prefs

}  // namespace eng
