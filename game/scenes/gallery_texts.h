#pragma once
// The development gallery's texts (the legend of its keys, its panels and its drop zones), by their
// localization keys (the Korean source texts). The shipped table holds every one of them.
#include <array>
#include <string_view>

namespace DevGallery::Texts {

inline constexpr std::string_view Title = "개발 갤러리";
inline constexpr std::string_view Table = "목록 1,000개";
inline constexpr std::string_view DragDrop = "끌어다 놓기";
inline constexpr std::string_view Pager = "페이지 넘기기";
inline constexpr std::string_view PopupNone = "팝업: 그대로";
inline constexpr std::string_view PopupAlpha = "팝업: 페이드";
inline constexpr std::string_view PopupScale = "팝업: 확대";
inline constexpr std::string_view PopupLeft = "팝업: 왼쪽에서";
inline constexpr std::string_view PopupTop = "팝업: 위에서";
inline constexpr std::string_view LoadingSpinner = "로딩: 스피너";
inline constexpr std::string_view LoadingProgress = "로딩: 진행률";
inline constexpr std::string_view Back = "로비로";
inline constexpr std::string_view PopupBody = "팝업 등장 애니메이션 미리보기";
// The drag-and-drop board: each zone says how it takes an item.
inline constexpr std::string_view ZoneSwapDistance = "교체 · 거리";
inline constexpr std::string_view ZoneSwapOverlap = "교체 · 겹침";
inline constexpr std::string_view ZoneLockDistance = "고정 · 거리";
inline constexpr std::string_view ZoneLockOverlap = "고정 · 겹침";
inline constexpr std::string_view ZoneBin = "여기 놓으면 돌아가요";
inline constexpr std::string_view DragHint = "돌을 칸에 끌어다 놓아 보세요";

inline constexpr std::array kAll = {
    Title,           Table,
    DragDrop,        Pager,
    PopupNone,       PopupAlpha,
    PopupScale,      PopupLeft,
    PopupTop,        LoadingSpinner,
    LoadingProgress, Back,
    PopupBody,       ZoneSwapDistance,
    ZoneSwapOverlap, ZoneLockDistance,
    ZoneLockOverlap, ZoneBin,
    DragHint,
};

}  // namespace DevGallery::Texts
