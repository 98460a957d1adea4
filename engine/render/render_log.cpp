#include "engine/render/render_log.h"

#include <string>

#include "engine/core/log.h"

namespace eng::render_detail {

void Log(Level level, std::string_view id, std::string_view text) {
    // "<module>.<id>: text" through the engine log, so tests and the state dump see it.
    const LogLevel l = level == Level::Info      ? LogLevel::Info
                       : level == Level::Warning ? LogLevel::Warning
                                                 : LogLevel::Error;
    eng::Log::Write(l, "render." + std::string(id) + ": " + std::string(text));
}

}  // namespace eng::render_detail
