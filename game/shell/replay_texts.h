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

inline constexpr std::array kAll = {Watch, Badge, ReplayOver, Pause, Resume, Step, Exit, Diverged, Refused};

}  // namespace Container::Shell::ReplayTexts
