#pragma once
// Resources under resources/ by path without extension ("Stage/stage1", "MapParts/PlayerAl").
// A missing or unreadable resource is absent plus a log line, never a crash.
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"

namespace eng {

namespace Resources {
/// resources/ beside the binary (or up to three folders above it), else the source tree's.
std::string FindDefaultRoot();
/// Full file path of a resource, trying the usual extensions; empty when absent.
std::string Resolve(const std::string& path);
bool Exists(const std::string& path);
std::optional<std::string> LoadText(const std::string& path);
/// Same as LoadText, but takes a frame (for loading behind a progress display).
Task<std::optional<std::string>> LoadTextAsync(std::string path);

/// A JSON record by field list: absent keys keep defaults, extra keys are ignored, a type error
/// fails the load with the file and key named.
template <class T>
std::optional<T> LoadRecord(const std::string& path) {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    std::string why;
    auto r = RecordFromJson<T>(*text, &why);
    if (!r) Log::Error("resource '" + path + "' could not be read: " + why);
    return r;
}
template <class T>
Task<std::optional<T>> LoadRecordAsync(std::string path) {
    co_await Wait::NextFrame{};
    co_return LoadRecord<T>(path);
}

/// Levels of objects a prefab may nest (the root is level 1); a deeper tree fails to load.
inline constexpr int kMaxPrefabDepth = 64;
/// A prefab (JSON object tree) as a dormant template for Instantiate; cached per path.
GameObject* LoadPrefab(const std::string& path);
/// Builds a prefab tree from JSON text (for tests and tools); `where` names it in messages.
GameObject* PrefabFromJson(const std::string& text, const std::string& where, std::string* error = nullptr);
}  // namespace Resources

}  // namespace eng
