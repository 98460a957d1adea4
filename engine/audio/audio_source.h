#pragma once
// The component that plays a clip from a scene object.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/component.h"

namespace eng {

/// Plays `clip` on the engine's audio. The public fields may be changed at any time; they reach the
/// sound at the next call or at the end of the frame. Changing the clip stops the sound. A source plays
/// on the unscaled clock, is stopped when disabled, and (with playOnAwake) starts each time it is
/// enabled. Without an audio subsystem it stays silent and never plays (one warning).
class AudioSource : public ComponentT<AudioSource> {
    SF_COMPONENT(AudioSource)
  public:
    AudioClip clip;
    float volume = 1.0f;  ///< 0..1
    float pitch = 1.0f;   ///< 0.1..4: playback speed
    bool loop = false;
    bool playOnAwake = true;  ///< play whenever the component becomes enabled and active
    /// Mix group (0..AudioSystem::kGroups-1): the sound plays at volume x the group's volume, so a game
    /// can turn its music and its effects up and down apart. 0 by default.
    int group = 0;

    template <class V>
    void Fields(V& v) {
        v("clip", clip);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
        v("group", group);
    }

    /// From the start; also when playing or paused. Without a clip: a warning, nothing plays.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    [[nodiscard]] bool isPlaying() const;
    /// Seconds into the clip.
    [[nodiscard]] float time() const;
    /// The gain the sound is played at now: volume x its group's volume (0 without a sound).
    [[nodiscard]] float playedVolume() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Pushes changed fields to the sound (the audio subsystem calls it every frame).
    void Sync();

  private:
    AudioDevice* Device() const;

    SourceHandle source_{};
    ClipHandle boundClip_{};
    float sentVolume_ = -1.f, sentPitch_ = -1.f;
    int sentLoop_ = -1;
    bool warned_ = false;
};

}  // namespace eng
