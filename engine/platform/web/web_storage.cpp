#include "engine/platform/web/web_storage.h"

#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "engine/platform/platform_log.h"

namespace eng::WebStorage {
namespace {

using platform_detail::Level;
using platform_detail::Log;

struct State {
    std::string folder;
    std::function<void(bool)> ready;
    uint64_t flushedSignature = 0;  // of the folder as the last flush began
    double retryAt = 0;             // after a failed flush: when to try again without a new change
    bool mounted = false;
    Stats stats;
};
State& S() {
    static State s;
    return s;
}

// What the folder holds, as one number: a file written in place changes its size or time, one replaced
// by a rename (the settings store's atomic write) gets a new inode.
uint64_t Signature(const std::string& folder) {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) return 0;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (stat((folder + "/" + name).c_str(), &st) != 0) continue;
        for (char c : name) mix(static_cast<unsigned char>(c));
        mix(static_cast<uint64_t>(st.st_ino));
        mix(static_cast<uint64_t>(st.st_size));
        mix(static_cast<uint64_t>(st.st_mtime));
    }
    closedir(d);
    return h;
}

// clang-format off
EM_JS(void, sf_storage_mount, (const char* folder), {
    const path = UTF8ToString(folder);
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        Module['_sf_storage_loaded'](0);
        return;
    }
    FS.syncfs(true, function(err) { Module['_sf_storage_loaded'](err ? 0 : 1); });
});
// clang-format on

// clang-format off
EM_JS(void, sf_storage_sync, (), {
    // A test can make the next flush fail, to check that the game carries on.
    if (Module['sfFailNextFlush']) {
        Module['sfFailNextFlush'] = false;
        setTimeout(function() { Module['_sf_storage_flushed'](0); }, 0);
        return;
    }
    FS.syncfs(false, function(err) { Module['_sf_storage_flushed'](err ? 0 : 1); });
});
// clang-format on

void StartFlush() {
    State& s = S();
    s.flushedSignature = Signature(s.folder);
    s.retryAt = 0;
    s.stats.busy = true;
    s.stats.pending = false;
    sf_storage_sync();
}

}  // namespace

void Mount(const std::string& folder, std::function<void(bool ok)> ready) {
    State& s = S();
    s.folder = folder;
    s.ready = std::move(ready);
    sf_storage_mount(folder.c_str());
}

void FlushChanges() {
    State& s = S();
    if (!s.mounted) return;
    const bool retry = s.retryAt > 0 && emscripten_get_now() >= s.retryAt;
    if (Signature(s.folder) == s.flushedSignature && !retry) return;
    if (s.stats.busy) {
        s.stats.pending = true;  // flushed again as soon as this one ends
        return;
    }
    StartFlush();
}

Stats GetStats() { return S().stats; }

}  // namespace eng::WebStorage

extern "C" {

EMSCRIPTEN_KEEPALIVE void sf_storage_loaded(int ok) {
    using namespace eng::WebStorage;
    auto& s = S();
    s.mounted = true;
    s.flushedSignature = Signature(s.folder);
    if (!ok)
        Log(Level::Warning, "storage.load_failed",
            "IndexedDB could not be read; settings last only while this page is open");
    if (auto ready = std::move(s.ready)) ready(ok != 0);
}

EMSCRIPTEN_KEEPALIVE void sf_storage_flushed(int ok) {
    using namespace eng::WebStorage;
    auto& s = S();
    s.stats.busy = false;
    if (ok) {
        ++s.stats.flushes;
    } else {
        ++s.stats.failures;
        // The changes stay in memory; the next change, or a few seconds, bring another try.
        s.retryAt = emscripten_get_now() + 5000;
        Log(Level::Warning, "storage.flush_failed",
            "could not write the settings to IndexedDB; will try again");
    }
    if (s.stats.pending) StartFlush();
}
}
