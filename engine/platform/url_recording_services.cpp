// The automation runs' URL opener: records instead of opening.
#include "engine/platform/platform_log.h"
#include "engine/platform/platform_services.h"

namespace eng {

using platform_detail::Level;
using platform_detail::Log;

bool UrlRecordingServices::OpenUrl(const std::string& url) {
    if (url.empty()) {
        Log(Level::Warning, "open_url.empty", "no URL given");
        return false;
    }
    opened_.push_back(url);
    Log(Level::Info, "open_url.recorded", url + " (an automation run opens no browser)");
    return true;
}

}  // namespace eng
