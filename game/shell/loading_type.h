#pragma once
// The kinds of waiting overlay the loading service shows.
#include <string>

namespace Container::Loading {

enum class LoadingType {
    None = 0,    ///< no overlay
    Common = 1,  ///< the spinner, for waits of unknown length (LoadingCommon)
    Scene = 2,   ///< percentage and filling bar of a loading operation (LoadingScene)
};

/// "None", "Common", "Scene"; the number for a value outside the enumeration.
std::string ToString(LoadingType type);

}  // namespace Container::Loading
