#include "game/services/firebase_analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace Container::Firebase::Analytics {
namespace {
struct Counters {
    long long seq = 0;
    int written = 0;
    int failed = 0;
};
Counters& C() {
    static Counters c;
    return c;
}

bool Fail(const std::string& what, const std::string& path, int err) {
    ++C().failed;
    eng::Log::Warning("Analytics: " + what + " not recorded (" + path + ": " + std::strerror(err) + ")");
    return false;
}

bool Append(eng::Json event) {
    const std::string path = FilePath();
    const std::string what = "event '" + event.value("event", std::string()) + "'";
    if (path.empty()) return Fail(what, "no data folder", ENOENT);
    event["seq"] = ++C().seq;
    if (auto* e = eng::Engine::CurrentOrNull()) event["time"] = e->clock().time;
    std::string line = eng::JsonText(event) + "\n";
    // A fresh install has no data folder until the first setting is stored.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);

    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(what, path, errno);
    // A line cut short by an earlier crash would swallow this one: start on a fresh line. When the last
    // byte cannot be read, start on a fresh line too (an empty line is ignored on reading).
    const off_t size = ::lseek(fd, 0, SEEK_END);
    char last = 0;
    if (size > 0 && (::pread(fd, &last, 1, size - 1) != 1 || last != '\n')) line.insert(line.begin(), '\n');
    // One write per event, so a line is never interleaved with another.
    const ssize_t n = ::write(fd, line.data(), line.size());
    const int err = errno;
    ::close(fd);
    if (n != static_cast<ssize_t>(line.size())) return Fail(what, path, n < 0 ? err : EIO);
    ++C().written;
    return true;
}
}  // namespace

std::string FilePath() {
    auto* e = eng::Engine::CurrentOrNull();
    if (!e) return {};
    return (std::filesystem::path(e->settings().folder()) / kFileName).string();
}

bool LogEvent(std::string_view name) { return Append({{"event", std::string(name)}}); }

bool LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    return Append({{"event", std::string(name)}, {"params", {{std::string(parameter), std::string(value)}}}});
}

bool LogLevelUp(std::string_view level) { return LogEvent(kEventLevelUp, kParameterLevel, level); }

int EventsWritten() { return C().written; }
int WritesFailed() { return C().failed; }

ReadResult ReadEvents(const std::string& path) {
    ReadResult r;
    auto text = eng::ReadFile(path);
    if (!text) return r;
    r.fileFound = true;
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) {
            // The file ends inside a line. The next write starts on a fresh line, which then closes this
            // one as it is now, so it is read now the way it will be read from then on: a whole event that
            // lost only its newline is kept, anything shorter is skipped (and later counted as a damaged
            // line), never joined with what comes next.
            r.tornLastLine = true;
            end = text->size();
        }
        const std::string_view line(text->data() + start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        eng::Json j = eng::Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("event") || !j["event"].is_string()) {
            if (!r.tornLastLine) ++r.skippedLines;
            continue;
        }
        r.events.push_back(std::move(j));
    }
    return r;
}

void ResetProcessState() { C() = Counters{}; }

}  // namespace Container::Firebase::Analytics
