#include "game/services/sound_object.h"

#include <exception>
#include <string>

namespace Container::Sound {
namespace {
eng::AudioSource* AddQuietSource(eng::GameObject& obj) {
    auto* source = obj.AddComponent<eng::AudioSource>();
    // The sound object decides when its source starts, never the source itself.
    source->playOnAwake = false;
    return source;
}
}  // namespace

SoundObject* SoundObject::AddTo(eng::GameObject& obj) {
    eng::AudioSource* source = obj.GetComponent<eng::AudioSource>();
    if (!source) source = AddQuietSource(obj);
    auto* sound = obj.AddComponent<SoundObject>();
    if (!sound->audio_Source) sound->audio_Source = source;
    return sound;
}

void SoundObject::Awake() {
    if (audio_Source) return;
    eng::AudioSource* source = gameObject()->GetComponent<eng::AudioSource>();
    audio_Source = source ? source : AddQuietSource(*gameObject());
}

void SoundObject::Play(float _volume, float _delaySeconds, bool _isLoop, bool _isStopEnable,
                       std::function<void()> finishLisener) {
    eng::AudioSource* source = audio_Source.Get();
    if (!source) {
        eng::Log::Error("Audio Source is Null");
        return;
    }
    isStopEnable = _isStopEnable;
    source->clip = audio_Clip;
    source->volume = _volume;
    source->loop = _isLoop;
    action_FinishListener = std::move(finishLisener);
    // A second play routine would end the new sound early with the old one's timing.
    if (obj_CurrentRotine.IsRunning()) StopCoroutine(obj_CurrentRotine);
    obj_CurrentRotine = StartCoroutine(CoPlay(_delaySeconds, _isLoop), "CoPlay");
}

eng::Routine SoundObject::CoPlay(float delaySeconds, bool isLoop) {
    // Runs at once inside Play; a routine refused on an inactive object never claims to be playing.
    isPlaying = true;
    co_await eng::Wait::Seconds{delaySeconds};
    if (eng::AudioSource* source = audio_Source.Get()) source->Play();
    co_await eng::Wait::Seconds{audio_Clip.length()};
    isPlaying = false;
    // The listener may start another sound on this very object; what follows uses the loop flag of
    // this play, not of the next one.
    if (auto listener = std::move(action_FinishListener)) listener();
    if (!isLoop) DestroySound();
}

void SoundObject::Pause() {
    if (eng::AudioSource* source = audio_Source.Get()) source->Pause();
}

void SoundObject::unPause() {
    if (eng::AudioSource* source = audio_Source.Get()) source->UnPause();
}

void SoundObject::Stop() {
    if (!isStopEnable) return;
    if (eng::AudioSource* source = audio_Source.Get()) source->Stop();
    if (obj_CurrentRotine.IsRunning()) StopCoroutine(obj_CurrentRotine);
    obj_CurrentRotine = {};
    isPlaying = false;
    DestroySound();
}

void SoundObject::DestroySound() {
    if (!isDestroyWhenPlayEnd) return;
    try {
        eng::Destroy(gameObject());
    } catch (const std::exception& e) {
        eng::Log::Error(e.what());
    }
}

}  // namespace Container::Sound
