#pragma once
// Log lines of the platform module: "platform.<id>: <text>" in the engine log; the id is stable.
#include <string_view>

namespace eng::platform_detail {

enum class Level { Info, Warning, Error };

void Log(Level level, std::string_view id, std::string_view text);

}  // namespace eng::platform_detail
