#include "engine/core/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

bool WriteFileAtomic(const std::string& path, std::string_view text, std::string* why) {
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    size_t off = 0;
    while (off < text.size()) {
        ssize_t n = ::write(fd, text.data() + off, text.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (why) *why = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        off += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename makes it the file, or a crash could leave it empty.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        if (why) *why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        if (why) *why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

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

std::optional<std::map<std::string, int>> Settings::Parse(std::string_view text, std::string* why) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    auto fail = [&](const char* w) -> std::optional<std::map<std::string, int>> {
        if (why) *why = w;
        return std::nullopt;
    };
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("not a JSON object");
    auto it = j.find("ints");
    if (it == j.end() || !it->is_object()) return fail("no \"ints\" table");
    std::map<std::string, int> out;
    for (auto& [k, v] : it->items()) {
        if (!v.is_number_integer()) return fail("a value is not an integer");
        long long n = v.get<long long>();
        if (n < INT32_MIN || n > INT32_MAX) return fail("a value is out of range");
        out[k] = static_cast<int>(n);
    }
    return out;
}

std::string Settings::Serialize(const std::map<std::string, int>& values) {
    nlohmann::json j;
    j["version"] = 1;
    j["ints"] = nlohmann::json::object();
    for (auto& [k, v] : values) j["ints"][k] = v;
    return j.dump(2) + "\n";
}

void Settings::Load() {
    std::error_code ec;
    // A writer killed mid-write leaves its temporary file; the real file is still whole, so sweep it.
    for (auto& e : fs::directory_iterator(folder_, ec)) {
        std::string n = e.path().filename().string();
        if (n.rfind("settings.json.tmp", 0) == 0) fs::remove(e.path(), ec);
    }
    if (!fs::exists(path(), ec)) return;
    auto text = ReadFile(path());
    std::string why = "unreadable";
    if (text) {
        if (auto parsed = Parse(*text, &why)) {
            values_ = std::move(*parsed);
            return;
        }
    }
    // Keep the damaged file for a person to look at; the next write must not destroy it.
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::string aside = path() + ".damaged-" + stamp;
    for (int i = 1; fs::exists(aside, ec); ++i)
        aside = path() + ".damaged-" + stamp + "-" + std::to_string(i);
    fs::rename(path(), aside, ec);
    quarantined_ = ec ? std::string() : aside;
    Log::Warning("settings: " + path() + " is damaged (" + why + "); using defaults" +
                 (quarantined_.empty() ? std::string(", could not move it aside") : ", kept as " + aside));
}

void Settings::Save() {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string why;
    bool ok = WriteFileAtomic(path(), Serialize(values_), &why);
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
