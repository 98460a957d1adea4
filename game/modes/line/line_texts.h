#pragma once
// The texts of the Line mode, by their localization keys (the Korean source texts): those the match flow
// and the ranking ask for, and the labels of the Line screen. The shipped table holds every one of them.
#include <array>
#include <string_view>

namespace Line::Texts {

// Asked for by the match flow and the ranking (the menu's and the end popup's titles, and the button
// labels, are the shared ones of game/services/localization_keys.h and game/modes/duel/duel_texts.h).
inline constexpr std::string_view GoalDistance = "목표 거리";
inline constexpr std::string_view StartQuestion = "게임을 시작하시겠습니까?";
inline constexpr std::string_view Finished = "게임이 종료되었습니다.";
inline constexpr std::string_view Winner = "1등 플레이어 :";
/// The score cell of a stone that fell off the lane.
inline constexpr std::string_view Fallen = "낙";

// Labels of the Line screen.
inline constexpr std::string_view PlayerCount = "플레이어 수";
inline constexpr std::string_view PlayerCountHint = "함께할 인원을 고르세요";
inline constexpr std::string_view AimHint = "좌우로 옮긴 뒤 돌을 끌어 튕기세요";
inline constexpr std::string_view RankColumn = "순위";
inline constexpr std::string_view PlayerColumn = "플레이어";
inline constexpr std::string_view DistanceColumn = "남은 거리";

inline constexpr std::array kAll = {
    GoalDistance,    StartQuestion, Finished,   Winner,       Fallen,         PlayerCount,
    PlayerCountHint, AimHint,       RankColumn, PlayerColumn, DistanceColumn,
};

}  // namespace Line::Texts
