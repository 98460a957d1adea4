#pragma once
// The localization keys of the services module and the ones several modules share (popup titles and
// button labels). Keys are the Korean source texts. Every module that shows text keeps one list like
// this (game/game_texts.h gathers them); the shipped table must hold every key of every list.
#include <array>
#include <span>
#include <string_view>

namespace Container::Localization {

/// One module's keys, for the table test and the fetch tool.
struct KeyList {
    std::string_view module;
    std::span<const std::string_view> keys;
};

}  // namespace Container::Localization

namespace Container::Localization::Keys {

// Shared popup texts.
inline constexpr std::string_view GameOver = "게임 종료";
inline constexpr std::string_view QuitQuestion = "게임을 종료하시겠습니까?";
inline constexpr std::string_view NetworkError = "네트워크 오류";
inline constexpr std::string_view NetworkErrorBody = "네트워크 연결 확인 후 재접속 해주세요";

// Popup button labels: the label keys for the popup's button table (one per button kind but None).
inline constexpr std::string_view ButtonYes = "예";
inline constexpr std::string_view ButtonNo = "아니오";
inline constexpr std::string_view ButtonConfirm = "확인";
inline constexpr std::string_view ButtonClose = "닫기";
inline constexpr std::string_view ButtonRePlay = "다시하기";
inline constexpr std::string_view ButtonGoHome = "홈으로";
inline constexpr std::string_view ButtonFinishGame = "종료";
inline constexpr std::string_view ButtonStart = "시작";
inline constexpr std::string_view ButtonNext = "다음";
inline constexpr std::string_view ButtonReward = "보상 받기";

// The test advertisement and the how-to-play video.
inline constexpr std::string_view AdBadge = "테스트 광고";
inline constexpr std::string_view AdNotice = "테스트 광고입니다. 실제 광고가 아닙니다.";
inline constexpr std::string_view AdCountdown = "보상까지";
inline constexpr std::string_view AdEarned = "보상 획득! 닫으면 받습니다";
inline constexpr std::string_view VideoMissing = "게임 방법 영상을 재생할 수 없습니다";

inline constexpr std::array kAll = {
    GameOver,    QuitQuestion, NetworkError, NetworkErrorBody, ButtonYes,    ButtonNo,   ButtonConfirm,
    ButtonClose, ButtonRePlay, ButtonGoHome, ButtonFinishGame, ButtonStart,  ButtonNext, ButtonReward,
    AdBadge,     AdNotice,     AdCountdown,  AdEarned,         VideoMissing,
};

}  // namespace Container::Localization::Keys
