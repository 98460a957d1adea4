#pragma once
// Setting up the sound service: component types for prefab files, and the service's objects as the
// persistent service scene holds them.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace Container::Sound {

/// The audio mix groups (eng::AudioSource::group): the music plays in its own, every effect in the
/// default one, so the player can set their volumes apart.
inline constexpr int kEffectsMixGroup = 0;
inline constexpr int kMusicMixGroup = 1;

/// Registers SoundPlayer and SoundObject under their names. Safe to call again.
void RegisterSoundTypes();

struct SoundServiceDesc {
    /// Resource paths of the effect clips, each named after a SoundType.
    std::vector<std::string> effectClips{"Sounds/eff_move", "Sounds/eff_hit"};
    /// Resource path of the music; empty for none.
    std::string musicClip = "Sounds/bgm_main";
    /// Start the music (looping, at SoundPlayer::BGM_VOLUME) as soon as the service is enabled.
    bool playMusic = true;
    /// Resource path of the tick every button plays when clicked; empty for none.
    std::string clickClip = "Sounds/ui_click";
};

/// Builds the service into the scene being built (or under `parent`):
///   "SoundPlayer"  SoundPlayer, UiClickSound (the buttons' tick)
///     "BGM"        AudioSource (the music channel)
///     "BasicSound" AudioSource + SoundObject (the reusable effect object; never destroys itself)
/// Clips are loaded through the engine's audio, which must be installed first. Returns the root.
eng::GameObject* BuildSoundService(const SoundServiceDesc& desc = {}, eng::Transform* parent = nullptr);

}  // namespace Container::Sound
