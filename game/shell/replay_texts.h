#pragma once
// Texts of the replays (the result popup's button, the viewer, the refusals), by their localization
// keys, the Korean source texts. The shipped table holds every one of them.
#include <array>
#include <string_view>

namespace Container::Shell::ReplayTexts {

inline constexpr std::string_view Watch = "다시 보기";
inline constexpr std::string_view Badge = "리플레이";
inline constexpr std::string_view ReplayOver = "리플레이 종료";
inline constexpr std::string_view Pause = "일시정지";
inline constexpr std::string_view Resume = "재생";
inline constexpr std::string_view Step = "한 칸";
inline constexpr std::string_view Exit = "나가기";
inline constexpr std::string_view Diverged = "기록과 다른 결과입니다";
inline constexpr std::string_view Refused = "리플레이를 열 수 없습니다";
// Why, as the player reads it (the log keeps the technical detail).
inline constexpr std::string_view NotAReplay = "리플레이가 아닙니다";
inline constexpr std::string_view CutShort = "리플레이가 중간에 잘렸습니다";
inline constexpr std::string_view Damaged = "손상되었거나 변경된 리플레이입니다";
inline constexpr std::string_view OtherFormat = "다른 형식으로 저장된 리플레이입니다";
inline constexpr std::string_view OtherBuild = "다른 종류의 빌드에서 기록된 리플레이입니다";
inline constexpr std::string_view OtherPhysics = "다른 물리 설정으로 기록된 리플레이입니다";
inline constexpr std::string_view Unreadable = "리플레이를 읽을 수 없습니다";
inline constexpr std::string_view OtherBoard = "이 보드의 리플레이가 아닙니다";

inline constexpr std::array kAll = {Watch,       Badge,      ReplayOver,   Pause,      Resume,    Step,
                                    Exit,        Diverged,   Refused,      NotAReplay, CutShort,  Damaged,
                                    OtherFormat, OtherBuild, OtherPhysics, Unreadable, OtherBoard};

}  // namespace Container::Shell::ReplayTexts
