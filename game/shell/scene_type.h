#pragma once
// The game's scenes by number; the name of each value is the name of its scene.
#include <array>
#include <optional>
#include <string_view>

namespace Container::SceneManageMent {

enum class SceneType : int {
    Intro = 0,                ///< boot scene, opened first
    Container = 1,            ///< persistent service scene; loaded by name, never through this value
    AlMain = 2,               ///< no screen asks for it
    AlPvP_Robby = 3,          ///< lobby
    AlPvP_Baduk_Setting = 4,  ///< stone placement before a Go-board duel
    AlPvp_Baduk_Game = 5,     ///< Go-board duel
    AlPvp_Janggi_Game = 6,    ///< Janggi-board duel
    AlStage = 7,              ///< Stage mode
    AlLine = 8,               ///< Line mode
};

inline constexpr std::array<std::string_view, 9> kSceneNames = {
    "Intro",
    "Container",
    "AlMain",
    "AlPvP_Robby",
    "AlPvP_Baduk_Setting",
    "AlPvp_Baduk_Game",
    "AlPvp_Janggi_Game",
    "AlStage",
    "AlLine",
};

/// The scene name of a value; empty for a number outside the enumeration.
constexpr std::string_view SceneName(SceneType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(kSceneNames.size()) ? kSceneNames[i] : std::string_view{};
}

/// The value whose name is `name`, if any.
constexpr std::optional<SceneType> SceneTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kSceneNames.size(); ++i)
        if (kSceneNames[i] == name) return static_cast<SceneType>(i);
    return std::nullopt;
}

}  // namespace Container::SceneManageMent
