#pragma once
// Colours written as text: "#RRGGBB", "#RRGGBBAA" and a few names, as rich text and builders use them.
#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace eng {

/// "#RRGGBB" or "#RRGGBBAA" (case-insensitive hex), or a name: black, white, red, green, blue, yellow,
/// orange, purple, cyan/aqua, magenta, grey/gray, brown, lime, navy, teal, olive, maroon, silver, clear.
/// Absent for anything else.
[[nodiscard]] std::optional<Color> ParseColor(std::string_view text);
/// ParseColor for literals in code: magenta (and a log line) for a malformed string.
[[nodiscard]] Color Hex(std::string_view text);
/// The colour with its alpha replaced (0..1).
[[nodiscard]] inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

}  // namespace eng
