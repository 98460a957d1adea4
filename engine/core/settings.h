#pragma once
// Integer key-value settings store. Every change is written at once and atomically (temporary file,
// flush, rename) into the data folder; a damaged file gives a warning and the defaults, and is kept
// aside under a new name instead of being overwritten.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/files.h"

namespace eng {

class Settings {
  public:
    /// `folder`: where settings.json lives (created when missing).
    explicit Settings(std::string folder);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    const std::map<std::string, int>& values() const { return values_; }

    const std::string& folder() const { return folder_; }
    std::string path() const;
    /// False after the last write failed (read-only folder, full disk); values stay in memory.
    bool lastWriteOk() const { return lastWriteOk_; }
    /// Where a damaged file was moved on load (empty when none).
    const std::string& quarantinedPath() const { return quarantined_; }

    /// The file format this build writes; a file of a later one is kept aside, never read in part.
    static constexpr int kVersion = 1;
    /// A store is a few hundred bytes: a file larger than this is damaged, and is not read.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    /// Parses the file format; absent (with a reason) when the text is damaged, holds a value outside
    /// 32 bits or comes from a later version.
    static std::optional<std::map<std::string, int>> Parse(std::string_view text, std::string* why = nullptr);
    static std::string Serialize(const std::map<std::string, int>& values);
    /// XDG data home + "/stoneflick" (or ~/.local/share/stoneflick).
    static std::string DefaultFolder();

  private:
    void Load();
    /// Removes the temporary files of writers that are gone (killed mid-write); another running copy's
    /// file is left alone.
    void SweepStaleTemps();
    void Quarantine(const std::string& why);
    void Save();
    std::string folder_;
    std::map<std::string, int> values_;
    bool lastWriteOk_ = true;
    std::string quarantined_;
};

/// Accessors for game code, on the current engine's store.
namespace Prefs {
int GetInt(const std::string& key, int defaultValue = 0);
void SetInt(const std::string& key, int value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
}  // namespace Prefs

}  // namespace eng
