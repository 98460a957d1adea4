/*
 * Keeps a cache from resource path to clip handle and pushes component state to the audio device
 * once a frame. LoadClip and AddClip both go through that cache, so a name leads to one current
 * handle however the clip was made. AudioSource objects register themselves and are held by
 * handle, which lets OnEndFrame drop dead ones before it syncs the rest. InstallAudio has to run
 * first, as Find returns null until the subsystem exists.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace eng {

AudioSystem::AudioSystem(const AudioDesc& desc) : audio_(desc) {}
AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSubsystem<AudioSystem>() : nullptr;
}

AudioSystem& InstallAudio(Engine& engine, const AudioDesc& desc) {
    // A second call returns here and ignores its desc, so the component type and the dump section
    // are registered once per engine.
    if (auto* s = engine.GetSubsystem<AudioSystem>()) return *s;
    ComponentTypes::Register<AudioSource>();
    AudioSystem& sys = engine.AddSubsystem<AudioSystem>(desc);
    AudioSystem* p = &sys;  // lives as long as the engine, as the dump section does
    engine.AddDumpSection("audio", [p] {
        Json j;
        j["backend"] = p->audio().backendName();
        j["paused"] = p->IsPaused();
        j["plays"] = p->playCounts();
        return j;
    });
    return sys;
}

ClipHandle AudioSystem::Resolve(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) {
        // A null entry is an answer too: a missing file is neither searched for nor logged again.
        // A non-null handle whose clip was destroyed falls through and is loaded afresh.
        if (it->second.IsNull() || audio_.IsValid(it->second)) return it->second;
    }
    const std::string file = Resources::Resolve(path);
    ClipHandle h;
    if (file.empty())
        Log::Warning("audio: clip '" + path + "' not found");
    else
        h = audio_.LoadClip(file);  // reports a malformed file itself
    cache_[path] = h;
    return h;
}

AudioClip AudioSystem::LoadClip(const std::string& path) {
    const ClipHandle h = Resolve(path);
    return h ? AudioClip(path, h) : AudioClip{};
}

AudioClip AudioSystem::AddClip(const std::string& name, ClipData data) {
    auto it = cache_.find(name);
    if (it != cache_.end() && audio_.IsValid(it->second)) audio_.DestroyClip(it->second);
    const size_t slash = name.find_last_of('/');
    // "Sounds/eff_hit" is cached under the full path, but the clip itself is named "eff_hit", as
    // LoadClipFile would name it.
    data.name = slash == std::string::npos ? name : name.substr(slash + 1);
    const ClipHandle h = audio_.CreateClip(std::move(data));
    cache_[name] = h;
    return h ? AudioClip(name, h) : AudioClip{};
}

void AudioSystem::Register(AudioSource& source) { sources_.emplace_back(&source); }

void AudioSystem::SetGroupVolume(int group, float volume) {
    if (group < 0 || group >= kGroups) {
        Log::Warning("audio: no mix group " + std::to_string(group));
        return;
    }
    groupVolume_[group] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSystem::GroupVolume(int group) const {
    return group >= 0 && group < kGroups ? groupVolume_[group] : 1.0f;
}

void AudioSystem::OnEndFrame() {
    std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h.IsValid(); });
    // Dead handles are gone by now, so the dereference holds. Syncing comes before Advance so that
    // this frame's field changes apply to the time about to be played.
    for (auto& h : sources_) h->Sync();
    audio_.Advance(Engine::Current().clock().unscaledDeltaTime);
}

}  // namespace eng
