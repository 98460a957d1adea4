#pragma once
// The navigator toggle of the duel screen and the cue shown while navigation is on, by their
// localization keys (the Korean source texts). The shipped table holds every one of them.
#include <array>
#include <string_view>

namespace Pvp::NavigationTexts {

inline constexpr std::string_view Toggle = "시점";
inline constexpr std::string_view CueTitle = "시점 이동 중";
inline constexpr std::string_view CueGestures = "한 손가락: 돌리기 · 두 손가락: 확대/축소";
inline constexpr std::string_view CueBack = "버튼을 다시 누르면 돌을 튕길 수 있어요";

inline constexpr std::array kAll = {Toggle, CueTitle, CueGestures, CueBack};

}  // namespace Pvp::NavigationTexts
