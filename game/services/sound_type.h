#pragma once
// The names under which effect clips are registered with the sound service. A clip is registered under
// the type whose name equals the clip's asset name ("eff_hit" -> SoundType::eff_hit).
#include <optional>
#include <string_view>

namespace Container::Sound {

enum class SoundType : int {
    None = 0,  ///< no sound
    eff_move = 1,
    eff_hit = 2,
};

/// The type named exactly (case-sensitive) `name`; absent when no type has that name.
std::optional<SoundType> ParseSoundType(std::string_view name);
/// The type's name; "" for a value outside the enumeration.
std::string_view ToString(SoundType type);

}  // namespace Container::Sound
