/*
 * Converts between sound types and names by scanning one table, which therefore needs each type
 * and name only once.
 */
#include "game/services/sound_type.h"

#include <array>
#include <utility>

namespace Container::Sound {
namespace {
constexpr std::array<std::pair<SoundType, std::string_view>, 3> kNames{{
    {SoundType::None, "None"},
    {SoundType::eff_move, "eff_move"},
    {SoundType::eff_hit, "eff_hit"},
}};
}  // namespace

// "None" yields SoundType::None, a present value, whereas "Eff_hit" yields nullopt.
std::optional<SoundType> ParseSoundType(std::string_view name) {
    for (const auto& [type, n] : kNames)
        if (n == name) return type;
    return std::nullopt;
}

std::string_view ToString(SoundType type) {
    for (const auto& [t, n] : kNames)
        if (t == type) return n;
    return {};
}

}  // namespace Container::Sound
