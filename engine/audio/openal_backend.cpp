// The OpenAL backend: one AL buffer per clip, one AL source per engine source. Implements every
// AudioBackend command; 3D positioning is not used (the game's sounds are all 2D). OpenAL Soft on the
// desktop; in the browser emscripten's OpenAL over Web Audio, which stays silent until the player
// touches the page.
#include <AL/al.h>
#include <AL/alc.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

namespace eng {
namespace {

class OpenAlBackend final : public AudioBackend {
  public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    ~OpenAlBackend() override {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    const char* name() const override { return "OpenAL"; }

    BufferId CreateBuffer(const ClipData& clip) override {
        ALuint b = 0;
        alGetError();
        alGenBuffers(1, &b);
        if (alGetError() != AL_NO_ERROR || b == 0) {
            Log::Warning("audio: OpenAL could not create a buffer for '" + clip.name + "'");
            return 0;
        }
        const ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(b, format, clip.pcm.data(), static_cast<ALsizei>(clip.pcm.size() * sizeof(int16_t)),
                     clip.sampleRate);
        if (ALenum e = alGetError(); e != AL_NO_ERROR) {
            Log::Warning("audio: OpenAL rejected the PCM of '" + clip.name + "' (error " + std::to_string(e) +
                         ")");
            alDeleteBuffers(1, &b);
            return 0;
        }
        return b;
    }

    void DestroyBuffer(BufferId buffer) override {
        if (!buffer) return;
        ALuint b = buffer;
        alDeleteBuffers(1, &b);
    }

    VoiceId CreateVoice() override {
        ALuint s = 0;
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR || s == 0) {
            // OpenAL Soft has a fixed source limit; past it a source plays on the clock only.
            if (!warnedVoices_) Log::Warning("audio: OpenAL has no free sources; further sources are silent");
            warnedVoices_ = true;
            return 0;
        }
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.f, 0.f, 0.f);
        return s;
    }

    void DestroyVoice(VoiceId voice) override {
        if (!voice) return;
        ALuint s = voice;
        alSourceStop(s);
        alDeleteSources(1, &s);
    }

    void SetBuffer(VoiceId voice, BufferId buffer) override {
        if (!voice) return;
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    }
    void SetGain(VoiceId voice, float gain) override {
        if (voice) alSourcef(voice, AL_GAIN, gain);
    }
    void SetPitch(VoiceId voice, float pitch) override {
        if (voice) alSourcef(voice, AL_PITCH, pitch);
    }
    void SetLooping(VoiceId voice, bool loop) override {
        if (voice) alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    void Play(VoiceId voice, double offsetSeconds) override {
        if (!voice) return;
        // Rewinding to the initial state makes the offset apply on the next play, whatever the state was.
        alSourceRewind(voice);
        alSourcef(voice, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
        alSourcePlay(voice);
    }
    void Pause(VoiceId voice) override {
        if (voice) alSourcePause(voice);
    }
    void Stop(VoiceId voice) override {
        if (voice) alSourceStop(voice);
    }
    void SetMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }

  private:
    ALCdevice* device_;
    ALCcontext* context_;
    bool warnedVoices_ = false;
};

#if defined(__EMSCRIPTEN__)
// Browsers keep sound suspended until a user gesture. The end of a touch, a click or a key counts as
// one (the start of a touch does not), so each of them resumes the audio until it runs.
// clang-format off
EM_JS(void, sf_unlock_audio_on_gesture, (), {
    if (window.sfAudioUnlock) return;
    const contexts = function() {
        const out = [];
        for (const id in AL.contexts) {
            const c = AL.contexts[id];
            if (c && c.audioCtx) out.push(c.audioCtx);
        }
        return out;
    };
    window.sfAudioUnlock = function() {
        let waiting = false;
        contexts().forEach(function(ac) {
            if (ac.state !== 'running') {
                waiting = true;
                ac.resume().catch(function(){});
            }
        });
        if (!waiting) {
            [ 'touchend', 'pointerup', 'mousedown', 'keydown' ].forEach(
                function(e) { document.removeEventListener(e, window.sfAudioUnlock, true); });
        }
    };
    Module['sfAudioState'] = function() {
        const list = contexts();
        return list.length ? list[0].state : 'none';
    };
    [ 'touchend', 'pointerup', 'mousedown', 'keydown' ].forEach(
        function(e) { document.addEventListener(e, window.sfAudioUnlock, true); });
});
// clang-format on
#endif

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlBackend(std::string* whyNot) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (whyNot) *whyNot = "no sound device opens";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (whyNot) *whyNot = "the sound device refused a context";
        return nullptr;
    }
#if defined(__EMSCRIPTEN__)
    sf_unlock_audio_on_gesture();
#endif
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace eng
