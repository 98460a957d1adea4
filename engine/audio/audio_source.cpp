/*
 * Ties a scene component to one device source: Awake creates and registers it, Sync copies changed
 * fields to it, and OnDestroy frees it. The device is looked up on each call instead of being
 * stored, and source_ is checked against it, so calls made without a usable source do nothing
 * beyond a possible warning.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

AudioDevice* AudioSource::Device() const {
    AudioSystem* s = AudioSystem::Find();
    return s ? &s->audio() : nullptr;
}

void AudioSource::Awake() {
    AudioSystem* sys = AudioSystem::Find();
    if (!sys) {
        if (!warned_)
            Log::Warning("audio: AudioSource on '" + gameObject()->name +
                         "' without an audio subsystem; silent");
        warned_ = true;
        return;
    }
    source_ = sys->audio().CreateSource();
    sys->Register(*this);
    Sync();
}

// Tests the path, not the handle: an unset clip is skipped quietly, while one that fails to
// resolve reaches Play and its warning.
void AudioSource::OnEnable() {
    if (playOnAwake && !clip.path().empty()) Play();
}

void AudioSource::OnDisable() {
    if (AudioDevice* d = Device(); d && d->IsValid(source_)) d->Stop(source_);
}

void AudioSource::OnDestroy() {
    if (AudioDevice* d = Device(); d && d->IsValid(source_)) d->DestroySource(source_);
    source_ = {};
}

void AudioSource::Sync() {
    AudioDevice* d = Device();
    if (!d || !d->IsValid(source_)) return;
    const ClipHandle c = clip.handle();
    // Handles are compared, not paths, so a clip that was unloaded and resolved to a new handle is
    // bound again.
    if (c != boundClip_) {
        d->SetClip(source_, c);
        boundClip_ = c;
    }
    // Only changes are pushed, so a bad value is reported once, not every frame.
    const AudioSystem* sys = AudioSystem::Find();
    // A volume of 0.5 in a group at 0.4 is sent as 0.2. The sent values start at -1, so the first
    // Sync pushes ordinary settings.
    const float played = volume * (sys ? sys->GroupVolume(group) : 1.0f);
    if (played != sentVolume_) {
        d->SetVolume(source_, played);
        sentVolume_ = played;
    }
    if (pitch != sentPitch_) {
        d->SetPitch(source_, pitch);
        sentPitch_ = pitch;
    }
    if (static_cast<int>(loop) != sentLoop_) {
        d->SetLoop(source_, loop);
        sentLoop_ = loop;
    }
}

void AudioSource::Play() {
    AudioDevice* d = Device();
    if (!d || !d->IsValid(source_)) {
        if (!warned_)
            Log::Warning("audio: AudioSource on '" + gameObject()->name +
                         "' cannot play (inactive, or no audio subsystem)");
        warned_ = true;
        return;
    }
    // Sync must come before the device's Play: it applies fields changed this frame, and binding a
    // new clip stops the source.
    Sync();
    if (boundClip_.IsNull()) {
        Log::Warning("audio: AudioSource on '" + gameObject()->name + "' has no clip to play");
        return;
    }
    d->Play(source_);
    if (AudioSystem* s = AudioSystem::Find()) s->CountPlay(clip.name());
}

void AudioSource::Pause() {
    if (AudioDevice* d = Device(); d && d->IsValid(source_)) d->Pause(source_);
}

void AudioSource::UnPause() {
    if (AudioDevice* d = Device(); d && d->IsValid(source_)) d->Resume(source_);
}

void AudioSource::Stop() {
    if (AudioDevice* d = Device(); d && d->IsValid(source_)) d->Stop(source_);
}

bool AudioSource::isPlaying() const {
    AudioDevice* d = Device();
    return d && d->IsPlaying(source_);
}

float AudioSource::playedVolume() const {
    AudioDevice* d = Device();
    return d && d->IsValid(source_) ? d->GetVolume(source_) : 0.f;
}

float AudioSource::time() const {
    AudioDevice* d = Device();
    return d && d->IsValid(source_) ? static_cast<float>(d->GetTime(source_)) : 0.f;
}

}  // namespace eng
