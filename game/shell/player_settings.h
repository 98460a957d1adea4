#pragma once
// The player's own settings (the lobby's settings screen): music and effects each on or off with a
// volume, the language shown (the device's, Korean or English), the aim arrow while flicking. Each is a
// key of its own in the settings store, beside the game's other keys, and takes effect the moment it is
// set; the persistent service scene applies the stored ones when the game starts.
#include <string_view>

#include "engine/core/core.h"

namespace Container::Shell::PlayerSettings {

inline constexpr const char* kMusicOnKey = "MusicOn";              ///< 1 on (default), 0 off
inline constexpr const char* kMusicVolumeKey = "MusicVolume";      ///< 0..100, default 100
inline constexpr const char* kEffectsOnKey = "EffectsOn";          ///< 1 on (default), 0 off
inline constexpr const char* kEffectsVolumeKey = "EffectsVolume";  ///< 0..100, default 100
inline constexpr const char* kLanguageKey = "Language";            ///< a LanguageChoice, default Device
inline constexpr const char* kAimAssistKey = "AimAssist";          ///< 1 the aim arrow shows (default), 0 not

enum class LanguageChoice { Device = 0, Korean = 1, English = 2 };
/// The language name a choice stands for ("Korean", "English"); empty for Device.
std::string_view LanguageName(LanguageChoice choice);

// Reads: a stored value out of range counts as the default (a damaged or hand-edited store).
bool MusicOn();
int MusicVolume();
bool EffectsOn();
int EffectsVolume();
LanguageChoice Language();
bool AimAssist();

// Writes: stored at once and applied at once.
void SetMusicOn(bool on);
void SetMusicVolume(int volume);  ///< clamped to 0..100
void SetEffectsOn(bool on);
void SetEffectsVolume(int volume);  ///< clamped to 0..100
void SetLanguage(LanguageChoice choice);
void SetAimAssist(bool on);

/// Puts the stored settings into effect: the mix groups' volumes, the language the texts show (labels
/// on screen are translated again).
void Apply();

/// Wipes the player's progress (the stage's next level and hearts, and the stage's records); every other
/// setting stays.
void ResetProgress();

/// In the persistent service scene: applies the stored settings as the services wake, before the
/// localization service takes up its language.
class PlayerSettingsService : public eng::ComponentT<PlayerSettingsService> {
    SF_COMPONENT(PlayerSettingsService)
  public:
    void Awake() override;
};

}  // namespace Container::Shell::PlayerSettings
