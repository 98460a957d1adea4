/*
 * Plays clips by keeping each source's state and position in its own records and sending matching
 * commands to an AudioBackend. A clip passes CreateClip's checks, is uploaded as a buffer and is
 * bound to a source's voice by SetClip; Play starts it, and Advance moves it on and ends or wraps
 * it. The backend is never asked for its position, so a sound's end is noticed only through
 * Advance. paused_ sits above the per-source states and decides whether a playing source's voice
 * runs.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/slot_pool.h"

namespace eng {

struct AudioDevice::Clip {
    ClipData data;
    double length = 0.0;
    BufferId buffer = 0;
};

// Stopped implies a time of 0, since StopSource resets both together; Paused keeps the time for
// Resume. SetClip and DestroyClip stop a source before taking its clip away.
struct AudioDevice::Source {
    ClipHandle clip{};
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    SourceState state = SourceState::Stopped;
    double time = 0.0;  // seconds into the clip, on the engine's clock
    VoiceId voice = 0;
};

namespace {

// NaN is tested first because both range comparisons are false for it and it would pass as valid.
// The lo returned then is a placeholder, so callers must look at ok before using the result. A
// volume of 1.5 is logged and comes back as 1.0 with ok still true.
float CheckedRange(float v, float lo, float hi, const char* what, bool& ok) {
    ok = !std::isnan(v);
    if (!ok) {
        Log::Warning(std::string("audio: ") + what + " is NaN; ignored");
        return lo;
    }
    if (v < lo || v > hi) {
        Log::Warning(std::string("audio: ") + what + " " + std::to_string(v) + " outside " +
                     std::to_string(lo) + ".." + std::to_string(hi) + "; clamped");
        return std::clamp(v, lo, hi);
    }
    return v;
}

// A minimum above zero keeps playing sources moving towards their end and meets the backend's need
// for a pitch above 0.
constexpr float kMinPitch = 0.1f;
constexpr float kMaxPitch = 4.0f;
constexpr double kEndSlack = 1e-6;  // seconds

std::unique_ptr<AudioBackend> ChooseBackend(AudioBackendKind kind) {
    if (kind == AudioBackendKind::Silent) return CreateSilentBackend();
    std::string why;
    if (auto al = CreateOpenAlBackend(&why)) return al;
    if (kind == AudioBackendKind::OpenAL)
        Log::Warning("audio: OpenAL unavailable (" + why + "); playing silently");
    else
        Log::Info("audio: " + why + "; playing silently");
    return CreateSilentBackend();
}

}  // namespace

AudioDevice::AudioDevice(const AudioDesc& desc) : AudioDevice(ChooseBackend(desc.backend), desc) {}

// A null backend becomes the silent one, so the other methods use backend_ without checking it. A
// NaN master volume is refused by SetMasterVolume, leaving the default of 1.
AudioDevice::AudioDevice(std::unique_ptr<AudioBackend> backend, const AudioDesc& desc)
    : backend_(backend ? std::move(backend) : CreateSilentBackend()),
      clips_(std::make_unique<SlotPool<Clip, ClipHandle>>()),
      sources_(std::make_unique<SlotPool<Source, SourceHandle>>()) {
    SetMasterVolume(desc.masterVolume);
}

// Voices go before buffers because OpenAL will not delete a buffer that is still attached to a
// source. backend_ is still alive here, as members are destroyed after this body.
AudioDevice::~AudioDevice() {
    sources_->ForEach([this](SourceHandle, Source& s) { backend_->DestroyVoice(s.voice); });
    clips_->ForEach([this](ClipHandle, Clip& c) { backend_->DestroyBuffer(c.buffer); });
}

const char* AudioDevice::backendName() const { return backend_->name(); }

// Clips ---------------------------------------------------------------------------------------------

ClipHandle AudioDevice::CreateClip(ClipData data) {
    // The channel count is checked first, which keeps the modulo below from dividing by zero. Five
    // samples in stereo are rejected, as 5 % 2 leaves 1.
    std::string problem;
    if (data.channels != 1 && data.channels != 2)
        problem = std::to_string(data.channels) + " channels";
    else if (data.sampleRate < 1 || data.sampleRate > 384000)
        problem = "sample rate " + std::to_string(data.sampleRate);
    else if (data.pcm.empty())
        problem = "no samples";
    else if (data.pcm.size() % static_cast<size_t>(data.channels) != 0)
        problem = "sample count not a multiple of the channel count";
    if (!problem.empty()) {
        Log::Error("audio: clip '" + data.name + "' rejected: " + problem);
        return {};
    }
    Clip c;
    // Length and buffer are taken before the move empties data. If the upload gives buffer 0 the
    // clip is still added, so its sources keep time unheard.
    c.length = data.length();
    c.buffer = backend_->CreateBuffer(data);
    c.data = std::move(data);
    return clips_->Add(std::move(c));
}

ClipHandle AudioDevice::LoadClip(const std::string& path) {
    ClipDecodeResult r = LoadClipFile(path);
    if (!r.ok()) {
        Log::Error("audio: " + r.error);
        return {};
    }
    return CreateClip(std::move(r.clip));
}

void AudioDevice::DestroyClip(ClipHandle h) {
    Clip* c = clips_->Get(h);
    if (!c) {
        if (h) Log::Warning("audio: DestroyClip on an invalid clip handle");
        return;
    }
    // Sources let go of the buffer before it is deleted, and their clip is nulled so GetClip does
    // not hand out a dead handle.
    sources_->ForEach([&](SourceHandle, Source& s) {
        if (s.clip != h) return;
        StopSource(s);
        backend_->SetBuffer(s.voice, 0);
        s.clip = {};
    });
    backend_->DestroyBuffer(c->buffer);
    clips_->Remove(h);
}

bool AudioDevice::IsValid(ClipHandle h) const { return clips_->Get(h) != nullptr; }

const AudioDevice::Clip* AudioDevice::FindClip(ClipHandle h) const { return clips_->Get(h); }

ClipInfo AudioDevice::GetClipInfo(ClipHandle h) const {
    const Clip* c = FindClip(h);
    if (!c) return {};
    return {c->data.name, c->length, c->data.channels, c->data.sampleRate, c->data.frames()};
}

size_t AudioDevice::clipCount() const { return clips_->live(); }

// Sources -------------------------------------------------------------------------------------------

SourceHandle AudioDevice::CreateSource(const SourceDesc& desc) {
    // The source enters the pool first because the setters look it up by handle. Going through
    // them applies the same checks as later changes: a NaN volume, for instance, leaves the
    // default 1.
    Source s;
    s.voice = backend_->CreateVoice();
    SourceHandle h = sources_->Add(std::move(s));
    if (desc.clip) SetClip(h, desc.clip);
    SetVolume(h, desc.volume);
    SetPitch(h, desc.pitch);
    SetLoop(h, desc.loop);
    return h;
}

void AudioDevice::DestroySource(SourceHandle h) {
    Source* s = Find(h, "DestroySource");
    if (!s) return;
    backend_->DestroyVoice(s->voice);
    sources_->Remove(h);
}

bool AudioDevice::IsValid(SourceHandle h) const { return sources_->Get(h) != nullptr; }

size_t AudioDevice::sourceCount() const { return sources_->live(); }

AudioDevice::Source* AudioDevice::Find(SourceHandle h, const char* op) {
    Source* s = sources_->Get(h);
    if (!s) Log::Warning(std::string("audio: ") + op + " on an invalid source handle");
    return s;
}

const AudioDevice::Source* AudioDevice::Find(SourceHandle h, const char* op) const {
    return const_cast<AudioDevice*>(this)->Find(h, op);
}

void AudioDevice::StopSource(Source& s) {
    if (s.state != SourceState::Stopped) backend_->Stop(s.voice);
    s.state = SourceState::Stopped;
    s.time = 0.0;
}

// Setting the current clip again also stops and rewinds the source, as the handles are not
// compared here; AudioSource::Sync compares them before calling. The stop comes before SetBuffer
// because OpenAL refuses to change the buffer of a playing or paused source.
void AudioDevice::SetClip(SourceHandle h, ClipHandle clip) {
    Source* s = Find(h, "SetClip");
    if (!s) return;
    const Clip* c = nullptr;
    if (clip) {
        c = FindClip(clip);
        if (!c) {
            Log::Warning("audio: SetClip with an invalid clip handle; the source keeps its clip");
            return;
        }
    }
    StopSource(*s);
    s->clip = clip;
    backend_->SetBuffer(s->voice, c ? c->buffer : 0);
}

ClipHandle AudioDevice::GetClip(SourceHandle h) const {
    const Source* s = Find(h, "GetClip");
    return s ? s->clip : ClipHandle{};
}

void AudioDevice::SetVolume(SourceHandle h, float volume) {
    Source* s = Find(h, "SetVolume");
    if (!s) return;
    bool ok = false;
    const float v = CheckedRange(volume, 0.f, 1.f, "volume", ok);
    if (!ok) return;
    s->volume = v;
    backend_->SetGain(s->voice, v);
}

float AudioDevice::GetVolume(SourceHandle h) const {
    const Source* s = Find(h, "GetVolume");
    return s ? s->volume : 0.f;
}

void AudioDevice::SetPitch(SourceHandle h, float pitch) {
    Source* s = Find(h, "SetPitch");
    if (!s) return;
    bool ok = false;
    const float p = CheckedRange(pitch, kMinPitch, kMaxPitch, "pitch", ok);
    if (!ok) return;
    s->pitch = p;
    backend_->SetPitch(s->voice, p);
}

float AudioDevice::GetPitch(SourceHandle h) const {
    const Source* s = Find(h, "GetPitch");
    return s ? s->pitch : 1.f;
}

void AudioDevice::SetLoop(SourceHandle h, bool loop) {
    Source* s = Find(h, "SetLoop");
    if (!s) return;
    s->loop = loop;
    backend_->SetLooping(s->voice, loop);
}

bool AudioDevice::GetLoop(SourceHandle h) const {
    const Source* s = Find(h, "GetLoop");
    return s && s->loop;
}

void AudioDevice::Play(SourceHandle h) {
    Source* s = Find(h, "Play");
    if (!s) return;
    if (!FindClip(s->clip)) {
        Log::Warning("audio: Play on a source without a clip");
        return;
    }
    // The state becomes Playing even under the global pause, since SetPaused(false) starts the
    // voices of sources in that state. Resume depends on the same rule.
    s->state = SourceState::Playing;
    s->time = 0.0;
    // Under the global pause the voice starts when the pause ends.
    if (paused_)
        backend_->Stop(s->voice);
    else
        backend_->Play(s->voice, 0.0);
}

void AudioDevice::Pause(SourceHandle h) {
    Source* s = Find(h, "Pause");
    if (!s || s->state != SourceState::Playing) return;
    s->state = SourceState::Paused;
    backend_->Pause(s->voice);
}

void AudioDevice::Resume(SourceHandle h) {
    Source* s = Find(h, "Resume");
    if (!s || s->state != SourceState::Paused) return;
    s->state = SourceState::Playing;
    if (!paused_) backend_->Play(s->voice, s->time);
}

void AudioDevice::Stop(SourceHandle h) {
    Source* s = Find(h, "Stop");
    if (s) StopSource(*s);
}

// Looks in the pool directly, so a dead handle reads as false without the warning Find would log;
// AudioSource::isPlaying relies on that.
bool AudioDevice::IsPlaying(SourceHandle h) const {
    const Source* s = sources_->Get(h);
    return s && s->state == SourceState::Playing;
}

SourceState AudioDevice::GetState(SourceHandle h) const {
    const Source* s = Find(h, "GetState");
    return s ? s->state : SourceState::Stopped;
}

double AudioDevice::GetTime(SourceHandle h) const {
    const Source* s = Find(h, "GetTime");
    return s ? s->time : 0.0;
}

// Global --------------------------------------------------------------------------------------------

void AudioDevice::SetPaused(bool paused) {
    // Without this check a repeated SetPaused(false) would seek every playing voice again.
    if (paused == paused_) return;
    paused_ = paused;
    sources_->ForEach([&](SourceHandle, Source& s) {
        if (s.state != SourceState::Playing) return;
        // Resuming re-seeks the device to our clock, so the device never drifts from what we report.
        if (paused)
            backend_->Pause(s.voice);
        else
            backend_->Play(s.voice, s.time);
    });
}

void AudioDevice::SetMasterVolume(float volume) {
    bool ok = false;
    const float v = CheckedRange(volume, 0.f, 1.f, "master volume", ok);
    if (!ok) return;
    masterVolume_ = v;
    backend_->SetMasterGain(v);
}

void AudioDevice::Advance(double dt) {
    // Written as a negation so that NaN is caught along with negative steps. An infinite step
    // would turn a looping source's time into NaN through fmod.
    if (!(dt >= 0.0) || std::isinf(dt)) {
        Log::Warning("audio: Advance with a bad time step " + std::to_string(dt) + "; ignored");
        return;
    }
    if (paused_ || dt == 0.0) return;
    sources_->ForEach([&](SourceHandle, Source& s) {
        if (s.state != SourceState::Playing) return;
        const Clip* c = FindClip(s.clip);
        if (!c) {
            StopSource(s);
            return;
        }
        s.time += dt * s.pitch;
        // Summed frame steps land a hair short of round lengths (ten 0.1 s steps < 1 s); a microsecond
        // is far below one sample.
        if (s.time < c->length - kEndSlack) return;
        // Wrapping keeps the overshoot: a 0.5 s clip at 1.3 s goes to 0.3 s. A time within the
        // slack but below the length goes to 0, because fmod would return it unchanged. The voice
        // gets no command here, as SetLooping makes it repeat by itself.
        if (s.loop)
            s.time = s.time >= c->length ? std::fmod(s.time, c->length) : 0.0;
        else
            StopSource(s);
    });
}

}  // namespace eng
