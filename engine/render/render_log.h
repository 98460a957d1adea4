#pragma once
// Log lines of the render module: "render.<id>: <text>" in the engine log; the id is stable.
#include <string_view>

namespace eng::render_detail {

enum class Level { Info, Warning, Error };

void Log(Level level, std::string_view id, std::string_view text);

}  // namespace eng::render_detail
