/*
 * Plays the game's music on one dedicated audio source and its effects on a list of sound objects.
 * All effect overloads end in the six-argument PlaySound, which uses the basic object when it is
 * idle and otherwise creates a new object. The list is what the pause, stop and query calls walk,
 * so a sound has to be in it to be reached by them. Its handles are weak and can go dead, so code
 * that dereferences them prunes first. Effects requested by type need Awake to have filled the
 * clip table.
 */
#include "game/services/sound_player.h"

#include <algorithm>
#include <string>

namespace Container::Sound {

// ---- lifecycle ----

void SoundPlayer::Awake() {
    Instance = this;
    // Cleared before registering because the first clip of a type wins: an old entry left here
    // would keep its place over the clip configured now.
    dic_EffectSound.clear();
    list_Sound.clear();
    if (audio_basic) {
        // The basic object stays listed even while idle, so that the pause, stop and query calls
        // reach it like the created ones.
        list_Sound.push_back(audio_basic);
    } else {
        eng::Log::Warning("SoundPlayer: no basic sound object; every effect gets an object of its own");
    }
    RegisterEffectClips();
}

void SoundPlayer::OnDestroy() {
    // Another player may have taken over Instance in its own Awake; destroying this one must not
    // unregister that one.
    if (Instance == this) Instance = nullptr;
}

void SoundPlayer::RegisterEffectClips() {
    // A bad clip costs its own sound only: one damaged file must not silence the effects after it.
    for (size_t i = 0; i < arr_AudioEffectClip.size(); ++i) {
        const eng::AudioClip& clip = arr_AudioEffectClip[i];
        if (!clip) {
            eng::Log::Error("SoundPlayer: effect clip " + std::to_string(i) + " is missing; it is skipped");
            continue;
        }
        // The asset's own name decides which SoundType it serves, so renaming a clip detaches it
        // from its effect.
        const std::string name = clip.name();
        const auto type = ParseSoundType(name);
        if (!type) {
            eng::Log::Error("SoundPlayer: effect clip '" + name + "' is not a SoundType name; it is skipped");
            continue;
        }
        if (!dic_EffectSound.emplace(*type, clip).second)
            eng::Log::Error("SoundPlayer: a second clip for SoundType '" + name + "'; the first one is kept");
    }
}

// ---- music ----

bool SoundPlayer::IsBgmPlaying() const {
    const eng::AudioSource* bgm = audio_bgm.Get();
    return bgm && bgm->isPlaying();
}

void SoundPlayer::PlayBGM(const eng::AudioClip& clip) { PlayBGM(clip, BGM_VOLUME, true); }
void SoundPlayer::PlayBGM(const eng::AudioClip& clip, float volume) { PlayBGM(clip, volume, true); }

// A null clip leaves the current music running. A valid one replaces it, and passing the clip that
// is already playing stops it and plays it again.
void SoundPlayer::PlayBGM(const eng::AudioClip& clip, float volume, bool isloop) {
    if (!clip) {
        eng::Log::Warning("BGM clip is null");
        return;
    }
    eng::AudioSource* bgm = audio_bgm.Get();
    if (!bgm) {
        eng::Log::Error("SoundPlayer: no music source; '" + clip.name() + "' is not played");
        return;
    }
    if (bgm->isPlaying()) bgm->Stop();
    bgm->clip = clip;
    bgm->volume = volume;
    bgm->loop = isloop;
    bgm->Play();
}

void SoundPlayer::StopBGM() {
    if (eng::AudioSource* bgm = audio_bgm.Get()) bgm->Stop();
}

void SoundPlayer::PauseBGM() {
    if (eng::AudioSource* bgm = audio_bgm.Get(); bgm && bgm->isPlaying()) bgm->Pause();
}

void SoundPlayer::UnpausBGM() {
    if (eng::AudioSource* bgm = audio_bgm.Get()) bgm->UnPause();
}

// ---- effects by type ----

eng::AudioClip SoundPlayer::GetSoundClip(SoundType type) const {
    // A type without a registered clip gives a default-constructed clip, and nothing is logged
    // here.
    auto it = dic_EffectSound.find(type);
    return it == dic_EffectSound.end() ? eng::AudioClip{} : it->second;
}

void SoundPlayer::PlaySound(SoundType soundType) { PlaySound(soundType, true); }

void SoundPlayer::PlaySound(SoundType soundType, bool isStopEnable) {
    // None is a silent request for no sound; it returns before the clip lookup and so logs no
    // warning.
    if (soundType == SoundType::None) return;
    PlaySound(GetSoundClip(soundType), 1.0f, 0.0f, false, isStopEnable, nullptr);
}

// The second argument's type picks the overload: 0.5f is a volume, while true is the stop flag.
void SoundPlayer::PlaySound(SoundType soundType, float volume) {
    if (soundType == SoundType::None) return;
    PlaySound(GetSoundClip(soundType), volume, 0.0f, false, true, nullptr);
}

// ---- effects by clip ----

void SoundPlayer::PlaySound(const eng::AudioClip& clip) { PlaySound(clip, 1.0f, 0.0f, false, true, nullptr); }

void SoundPlayer::PlaySound(const eng::AudioClip& clip, FinishListener finishListener) {
    PlaySound(clip, 1.0f, 0.0f, false, true, std::move(finishListener));
}

void SoundPlayer::PlaySound(const eng::AudioClip& clip, float volume, FinishListener finishListener) {
    PlaySound(clip, volume, 0.0f, false, true, std::move(finishListener));
}

void SoundPlayer::PlaySound(const eng::AudioClip& clip, float volume, float delaySeonds,
                            FinishListener finishListener) {
    PlaySound(clip, volume, delaySeonds, false, true, std::move(finishListener));
}

void SoundPlayer::PlaySound(const eng::AudioClip& clip, float volume, float delaySeonds, bool isLoop,
                            FinishListener finishListener) {
    PlaySound(clip, volume, delaySeonds, isLoop, true, std::move(finishListener));
}

void SoundPlayer::PlaySound(const eng::AudioClip& clip, float volume, float delaySeconds, bool isLoop,
                            bool isStopEnable, FinishListener finishListener) {
    if (!clip) {
        eng::Log::Warning("Sound Clip is Null");
        return;
    }
    PruneDeadSounds();
    SoundObject* basic = audio_basic.Get();
    SoundObject* target = nullptr;
    FinishListener onEnd;
    // The basic object is reused only while no listed effect is playing and game time is running.
    // An effect still in its start delay counts as playing: if one starts with a 2 second delay
    // and another is requested after 1 second, the second gets its own object and leaves the first
    // one's clip and timing alone.
    if (IsPlaying() || IsPause() || !basic) {
        target = CreateSoundObject(clip);
        // A looping sound keeps its place in the list after its first pass, so that it can still be
        // stopped and paused; a one-shot leaves when it ends.
        onEnd = [self = eng::Handle<SoundPlayer>(this), sound = eng::Handle<SoundObject>(target), isLoop,
                 listener = std::move(finishListener)] {
            // The finished object leaves the list before the listener runs, so a listener that
            // starts another sound meets an updated list. If the player is gone, the listener is
            // still called.
            if (!isLoop)
                if (SoundPlayer* player = self.Get()) player->Forget(sound);
            if (listener) listener();
        };
    } else {
        target = basic;
        target->SetClip(clip);
        // No Forget is wrapped around this listener, because the basic object keeps its place in
        // the list.
        onEnd = std::move(finishListener);
    }
    // Play marks the object as playing before it returns, so a second request in the same frame
    // already finds it busy.
    target->Play(volume, delaySeconds, isLoop, isStopEnable, std::move(onEnd));
}

SoundObject* SoundPlayer::CreateSoundObject(const eng::AudioClip& clip) {
    SoundObject* basic = audio_basic.Get();
    eng::Transform* parent = basic ? &basic->transform() : &transform();
    eng::GameObject* obj = eng::GameObject::Create(SOUND_NAME, parent);
    SoundObject* sound = SoundObject::AddTo(*obj);
    // The clip has to be set before Play, which copies it to the audio source and waits for its
    // length.
    sound->SetClip(clip);
    list_Sound.push_back(sound);
    return sound;
}

// Has no effect when the handle is no longer listed, for instance after ClearAllSound.
void SoundPlayer::Forget(const eng::Handle<SoundObject>& sound) { std::erase(list_Sound, sound); }

void SoundPlayer::PruneDeadSounds() {
    // An object destroyed behind the service's back (its own Stop, a scene unload) reads absent.
    std::erase_if(list_Sound, [](const eng::Handle<SoundObject>& s) { return !s.IsValid(); });
}

// ---- queries ----

bool SoundPlayer::IsPlaying() const {
    return std::any_of(list_Sound.begin(), list_Sound.end(), [](const eng::Handle<SoundObject>& s) {
        const SoundObject* o = s.Get();
        // A const query cannot prune, so dead handles are passed over here.
        return o && o->IsPlaying();
    });
}

bool SoundPlayer::IsPlaying(const eng::AudioClip& clip) const {
    return std::any_of(list_Sound.begin(), list_Sound.end(), [&clip](const eng::Handle<SoundObject>& s) {
        const SoundObject* o = s.Get();
        // An idle basic object still holds its last clip, so matching the clip alone would not
        // show that it is playing.
        return o && o->Clip() == clip && o->IsPlaying();
    });
}

// Reflects the time scale alone; PauseAllSound does not change the result.
bool SoundPlayer::IsPause() const { return eng::Time::timeScale() <= 0.0f; }

// ---- control of all effects ----

void SoundPlayer::PauseAllSound(bool includeBGM) {
    eng::Log::Info("Pause All Sound");
    // The loop below dereferences each handle unchecked, so dead ones have to go first.
    PruneDeadSounds();
    for (auto& s : list_Sound) s->Pause();
    if (includeBGM)
        if (eng::AudioSource* bgm = audio_bgm.Get()) bgm->Pause();
}

void SoundPlayer::UnpauseAllSound(bool includeBGM) {
    PruneDeadSounds();
    for (auto& s : list_Sound) s->unPause();
    if (includeBGM) UnpausBGM();
}

// Handles at most one sound per call, the first in list order with this clip; false means that no
// listed object holds it.
bool SoundPlayer::StopSound(const eng::AudioClip& _clip) {
    PruneDeadSounds();
    auto it = std::find_if(list_Sound.begin(), list_Sound.end(),
                           [&_clip](const eng::Handle<SoundObject>& s) { return s->Clip() == _clip; });
    if (it == list_Sound.end()) return false;
    // Held as a copy because Forget takes a reference and erases from this same list; a reference
    // to the element itself could change during the erase.
    eng::Handle<SoundObject> found = *it;
    found->Stop();
    // Stop does not call the finish listener, so the Forget wrapped in it never runs and the entry
    // is removed here. The basic object stays for reuse.
    if (!(found == audio_basic)) Forget(found);
    return true;
}

bool SoundPlayer::StopAllSound() { return StopAllSound(false); }

bool SoundPlayer::StopAllSound(bool includeBGM) {
    PruneDeadSounds();
    // Stop only destroys at the end of the frame, so the list stays whole while it is walked.
    for (auto& s : list_Sound)
        if (SoundObject* o = s.Get()) o->Stop();
    if (includeBGM) StopBGM();
    // Pruning would not do here: stopped objects remain valid until the end of the frame, so the
    // list is reset instead.
    ClearAllSound();
    return true;
}

void SoundPlayer::ClearAllSound() {
    list_Sound.clear();
    if (audio_basic) list_Sound.push_back(audio_basic);
}

// ---- routines ----

namespace {
// A free function taking everything by value: the coroutine keeps its own copies across the wait
// and never touches a raw player pointer afterwards.
eng::Routine CoPlayAndWait(eng::Handle<SoundPlayer> player, eng::AudioClip clip, float minWaitSec) {
    // The wait is the longer of the two times: with a minimum of 1 second, a 0.4 second clip waits
    // 1 second and a 2.5 second clip waits 2.5. A null clip waits just the minimum.
    const float wait = clip ? std::max(clip.length(), minWaitSec) : minWaitSec;
    // If the player is gone nothing is played, but the wait still runs, so the caller's timing
    // holds.
    if (SoundPlayer* p = player.Get()) p->PlaySound(clip);
    co_await eng::Wait::Seconds{wait};
}
}  // namespace

eng::Routine SoundPlayer::CoPlaySound(eng::AudioClip clip, float minWaitSec) {
    // The routine may run under another component and outlive the service; it holds the service weakly.
    return CoPlayAndWait(eng::Handle<SoundPlayer>(this), std::move(clip), minWaitSec);
}

}  // namespace Container::Sound
