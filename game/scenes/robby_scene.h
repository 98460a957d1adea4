#pragma once
// The lobby "AlPvP_Robby": the map cards in a pager with page dots, the play-mode choice, the computer
// level stars, the start button, the how-to-play video panel and the review button.
#include "engine/core/core.h"

void BuildRobbyScene(eng::Scene& scene);
/// Registers "AlPvP_Robby".
void RegisterRobbyScene();

namespace Robby {
/// Resource paths of the card previews, page order (Go board, Janggi board, Line, Stage).
inline constexpr const char* kCardPreviews[4] = {"UI/Cards/baduk", "UI/Cards/janggi", "UI/Cards/line",
                                                 "UI/Cards/stage"};
/// Resource path of the how-to-play video.
inline constexpr const char* kHowToPlayVideo = "Video/HowToPlay";
}  // namespace Robby
