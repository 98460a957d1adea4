#pragma once
// The audio device: clips and sources on the sound card (OpenAL) or on a silent backend, both following one
// clock that the engine advances each frame. Game code sees the same is-playing and playback time either way.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip.h"

namespace eng {

class AudioBackend;
template <class T, class H>
class SlotPool;

/// A typed reference to an audio object: slot index + generation, index 0 meaning null. After the object
/// is destroyed the handle reads as invalid, and it never reaches an object that later reuses the slot.
template <class Tag>
struct AudioHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    [[nodiscard]] bool IsNull() const { return index == 0; }
    explicit operator bool() const { return index != 0; }
    friend bool operator==(AudioHandle, AudioHandle) = default;
};
struct ClipTag;
struct SourceTag;
using ClipHandle = AudioHandle<ClipTag>;
using SourceHandle = AudioHandle<SourceTag>;

/// Which output to use.
enum class AudioBackendKind {
    Auto,    ///< the default sound device when one opens, silence otherwise (one info line says so)
    OpenAL,  ///< the default sound device; silence (with a warning) if it does not open
    Silent,  ///< no output at all: headless runs and tests
};

/// How to create the audio system.
struct AudioDesc {
    AudioBackendKind backend = AudioBackendKind::Auto;
    float masterVolume = 1.0f;  ///< 0..1, applied on top of every source's volume
};

/// What a clip is, by value (safe to keep).
struct ClipInfo {
    std::string name;     ///< asset name, e.g. "eff_hit"
    double length = 0.0;  ///< seconds at pitch 1
    int channels = 0;     ///< 1 or 2
    int sampleRate = 0;   ///< frames per second
    size_t frames = 0;    ///< sample frames
};

/// A new source's settings.
struct SourceDesc {
    ClipHandle clip{};    ///< may be null and set later
    float volume = 1.0f;  ///< 0..1 (linear gain)
    float pitch = 1.0f;   ///< playback speed, 0.1..4; 2 plays an octave up in half the time
    bool loop = false;    ///< restart at the clip's end instead of stopping
};

enum class SourceState { Stopped, Playing, Paused };

/// The audio system. One per engine context; main thread only.
///
/// Playback follows the clock given to `Advance`, not the device: a source started with a clip of
/// length L (at pitch p) stops being "playing" after L/p seconds of advanced time unless it loops, a
/// paused source does not advance, and the global pause (focus lost) freezes every source where it is.
/// Invalid handles and bad values are reported in the log (prefix "audio:") and change nothing.
class AudioDevice {
  public:
    explicit AudioDevice(const AudioDesc& desc = {});
    /// Uses the given backend (tests watch the commands this way).
    explicit AudioDevice(std::unique_ptr<AudioBackend> backend, const AudioDesc& desc = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The backend in use: "OpenAL", "silent", or a test backend's name.
    [[nodiscard]] const char* backendName() const;

    // Clips -----------------------------------------------------------------------------------------

    /// Takes decoded PCM. Empty or inconsistent data is logged and gives a null handle.
    ClipHandle CreateClip(ClipData data);
    /// Reads a WAV or OGG file; a missing or malformed file is logged and gives a null handle.
    ClipHandle LoadClip(const std::string& path);
    /// Stops the sources that use it, detaches it from them and frees it.
    void DestroyClip(ClipHandle clip);
    [[nodiscard]] bool IsValid(ClipHandle clip) const;
    /// Name, length and format; an empty ClipInfo for an invalid handle.
    [[nodiscard]] ClipInfo GetClipInfo(ClipHandle clip) const;
    [[nodiscard]] size_t clipCount() const;

    // Sources ---------------------------------------------------------------------------------------

    SourceHandle CreateSource(const SourceDesc& desc = {});
    void DestroySource(SourceHandle source);
    [[nodiscard]] bool IsValid(SourceHandle source) const;
    [[nodiscard]] size_t sourceCount() const;

    /// Changing the clip stops the source.
    void SetClip(SourceHandle source, ClipHandle clip);
    [[nodiscard]] ClipHandle GetClip(SourceHandle source) const;
    /// 0..1; values outside are clamped (with a warning), NaN is rejected.
    void SetVolume(SourceHandle source, float volume);
    [[nodiscard]] float GetVolume(SourceHandle source) const;
    /// 0.1..4; values outside are clamped (with a warning), NaN is rejected.
    void SetPitch(SourceHandle source, float pitch);
    [[nodiscard]] float GetPitch(SourceHandle source) const;
    void SetLoop(SourceHandle source, bool loop);
    [[nodiscard]] bool GetLoop(SourceHandle source) const;

    /// Starts from the beginning (also when playing or paused). Without a clip: a warning, stays stopped.
    void Play(SourceHandle source);
    /// Pauses a playing source; otherwise nothing.
    void Pause(SourceHandle source);
    /// Continues a paused source where it was; otherwise nothing.
    void Resume(SourceHandle source);
    /// Stops and rewinds to 0.
    void Stop(SourceHandle source);
    /// True from Play until Stop, Pause, or the clip's end (never, if looping). A source frozen by the
    /// global pause still counts as playing: it will go on where it was.
    [[nodiscard]] bool IsPlaying(SourceHandle source) const;
    [[nodiscard]] SourceState GetState(SourceHandle source) const;
    /// Seconds into the clip, 0..length.
    [[nodiscard]] double GetTime(SourceHandle source) const;

    // Global ----------------------------------------------------------------------------------------

    /// Freezes (true) or continues (false) every source; each resumes exactly where it was.
    void SetPaused(bool paused);
    [[nodiscard]] bool IsPaused() const { return paused_; }
    /// 0..1 on top of every source.
    void SetMasterVolume(float volume);
    [[nodiscard]] float GetMasterVolume() const { return masterVolume_; }

    /// Moves the clock by `dt` seconds (the game's unscaled frame time, >= 0): playing sources advance
    /// by dt x pitch, non-looping ones stop at their clip's end, looping ones wrap.
    void Advance(double dt);

  private:
    struct Clip;
    struct Source;

    Source* Find(SourceHandle h, const char* op);
    const Source* Find(SourceHandle h, const char* op) const;
    const Clip* FindClip(ClipHandle h) const;
    void StopSource(Source& s);

    std::unique_ptr<AudioBackend> backend_;
    std::unique_ptr<SlotPool<Clip, ClipHandle>> clips_;
    std::unique_ptr<SlotPool<Source, SourceHandle>> sources_;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
};

}  // namespace eng
