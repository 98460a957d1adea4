/*
 * Keeps each setting as an integer in eng::Prefs and holds no copy, so a read goes to the store.
 * The audio and language setters write first and then run ApplyAudio or ApplyLanguage, which read
 * the values back through the getters; the write therefore has to come before the apply.
 * PlayerSettingsService runs both applies when it wakes.
 */
#include "game/shell/player_settings.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/audio/audio_system.h"
#include "game/modes/stage/stage_manager.h"
#include "game/services/localization_manager.h"
#include "game/services/localization_platform.h"
#include "game/services/sound_service.h"

namespace Container::Shell::PlayerSettings {
namespace {

// A value out of range gives the fallback, not the nearest bound: a stored volume of -5 reads as
// 100, not as 0.
int Stored(const char* key, int fallback, int lo, int hi) {
    const int v = eng::Prefs::GetInt(key, fallback);
    return v < lo || v > hi ? fallback : v;
}

void ApplyAudio() {
    eng::AudioSystem* audio = eng::AudioSystem::Find();
    if (!audio) return;
    // Switching off sends 0 to the mixer but leaves the stored volume alone, so a volume of 40
    // comes back as 0.4 when music is switched on again.
    audio->SetGroupVolume(Sound::kMusicMixGroup,
                          MusicOn() ? static_cast<float>(MusicVolume()) / 100.0f : 0.0f);
    audio->SetGroupVolume(Sound::kEffectsMixGroup,
                          EffectsOn() ? static_cast<float>(EffectsVolume()) / 100.0f : 0.0f);
}

void ApplyLanguage() {
    const std::string_view name = LanguageName(Language());
    // Device has an empty name and becomes nullopt, meaning no fixed language. The choice is made
    // before the reload, which would otherwise run with the previous one.
    Localization::ChooseLanguage(name.empty() ? std::nullopt : std::optional<std::string>(name));
    if (auto* loc = Localization::LocalizationManager::Instance()) loc->ReloadLanguage();
}

}  // namespace

std::string_view LanguageName(LanguageChoice choice) {
    switch (choice) {
        case LanguageChoice::Korean:
            return "Korean";
        case LanguageChoice::English:
            return "English";
        case LanguageChoice::Device:
            break;
    }
    return {};
}

bool MusicOn() { return Stored(kMusicOnKey, 1, 0, 1) == 1; }
int MusicVolume() { return Stored(kMusicVolumeKey, 100, 0, 100); }
bool EffectsOn() { return Stored(kEffectsOnKey, 1, 0, 1) == 1; }
int EffectsVolume() { return Stored(kEffectsVolumeKey, 100, 0, 100); }
// The upper bound 2 is the last LanguageChoice; a language added after it reads back as Device
// until the bound is raised.
LanguageChoice Language() { return static_cast<LanguageChoice>(Stored(kLanguageKey, 0, 0, 2)); }
bool AimAssist() { return Stored(kAimAssistKey, 1, 0, 1) == 1; }

void SetMusicOn(bool on) {
    eng::Prefs::SetInt(kMusicOnKey, on ? 1 : 0);
    ApplyAudio();
}
void SetMusicVolume(int volume) {
    eng::Prefs::SetInt(kMusicVolumeKey, std::clamp(volume, 0, 100));
    ApplyAudio();
}
void SetEffectsOn(bool on) {
    eng::Prefs::SetInt(kEffectsOnKey, on ? 1 : 0);
    ApplyAudio();
}
void SetEffectsVolume(int volume) {
    eng::Prefs::SetInt(kEffectsVolumeKey, std::clamp(volume, 0, 100));
    ApplyAudio();
}
void SetLanguage(LanguageChoice choice) {
    eng::Prefs::SetInt(kLanguageKey, static_cast<int>(choice));
    ApplyLanguage();
}
// Has no apply step, because AimAssist() reads the store on each call.
void SetAimAssist(bool on) { eng::Prefs::SetInt(kAimAssistKey, on ? 1 : 0); }

void Apply() {
    ApplyAudio();
    ApplyLanguage();
}

void ResetProgress() {
    eng::Prefs::DeleteKey(Stage::StageManager::STAGE_NUMBER);
    eng::Prefs::DeleteKey(Stage::StageManager::HEART_NUMBER);
    eng::Log::Info("Settings: progress reset");
}

void PlayerSettingsService::Awake() { Apply(); }

}  // namespace Container::Shell::PlayerSettings
