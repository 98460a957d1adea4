#pragma once
// The texts of Stage mode. Keys are the Korean source texts (the shipped table holds each of them in
// Korean and English; game/game_texts.h gathers kAll); where a text has a number in it, {0} stands for it.
#include <array>
#include <string>
#include <string_view>

namespace Stage::Texts {

inline constexpr std::string_view StageTitle = "Stage {0}";
inline constexpr std::string_view StartBody = "{0}번의 찬스 안에 백돌을 떨어뜨리세요";
inline constexpr std::string_view ClearTitle = "Stage Clear";
inline constexpr std::string_view ClearBody = "미션 성공";
inline constexpr std::string_view FailTitle = "Game Over";
inline constexpr std::string_view FailBody = "미션 실패";
inline constexpr std::string_view AllClearedTitle = "스테이지 클리어";
inline constexpr std::string_view AllClearedBody =
    "모든 스테이지가 클리어 되었습니다.\n다음 스테이지 추가 업데이트를 기다려 주세요!";
/// The table holds a text of several lines line by line (a cell holds no line break).
inline constexpr std::string_view AllClearedLine1 = "모든 스테이지가 클리어 되었습니다.";
inline constexpr std::string_view AllClearedLine2 = "다음 스테이지 추가 업데이트를 기다려 주세요!";
inline constexpr std::string_view BrokenTitle = "스테이지 오류";
inline constexpr std::string_view BrokenBody = "스테이지 {0} 파일이 손상되어 열 수 없습니다.";
inline constexpr std::string_view Chance = "Chance {0}";
inline constexpr std::string_view Seconds = "{0}초";
inline constexpr std::string_view Hearts = " x 무제한";
inline constexpr std::string_view LevelLabel = "레벨";
inline constexpr std::string_view ShotsLabel = "찬스";
inline constexpr std::string_view TimeLabel = "시간";
/// The hint button, and the line the level's result adds when the hint was used.
inline constexpr std::string_view HintButton = "힌트";
inline constexpr std::string_view HintUsed = "힌트를 사용했습니다";

/// Every key of the table that Stage mode asks for.
inline constexpr std::array kAll = {
    StageTitle,      StartBody,       ClearTitle,  ClearBody,  FailTitle, FailBody, AllClearedTitle,
    AllClearedLine1, AllClearedLine2, BrokenTitle, BrokenBody, Chance,    Seconds,  Hearts,
    LevelLabel,      ShotsLabel,      TimeLabel,   HintButton, HintUsed,
};

/// The text of `key` in the device's language (the key itself without a localization service or a
/// row), with {0} replaced by `arg` when given.
std::string Get(std::string_view key);
std::string Get(std::string_view key, const std::string& arg);

}  // namespace Stage::Texts
