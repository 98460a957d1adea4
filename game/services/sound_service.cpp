/*
 * Registers the sound components and assembles the service's object tree. The music channel and
 * the reusable effect object are created first, then the player on the root receives handles to
 * both, and the click sound joins it there. Activating the root comes last, once handles and clips
 * are set.
 */
#include "game/services/sound_service.h"

#include "engine/audio/audio.h"
#include "game/services/sound_player.h"
#include "game/services/ui_click_sound.h"

namespace Container::Sound {

void RegisterSoundTypes() {
    eng::ComponentTypes::Register<SoundPlayer>();
    eng::ComponentTypes::Register<SoundObject>();
    eng::ComponentTypes::Register<UiClickSound>();
}

eng::GameObject* BuildSoundService(const SoundServiceDesc& desc, eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create("SoundPlayer", parent);
    // Built switched off, so that nothing wakes half-configured when built outside a scene load.
    root->SetActive(false);

    eng::GameObject* bgmObj = eng::GameObject::Create("BGM", &root->transform());
    auto* bgm = bgmObj->AddComponent<eng::AudioSource>();
    bgm->loop = true;
    bgm->group = kMusicMixGroup;
    bgm->volume = SoundPlayer::BGM_VOLUME;
    bgm->playOnAwake = false;
    // With an empty path playOnAwake stays false, so the channel has neither a clip nor an
    // automatic start.
    if (!desc.musicClip.empty()) {
        bgm->clip = eng::AudioClip::Load(desc.musicClip);
        bgm->playOnAwake = desc.playMusic;
    }

    eng::GameObject* basicObj = eng::GameObject::Create("BasicSound", &root->transform());
    SoundObject* basic = SoundObject::AddTo(*basicObj);
    // The service reuses this object after every sound.
    basic->isDestroyWhenPlayEnd = false;

    auto* player = root->AddComponent<SoundPlayer>();
    player->audio_bgm = bgm;
    player->audio_basic = basic;
    for (const std::string& path : desc.effectClips)
        player->arr_AudioEffectClip.push_back(eng::AudioClip::Load(path));
    auto* click = root->AddComponent<UiClickSound>();
    // An empty path leaves clip_click absent, and UiClickSound then ignores clicks.
    if (!desc.clickClip.empty()) click->clip_click = eng::AudioClip::Load(desc.clickClip);
    root->SetActive(true);
    return root;
}

}  // namespace Container::Sound
