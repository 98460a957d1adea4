#pragma once
// The application-wide sound service: one music channel and any number of overlapping one-shot effects.
// Each effect plays on a SoundObject. The basic one (scene data) is reused while nothing else plays; a
// sound that must overlap another, or that starts while the game is paused (time scale 0), gets an object
// of its own, a child of the basic one, which removes itself when done.
#include <functional>
#include <map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "game/services/sound_object.h"
#include "game/services/sound_type.h"

namespace Container::Sound {

class SoundPlayer : public eng::ComponentT<SoundPlayer> {
    SF_COMPONENT(SoundPlayer)
  public:
    using FinishListener = std::function<void()>;

    /// Object name of every SoundObject the service creates.
    static constexpr const char* SOUND_NAME = "_Sound";
    /// Music volume when none is given (0..1).
    static constexpr float BGM_VOLUME = 0.5f;

    /// The registered service, or nullptr. Set when created, cleared when destroyed.
    static inline SoundPlayer* Instance = nullptr;

    /// The music channel.
    eng::Handle<eng::AudioSource> audio_bgm;
    /// The reusable effect object; created effect objects become its children. It must keep
    /// `isDestroyWhenPlayEnd` false.
    eng::Handle<SoundObject> audio_basic;
    /// Effect clips, each named after a SoundType ("eff_move", "eff_hit").
    std::vector<eng::AudioClip> arr_AudioEffectClip;
    /// Effect objects in use: `audio_basic` first, then created objects in creation order.
    std::vector<eng::Handle<SoundObject>> list_Sound;
    /// The registered effect clips.
    std::map<SoundType, eng::AudioClip> dic_EffectSound;

    template <class V>
    void Fields(V& v) {
        v("audio_bgm", audio_bgm);
        v("audio_basic", audio_basic);
        v("arr_AudioEffectClip", arr_AudioEffectClip);
    }

    /// True while the music source plays.
    bool IsBgmPlaying() const;

    // Music -----------------------------------------------------------------------------------------
    void PlayBGM(const eng::AudioClip& clip);
    void PlayBGM(const eng::AudioClip& clip, float volume);
    /// Replaces and restarts the music. An absent clip logs "BGM clip is null" and changes nothing.
    void PlayBGM(const eng::AudioClip& clip, float volume, bool isloop);
    void StopBGM();
    /// Pauses the music, only if it is playing.
    void PauseBGM();
    void UnpausBGM();

    // Effects by type -------------------------------------------------------------------------------
    /// The clip registered for `type`; absent when it has none.
    eng::AudioClip GetSoundClip(SoundType type) const;
    /// `None` plays nothing and logs nothing.
    void PlaySound(SoundType soundType);
    void PlaySound(SoundType soundType, bool isStopEnable);
    void PlaySound(SoundType soundType, float volume);

    // Effects by clip -------------------------------------------------------------------------------
    void PlaySound(const eng::AudioClip& clip);
    void PlaySound(const eng::AudioClip& clip, FinishListener finishListener);
    void PlaySound(const eng::AudioClip& clip, float volume, FinishListener finishListener);
    void PlaySound(const eng::AudioClip& clip, float volume, float delaySeonds,
                   FinishListener finishListener);
    void PlaySound(const eng::AudioClip& clip, float volume, float delaySeonds, bool isLoop,
                   FinishListener finishListener);
    /// Plays `clip` after `delaySeconds` of game time at `volume` (0..1). An absent clip logs
    /// "Sound Clip is Null". `finishListener` (may be empty) is called once the clip's length has passed.
    void PlaySound(const eng::AudioClip& clip, float volume, float delaySeconds, bool isLoop,
                   bool isStopEnable, FinishListener finishListener);

    // Queries ---------------------------------------------------------------------------------------
    /// Some effect object in use is playing.
    bool IsPlaying() const;
    /// Some effect object in use has `clip` and is playing.
    bool IsPlaying(const eng::AudioClip& clip) const;
    /// The game's time scale is 0 or less.
    bool IsPause() const;

    // Control of all effects ------------------------------------------------------------------------
    void PauseAllSound(bool includeBGM);
    void UnpauseAllSound(bool includeBGM);
    /// Stops the first effect object in use that has `_clip` (and drops it from the list unless it is the
    /// basic object). False when none has it.
    bool StopSound(const eng::AudioClip& _clip);
    bool StopAllSound();
    /// Stops every effect object in use (and the music with `includeBGM`), then keeps only the basic one.
    bool StopAllSound(bool includeBGM);

    /// Plays `clip` as PlaySound(clip) does and waits (game time) for the clip's length or `minWaitSec`,
    /// whichever is longer; only `minWaitSec` when the clip is absent.
    eng::Routine CoPlaySound(eng::AudioClip clip, float minWaitSec);

    void Awake() override;
    void OnDestroy() override;

  protected:
    /// Empties `list_Sound` and puts `audio_basic` back as its only entry.
    void ClearAllSound();

  private:
    void RegisterEffectClips();
    SoundObject* CreateSoundObject(const eng::AudioClip& clip);
    void Forget(const eng::Handle<SoundObject>& sound);
    void PruneDeadSounds();
};

}  // namespace Container::Sound

// The play core reaches the service by these names without the namespace.
using Container::Sound::SoundPlayer;
using Container::Sound::SoundType;
