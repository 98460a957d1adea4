#pragma once
// The audio subsystem of an engine context: one AudioDevice, the clip cache by resource path, and the clock
// that AudioSource components play on.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/handle.h"
#include "engine/core/subsystem.h"

namespace eng {

class Engine;
class AudioSource;

/// Advances its AudioDevice at the end of every frame by the frame's unscaled time (sound plays in real time,
/// whatever the game's time scale), after pushing each AudioSource's fields to its source.
class AudioSystem : public Subsystem {
  public:
    explicit AudioSystem(const AudioDesc& desc = {});
    ~AudioSystem() override;

    /// The current context's audio, or nullptr when InstallAudio was not called.
    static AudioSystem* Find();

    AudioDevice& audio() { return audio_; }

    /// The clip at a resource path without extension ("Sounds/eff_hit": .wav or .ogg), loaded once.
    /// Missing or malformed: logged once, an absent clip.
    AudioClip LoadClip(const std::string& path);
    /// Registers decoded PCM under `name` (tests, generated sounds); replaces a clip of that name.
    AudioClip AddClip(const std::string& name, ClipData data);
    /// The cached clip for a path, loading it if needed; null when absent. Used by AudioClip.
    ClipHandle Resolve(const std::string& path);

    /// Pauses (focus lost) or resumes every sound where it was.
    void SetPaused(bool paused) { audio_.SetPaused(paused); }
    [[nodiscard]] bool IsPaused() const { return audio_.IsPaused(); }

    /// Mix groups: each AudioSource plays at its volume x its group's volume.
    static constexpr int kGroups = 4;
    /// Sets a group's volume (clamped to 0..1; a group out of range is ignored with a warning). Playing
    /// sounds follow at the end of the frame.
    void SetGroupVolume(int group, float volume);
    /// A group's volume; 1 for a group out of range.
    [[nodiscard]] float GroupVolume(int group) const;

    /// How often each clip (by name) was started with AudioSource::Play, for the state dump and tests.
    [[nodiscard]] const std::map<std::string, int>& playCounts() const { return playCounts_; }

    void OnEndFrame() override;

    // Used by AudioSource.
    void Register(AudioSource& source);
    void CountPlay(const std::string& clipName) { ++playCounts_[clipName]; }

  private:
    AudioDevice audio_;
    std::map<std::string, ClipHandle> cache_;  // path -> clip; null: known to be missing or bad
    std::map<std::string, int> playCounts_;
    std::vector<Handle<AudioSource>> sources_;
    float groupVolume_[kGroups] = {1, 1, 1, 1};
};

/// Adds the audio subsystem (once; later calls return the same one) and its "audio" dump section.
/// Headless runs and tests pass AudioDesc{.backend = AudioBackendKind::Silent}.
AudioSystem& InstallAudio(Engine& engine, const AudioDesc& desc = {});

}  // namespace eng
