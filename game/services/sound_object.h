#pragma once
// One effect voice of the sound service: owns an audio source, waits out an optional delay and the clip's
// length (in game time, so both stand still while the time scale is 0), reports the end through a callback
// and then removes its own object, unless it is the service's reusable basic object.
#include <functional>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

namespace Container::Sound {

class SoundObject : public eng::ComponentT<SoundObject> {
    SF_COMPONENT(SoundObject)
  public:
    /// Plays the clip. Scene data may set it; otherwise the own object's source is taken when created
    /// (and one is added when the object has none).
    eng::Handle<eng::AudioSource> audio_Source;
    /// The clip to play; set by the service before `Play`.
    eng::AudioClip audio_Clip;
    /// The running play routine, kept so that `Stop` can end it.
    eng::RoutineHandle obj_CurrentRotine;
    /// Called when the play routine reaches its end (not on `Stop`).
    std::function<void()> action_FinishListener;
    /// Whether `Stop` may stop this sound; set by `Play`.
    bool isStopEnable = true;
    /// True from the start of the delay until the clip's length has passed.
    bool isPlaying = false;
    /// Whether the object destroys itself at the end or on `Stop`. The service's basic object has it false.
    bool isDestroyWhenPlayEnd = true;

    template <class V>
    void Fields(V& v) {
        v("audio_Source", audio_Source);
        v("audio_Clip", audio_Clip);
        v("isDestroyWhenPlayEnd", isDestroyWhenPlayEnd);
    }

    /// Adds a SoundObject to `obj` together with the audio source it plays on (a source that does not
    /// start by itself when enabled). Returns the new component.
    static SoundObject* AddTo(eng::GameObject& obj);

    eng::AudioSource* Audio() const { return audio_Source.Get(); }
    void SetAudio(eng::AudioSource* source) { audio_Source = source; }
    const eng::AudioClip& Clip() const { return audio_Clip; }
    void SetClip(const eng::AudioClip& clip) { audio_Clip = clip; }
    bool IsPlaying() const { return isPlaying; }

    /// Sets the source's clip (`audio_Clip`), volume (0..1) and loop flag, then waits `_delaySeconds` of
    /// game time, starts the source, waits the clip's length and calls `finishLisener`. Without an audio
    /// source: logs "Audio Source is Null" and plays nothing.
    void Play(float _volume, float _delaySeconds, bool _isLoop, bool _isStopEnable,
              std::function<void()> finishLisener);
    void Pause();
    void unPause();
    /// Stops the source and the play routine and destroys the sound, unless `isStopEnable` is false.
    /// The finish listener is not called.
    void Stop();

    void Awake() override;

  private:
    eng::Routine CoPlay(float delaySeconds, bool isLoop);
    void DestroySound();
};

}  // namespace Container::Sound
