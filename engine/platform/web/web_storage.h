#pragma once
// The data folder in the browser: emscripten's IDBFS keeps it in the page's IndexedDB. Mount loads what
// an earlier visit stored before the game starts; FlushChanges, called once a frame, writes the folder
// back whenever a file in it changed (the settings store, the analytics sink), one flush at a time. A
// failed flush is a log line and is tried again with the next change or a few seconds later: never
// fatal.
#include <functional>
#include <string>

namespace eng::WebStorage {

/// Mounts `folder` on IndexedDB and loads it; `ready(ok)` runs once that finished (ok false: nothing
/// could be loaded, e.g. a private window without IndexedDB; the game starts with its defaults).
void Mount(const std::string& folder, std::function<void(bool ok)> ready);

/// Writes the folder back when a file in it changed since the last flush began.
void FlushChanges();

struct Stats {
    int flushes = 0;   ///< flushes that completed
    int failures = 0;  ///< flushes that failed
    bool busy = false;
    bool pending = false;  ///< a change waits for the flush in flight
};
[[nodiscard]] Stats GetStats();

}  // namespace eng::WebStorage
