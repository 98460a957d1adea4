#pragma once
// The analytics service: named events, and the standard level-up event with its level parameter.
// Each event becomes one JSON line appended to analytics.jsonl in the data folder, written at once so
// that a crash loses at most the line being written. A write that fails is logged and dropped; play
// never waits for it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_fields.h"

namespace Container::Firebase::Analytics {

inline constexpr const char* kFileName = "analytics.jsonl";
/// The standard level-up event and its level parameter.
inline constexpr const char* kEventLevelUp = "level_up";
inline constexpr const char* kParameterLevel = "level";

/// Records an event by name. False (and a log line) when it could not be written.
bool LogEvent(std::string_view name);
/// An event with one text parameter.
bool LogEvent(std::string_view name, std::string_view parameter, std::string_view value);
/// The level-up event with the level parameter (e.g. "Stage3").
bool LogLevelUp(std::string_view level);

/// The file in the current engine's data folder.
std::string FilePath();
/// Events written by this process so far, and how many writes failed.
int EventsWritten();
int WritesFailed();

struct ReadResult {
    std::vector<eng::Json> events;  ///< the readable lines, in file order
    int skippedLines = 0;           ///< complete lines that were not an event (damaged)
    bool tornLastLine = false;      ///< the file ended inside a line (a write cut short)
    bool fileFound = false;
};
/// Reads an events file. Every complete line that is an event is kept and every other one counted as
/// skipped. A torn last line is skipped (not counted) unless it is a whole event that lost only its
/// newline; either way it is read as it will be once the next write has put itself on a fresh line.
ReadResult ReadEvents(const std::string& path);

/// Back to the values at process start (test fixtures).
void ResetProcessState();

}  // namespace Container::Firebase::Analytics
