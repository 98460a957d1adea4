/*
 * Turns a clip's path into a live device clip on demand: handle() checks its cached handle against
 * the current AudioDevice and resolves the path again when that handle is stale. IsValid() and,
 * through Info(), the length and format getters depend on it, so with no AudioSystem they report
 * an absent clip.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace eng {

AudioClip AudioClip::Load(const std::string& path) {
    if (AudioSystem* s = AudioSystem::Find()) return s->LoadClip(path);
    Log::Warning("audio: AudioClip::Load('" + path + "') without an audio subsystem");
    return {};
}

std::string AudioClip::name() const {
    const size_t slash = path_.find_last_of('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

// Const, yet it may replace the mutable handle_; an empty path is never resolved.
ClipHandle AudioClip::handle() const {
    AudioSystem* s = AudioSystem::Find();
    if (!s || path_.empty()) return {};
    if (!s->audio().IsValid(handle_)) handle_ = s->Resolve(path_);
    return handle_;
}

ClipInfo AudioClip::Info() const {
    AudioSystem* s = AudioSystem::Find();
    return s ? s->audio().GetClipInfo(handle()) : ClipInfo{};
}

float AudioClip::length() const { return static_cast<float>(Info().length); }
int AudioClip::channels() const { return Info().channels; }
int AudioClip::frequency() const { return Info().sampleRate; }
int AudioClip::samples() const { return static_cast<int>(Info().frames); }
bool AudioClip::IsValid() const { return !handle().IsNull(); }

}  // namespace eng
