#pragma once
// What a sound output must do for AudioDevice. AudioDevice keeps the authoritative playback state (its
// own clock); a backend only mirrors commands onto a device, so a silent backend and a real one behave
// the same to game code. Tests plug in their own backend to watch the commands.
//
// Backends in this folder: OpenAL Soft (openal_backend.cpp) and silent (silent_backend.cpp).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/clip.h"

namespace eng {

/// A backend's name for uploaded PCM; 0 means "none" (upload failed or silent).
using BufferId = uint32_t;
/// A backend's name for one playing voice; 0 means "none": the source still follows the clock, unheard.
using VoiceId = uint32_t;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    /// Short name for logs: "OpenAL", "silent".
    [[nodiscard]] virtual const char* name() const = 0;

    [[nodiscard]] virtual BufferId CreateBuffer(const ClipData& clip) = 0;
    virtual void DestroyBuffer(BufferId buffer) = 0;

    [[nodiscard]] virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    /// Binds PCM to a voice (0 detaches); the voice is stopped first.
    virtual void SetBuffer(VoiceId voice, BufferId buffer) = 0;
    /// Linear gain, 0..1.
    virtual void SetGain(VoiceId voice, float gain) = 0;
    /// Playback speed factor (also shifts pitch), > 0.
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLooping(VoiceId voice, bool loop) = 0;
    /// Starts (or restarts) the voice at `offsetSeconds` into its buffer.
    virtual void Play(VoiceId voice, double offsetSeconds) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;

    /// Gain applied to everything, 0..1.
    virtual void SetMasterGain(float gain) = 0;
};

/// A backend that plays nothing and never fails.
std::unique_ptr<AudioBackend> CreateSilentBackend();

/// Opens the default OpenAL device. Returns null and sets `whyNot` when no device opens.
std::unique_ptr<AudioBackend> CreateOpenAlBackend(std::string* whyNot);

}  // namespace eng
