#pragma once
// Keyboard keys by name. The phone's back button arrives as Escape.
#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

// clang-format off
enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Escape, Space, Return, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    Up, Down, Left, Right,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count  ///< not a key: the number of keys
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// Canonical name: "A".."Z", "0".."9", "Escape", "Space", "Return", "Up", "LeftShift", "F1"...
[[nodiscard]] std::string_view KeyName(Key key);

/// Looks a key up by name, ignoring case. Also accepts "Enter" (Return), "Esc" and "Back" (Escape),
/// "UpArrow"/"DownArrow"/"LeftArrow"/"RightArrow", "Alpha0".."Alpha9", "LeftCtrl"/"RightCtrl".
[[nodiscard]] std::optional<Key> KeyFromName(std::string_view name);

}  // namespace eng
