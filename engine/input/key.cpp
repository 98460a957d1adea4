/*
 * Converts keys to names and back with one table indexed by the enum's value and a second table of
 * extra spellings. KeyName indexes the first table; KeyFromName scans it and then the aliases.
 * Both tables depend on the Key enum: the static_assert catches a missing or surplus name, but not
 * two names in the wrong order.
 */
#include "engine/input/key.h"

#include <cctype>
#include <iterator>
#include <string>

namespace eng {
namespace {

// In the order of the Key enum.
// clang-format off
constexpr std::string_view kNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Escape", "Space", "Return", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "Up", "Down", "Left", "Right",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on
static_assert(std::size(kNames) == kKeyCount, "one name per key");

// An extra spelling for lookup only; KeyName does not return these.
struct Alias {
    std::string_view name;
    Key key;
};
constexpr Alias kAliases[] = {
    {"enter", Key::Return},     {"esc", Key::Escape},           {"back", Key::Escape},
    {"uparrow", Key::Up},       {"downarrow", Key::Down},       {"leftarrow", Key::Left},
    {"rightarrow", Key::Right}, {"leftctrl", Key::LeftControl}, {"rightctrl", Key::RightControl},
    {"alpha0", Key::Digit0},    {"alpha1", Key::Digit1},        {"alpha2", Key::Digit2},
    {"alpha3", Key::Digit3},    {"alpha4", Key::Digit4},        {"alpha5", Key::Digit5},
    {"alpha6", Key::Digit6},    {"alpha7", Key::Digit7},        {"alpha8", Key::Digit8},
    {"alpha9", Key::Digit9},
};

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values other than EOF, and a plain
    // char can be negative.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// Key::Count and values outside the enum give "None" as well.
std::string_view KeyName(Key key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kNames[i] : std::string_view("None");
}

std::optional<Key> KeyFromName(std::string_view name) {
    // Starts at 1, so the text "None" gives nullopt like an unknown name.
    for (int i = 1; i < kKeyCount; ++i)
        if (EqualNoCase(kNames[i], name)) return static_cast<Key>(i);
    for (const Alias& a : kAliases)
        if (EqualNoCase(a.name, name)) return a.key;
    return std::nullopt;
}

}  // namespace eng
