#pragma once
// Texts the app shell shows (lobby cards and buttons, the how-to-play panel, the loading captions), by
// their localization keys, the Korean source texts. The shipped table holds every one of them; the
// shared popup texts are in game/services/localization_keys.h.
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
/// The thinking computer, chosen beside the level stars.
inline constexpr std::string_view Master = "마스터";
inline constexpr std::string_view Play = "게임 시작";
inline constexpr std::string_view HowToPlay = "게임 방법";
inline constexpr std::string_view Rate = "평가하기";
inline constexpr std::string_view HowToPlayHint = "돌을 누른 채 끌었다 놓으면 끈 방향으로 날아갑니다";

inline constexpr std::string_view Wait = "잠시만 기다려 주세요";
inline constexpr std::string_view Loading = "불러오는 중";

inline constexpr std::array kAll = {
    Tagline,   BadukName, BadukInfo,     JanggiName, JanggiInfo,  LineName,  LineInfo,
    StageName, StageInfo, VsComputer,    TwoPlayers, LinePlayers, StageNext, Play,
    HowToPlay, Rate,      HowToPlayHint, Wait,       Loading,     Master,
};

}  // namespace Container::Shell::Texts
