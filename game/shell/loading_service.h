#pragma once
// Setting up the loading service: component types for prefab files, and the service's objects as the
// persistent service scene holds them.
#include <array>
#include <string_view>

#include "engine/core/core.h"

namespace Container::Loading {

/// Registers the loading components under their names. Safe to call again.
void RegisterLoadingTypes();

/// Localization keys of the overlays' captions (the shipped table holds them).
inline constexpr std::string_view kWaitKey = "잠시만 기다려 주세요";
inline constexpr std::string_view kLoadingKey = "불러오는 중";
inline constexpr std::array kLoadingKeys = {kWaitKey, kLoadingKey};

struct LoadingServiceDesc {
    /// Draw order of the service's canvas: above every screen and above popups.
    int sortOrder = 1100;
};

/// Builds the service into the scene being built (or under `parent`); returns the root:
///   "LoadingManager"    Canvas + LoadingManager
///     "LoadingCommon"   LoadingCommon (Common): its "Root" (hidden) dims the screen and shows a card
///                       with the spinner "Spinner" and a caption
///     "LoadingScene"    LoadingScene (Scene): its "Root" (hidden) covers the screen and shows a card
///                       with a caption, the percentage "Percentage" and the bar "Fill"
eng::GameObject* BuildLoadingService(const LoadingServiceDesc& desc = {}, eng::Transform* parent = nullptr);

}  // namespace Container::Loading
