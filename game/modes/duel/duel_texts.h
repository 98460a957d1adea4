#pragma once
// The duel's texts by their localization keys (the Korean source texts): the match screen, the menu,
// the results and the placement screen. The shipped table holds every one of them.
#include <array>
#include <string_view>

namespace Pvp::Texts {

inline constexpr std::string_view Player1 = "플레이어1";
inline constexpr std::string_view Player2 = "플레이어2";
inline constexpr std::string_view Computer = "컴퓨터";
inline constexpr std::string_view Player1Turn = "플레이어1 차례";
inline constexpr std::string_view Player2Turn = "플레이어2 차례";
inline constexpr std::string_view ComputerTurn = "컴퓨터 차례";
/// Side 1's turn against the computer: the person is "you", not "player 1".
inline constexpr std::string_view YourTurn = "내 차례";
/// A person's first turn, until the first pick.
inline constexpr std::string_view FlickHint = "돌을 끌어서 튕기세요";
inline constexpr std::string_view Menu = "메뉴";
inline constexpr std::string_view MenuBody = "메뉴를 선택해주세요";
inline constexpr std::string_view Draw = "무승부! 입니다";
inline constexpr std::string_view Player1Wins = "플레이어1 승리!";
inline constexpr std::string_view Player2Wins = "플레이어2 승리!";
inline constexpr std::string_view ComputerWins = "알까고 승리!";
// The placement screen.
inline constexpr std::string_view PlaceHint = "알을 놓을 자리를 터치하세요";
inline constexpr std::string_view StonesLeft = "남은 알";
inline constexpr std::string_view Tap = "터치";
inline constexpr std::string_view PlaceAgain = "다시 놓기";
inline constexpr std::string_view StoneCount = "알 개수";
inline constexpr std::string_view StoneCountBody = "한 편이 가질 알의 개수를 고르세요";

inline constexpr std::array kAll = {
    Player1,   Player2,    Computer, Player1Turn, Player2Turn, ComputerTurn,   YourTurn,
    FlickHint, Menu,       MenuBody, Draw,        Player1Wins, Player2Wins,    ComputerWins,
    PlaceHint, StonesLeft, Tap,      PlaceAgain,  StoneCount,  StoneCountBody,
};

}  // namespace Pvp::Texts
