#pragma once
// A clip as game code and scene data hold it: a small value naming a clip of the current engine's audio.
#include <string>

#include "engine/audio/audio_device.h"

namespace eng {

/// A reference to a loaded clip, by resource path ("Sounds/eff_hit"). Copyable and comparable; two clips
/// are the same when their paths are. In prefab JSON it is written {"path": "Sounds/eff_hit"}. Absent
/// (false) when default-made, or when its resource is missing or malformed.
class AudioClip {
  public:
    AudioClip() = default;

    /// Loads (once per engine, then cached) the WAV or OGG at a resource path without extension.
    /// Missing or malformed: a log line and an absent clip.
    static AudioClip Load(const std::string& path);

    /// The resource path, or the name given to AudioSystem::AddClip.
    [[nodiscard]] const std::string& path() const { return path_; }
    /// The asset name: the last part of the path ("eff_hit").
    [[nodiscard]] std::string name() const;
    /// Seconds at pitch 1; 0 when absent.
    [[nodiscard]] float length() const;
    [[nodiscard]] int channels() const;
    [[nodiscard]] int frequency() const;  ///< sample rate, Hz
    [[nodiscard]] int samples() const;    ///< sample frames
    /// The clip exists in the current engine's AudioDevice.
    [[nodiscard]] bool IsValid() const;
    explicit operator bool() const { return IsValid(); }
    friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.path_ == b.path_; }

    /// The clip in the current engine's AudioDevice (looked up again if it was unloaded); null when absent.
    [[nodiscard]] ClipHandle handle() const;

    template <class V>
    void Fields(V& v) {
        v("path", path_);
    }

  private:
    friend class AudioSystem;
    AudioClip(std::string path, ClipHandle handle) : path_(std::move(path)), handle_(handle) {}
    [[nodiscard]] ClipInfo Info() const;

    std::string path_;
    mutable ClipHandle handle_{};  // a cache; the path is what the clip is
};

}  // namespace eng
