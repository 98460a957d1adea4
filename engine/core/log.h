#pragma once
// Engine log: info, warning and error lines (UTF-8) to stderr, capturable by tests and the state dump.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

/// The process log. Lines go to stderr (unless muted) and to the capture list and sinks.
class Log {
  public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// The last lines written (at most kKeep), oldest first.
    static const std::vector<LogLine>& Lines();
    static void ClearLines();
    /// True when some kept line contains `needle` (tests assert on what was reported).
    static bool Contains(std::string_view needle);
    /// How many kept lines contain `needle`.
    static int Count(std::string_view needle);

    /// Lines of this level written since the process started (none are dropped from this count);
    /// long runs check their error count with it.
    static long long Written(LogLevel level);

    /// Stops copying lines to stderr (tests that provoke errors on purpose), returns the old setting.
    static bool SetMuted(bool muted);

    static constexpr size_t kKeep = 4000;
};

const char* ToString(LogLevel level);

}  // namespace eng
