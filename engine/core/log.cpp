/*
 * Keeps one process-wide state behind State(), which the static Log functions share. Write is the
 * funnel: it makes the text valid UTF-8, counts it by level, prints it unless muted and appends it
 * to a bounded list. Count and Contains search that list, so they miss trimmed or cleared lines,
 * whereas Written still counts them.
 */
#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/utf8.h"

namespace eng {
namespace {
struct LogState {
    std::vector<LogLine> lines;
    bool muted = false;
    long long written[3] = {0, 0, 0};
};
LogState& State() {
    // Built on the first call, so a line logged during another file's static initialisation finds
    // its state ready.
    static LogState s;
    return s;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Info(std::string_view t) { Write(LogLevel::Info, t); }
void Log::Warning(std::string_view t) { Write(LogLevel::Warning, t); }
void Log::Error(std::string_view t) { Write(LogLevel::Error, t); }

void Log::Write(LogLevel level, std::string_view raw) {
    // Lines carry names from outside (files, scenes, tables): made valid here, every reader of the log
    // (stderr, the dump) gets UTF-8.
    const std::string text = ValidUtf8(raw);
    auto& s = State();
    ++s.written[static_cast<int>(level)];
    if (!s.muted) {
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
    }
    // At 4000 lines the oldest 1000 go in one erase, so shifting the rest is not paid on every
    // write.
    if (s.lines.size() >= kKeep) s.lines.erase(s.lines.begin(), s.lines.begin() + kKeep / 4);
    s.lines.push_back({level, text});
}

long long Log::Written(LogLevel level) { return State().written[static_cast<int>(level)]; }

const std::vector<LogLine>& Log::Lines() { return State().lines; }
void Log::ClearLines() { State().lines.clear(); }

bool Log::Contains(std::string_view needle) { return Count(needle) > 0; }

int Log::Count(std::string_view needle) {
    int n = 0;
    for (auto& l : State().lines)
        if (l.text.find(needle) != std::string::npos) ++n;
    return n;
}

bool Log::SetMuted(bool muted) {
    bool old = State().muted;
    State().muted = muted;
    return old;
}

}  // namespace eng
