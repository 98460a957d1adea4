// What the desktop and the browser video players share: how a failure leaves the player.
#include "engine/platform/platform_log.h"
#include "engine/platform/video_player.h"

namespace eng {

bool VideoPlayer::Fail(const std::string& why) {
    Close();  // drops a half-opened decoder; the backend's Close knows its type
    state_ = State::Failed;
    error_ = why;
    platform_detail::Log(platform_detail::Level::Error, "video.open", why);
    return false;
}

}  // namespace eng
