#pragma once
// Setting up the loading service: component types for prefab files, and the service's objects as the
// persistent service scene holds them.
#include "engine/core/core.h"

namespace Container::Loading {

/// Registers the loading components under their names. Safe to call again.
void RegisterLoadingTypes();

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
