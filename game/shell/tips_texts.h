#pragma once
// The lobby's tips ticker (one line at the bottom of the lobby): how to flick, the modes, the camera,
// by their localization keys (the Korean source texts). The shipped table holds every one of them.
#include <array>
#include <string_view>

namespace Container::Shell::Tips {

inline constexpr std::string_view HowToFlick = "돌을 누르고 끌었다 놓으면 끈 방향으로 날아가요";
inline constexpr std::string_view Strength = "길게, 빠르게 끌수록 더 세게 날아가요";
inline constexpr std::string_view ShortDrag = "너무 짧게 끌면 샷이 취소돼요";
inline constexpr std::string_view LoseAll = "돌을 모두 떨어뜨린 쪽이 이겨요";
inline constexpr std::string_view Baduk = "바둑판 대결: 컴퓨터나 친구와 번갈아 튕겨요";
inline constexpr std::string_view Janggi = "장기판 대결: 장기짝이 제자리에 놓인 채 시작해요";
inline constexpr std::string_view Line = "라인: 목표선에 가장 가깝게 멈춘 사람이 1등";
inline constexpr std::string_view Stage = "스테이지: 정해진 샷 안에 목표 돌을 모두 떨어뜨려요";
inline constexpr std::string_view TwoFingers = "두 손가락으로 밀면 화면이 움직이고, 벌리면 커져요";
inline constexpr std::string_view ViewButton = "시점 버튼을 켜면 한 손가락으로 판을 돌려 볼 수 있어요";
inline constexpr std::string_view Level = "별을 눌러 컴퓨터의 실력을 골라요";

inline constexpr std::array kAll = {
    HowToFlick, Strength, ShortDrag, LoseAll, Baduk, Janggi, Line, Stage, TwoFingers, ViewButton, Level,
};

}  // namespace Container::Shell::Tips
