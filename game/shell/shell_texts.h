#pragma once
// Texts the app shell shows (lobby cards and buttons, the how-to-play panel, the test advertisement),
// by their localization keys, the Korean source texts. The shipped table holds every one of them.
#include <array>
#include <string_view>

namespace Container::Shell::Texts {

inline constexpr std::string_view Tagline = "돌을 튕겨 판 밖으로!";
inline constexpr std::string_view BadukName = "바둑판 대결";
inline constexpr std::string_view BadukInfo = "바둑판 위에서 컴퓨터나 친구와 한 판";
inline constexpr std::string_view JanggiName = "장기판 대결";
inline constexpr std::string_view JanggiInfo = "장기짝을 튕겨 상대 진영을 비우세요";
inline constexpr std::string_view LineName = "라인";
inline constexpr std::string_view LineInfo = "목표선에 가장 가깝게 멈추면 승리";
inline constexpr std::string_view StageName = "스테이지";
inline constexpr std::string_view StageInfo = "제한된 샷으로 목표 돌을 모두 떨어뜨리세요";
inline constexpr std::string_view VsComputer = "컴퓨터와 대결";
inline constexpr std::string_view TwoPlayers = "둘이서 대결";
inline constexpr std::string_view LinePlayers = "2~6명이 한 기기로 번갈아 플레이";
inline constexpr std::string_view StageNext = "다음 스테이지";
inline constexpr std::string_view Play = "게임 시작";
inline constexpr std::string_view HowToPlay = "게임 방법";
inline constexpr std::string_view Rate = "평가하기";
inline constexpr std::string_view HowToPlayHint = "돌을 누른 채 끌었다 놓으면 끈 방향으로 날아갑니다";
inline constexpr std::string_view VideoMissing = "게임 방법 영상을 재생할 수 없습니다";
inline constexpr std::string_view Close = "닫기";
inline constexpr std::string_view AdBadge = "테스트 광고";
inline constexpr std::string_view AdNotice = "테스트 광고입니다. 실제 광고가 아닙니다.";
inline constexpr std::string_view AdCountdown = "보상까지";
inline constexpr std::string_view AdEarned = "보상 획득! 닫으면 받습니다";
inline constexpr std::string_view NetworkErrorTitle = "네트워크 오류";
inline constexpr std::string_view NetworkErrorBody = "네트워크 연결 확인 후 재접속 해주세요";
inline constexpr std::string_view QuitTitle = "게임 종료";
inline constexpr std::string_view QuitBody = "게임을 종료하시겠습니까?";

inline constexpr std::array kAll = {
    Tagline,     BadukName, BadukInfo,         JanggiName,       JanggiInfo,  LineName,  LineInfo,
    StageName,   StageInfo, VsComputer,        TwoPlayers,       LinePlayers, StageNext, Play,
    HowToPlay,   Rate,      HowToPlayHint,     VideoMissing,     Close,       AdBadge,   AdNotice,
    AdCountdown, AdEarned,  NetworkErrorTitle, NetworkErrorBody, QuitTitle,   QuitBody,
};

}  // namespace Container::Shell::Texts
