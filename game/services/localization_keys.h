#pragma once
// The localization keys the game asks for, in one place: the shipped table must hold every one of
// them (its test reads these lists). Keys are the Korean source texts.
#include <array>
#include <string_view>

namespace Container::Localization::Keys {

// Asked for by the game's code.
inline constexpr std::string_view Menu = "메뉴";
inline constexpr std::string_view MenuBody = "메뉴를 선택해주세요";
inline constexpr std::string_view GameOver = "게임 종료";
inline constexpr std::string_view QuitQuestion = "게임을 종료하시겠습니까?";
inline constexpr std::string_view LineGameOver = "게임이 종료되었습니다.";
inline constexpr std::string_view LineWinner = "1등 플레이어 :";
inline constexpr std::string_view NetworkError = "네트워크 오류";
inline constexpr std::string_view NetworkErrorBody = "네트워크 연결 확인 후 재접속 해주세요";
inline constexpr std::string_view Fallen = "낙";
inline constexpr std::string_view Draw = "무승부! 입니다";
inline constexpr std::string_view Player1Wins = "플레이어1 승리!";
inline constexpr std::string_view Player2Wins = "플레이어2 승리!";
inline constexpr std::string_view ComputerWins = "알까고 승리!";
inline constexpr std::string_view GoalDistance = "목표 거리";
inline constexpr std::string_view StartQuestion = "게임을 시작하시겠습니까?";

inline constexpr std::array kCodeKeys = {
    Menu,   MenuBody, GameOver,    QuitQuestion, LineGameOver, LineWinner,   NetworkError,  NetworkErrorBody,
    Fallen, Draw,     Player1Wins, Player2Wins,  ComputerWins, GoalDistance, StartQuestion,
};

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

inline constexpr std::array kSceneKeys = {
    ButtonYes,    ButtonNo,         ButtonConfirm, ButtonClose, ButtonRePlay,
    ButtonGoHome, ButtonFinishGame, ButtonStart,   ButtonNext,  ButtonReward,
};

}  // namespace Container::Localization::Keys
