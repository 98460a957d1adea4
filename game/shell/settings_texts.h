#pragma once
// Texts of the lobby's settings screen, by their localization keys (the Korean source texts). The
// shipped table holds every one of them.
#include <array>
#include <string_view>

namespace Container::Shell::SettingsTexts {

inline constexpr std::string_view Title = "설정";
inline constexpr std::string_view Music = "배경음악";
inline constexpr std::string_view Effects = "효과음";
inline constexpr std::string_view Language = "언어";
inline constexpr std::string_view DeviceLanguage = "기기 설정";
inline constexpr std::string_view Korean = "한국어";
inline constexpr std::string_view English = "영어";
inline constexpr std::string_view AimAssist = "조준 화살표";
inline constexpr std::string_view AimAssistHint = "돌을 끌 때 방향과 힘을 보여줍니다";
inline constexpr std::string_view ResetProgress = "진행 초기화";
inline constexpr std::string_view ResetQuestion = "스테이지 진행을 처음부터 다시 시작할까요?";
inline constexpr std::string_view ResetDone = "진행이 초기화되었습니다";

inline constexpr std::array kAll = {
    Title,   Music,     Effects,       Language,      DeviceLanguage, Korean,
    English, AimAssist, AimAssistHint, ResetProgress, ResetQuestion,  ResetDone,
};

}  // namespace Container::Shell::SettingsTexts
