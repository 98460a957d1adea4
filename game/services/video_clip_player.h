#pragma once
// The platform's video player as a scene component: prepares a clip from resources, plays it on
// unscaled time and keeps its current frame in a texture (when a renderer draws this run; headless
// runs decode the same frames without one).
#include <string>

#include "engine/core/core.h"
#include "engine/platform/video_player.h"
#include "engine/render/gpu_handle.h"

namespace Container::Video {

class VideoClipPlayer : public eng::ComponentT<VideoClipPlayer> {
    SF_COMPONENT(VideoClipPlayer)
  public:
    /// Resource path of the clip, without extension ("Video/HowToPlay").
    std::string clip;
    bool isLooping = true;

    template <class V>
    void Fields(V& v) {
        v("clip", clip);
        v("isLooping", isLooping);
    }

    /// Starts preparing (the file is opened in the next frame).
    void Prepare();
    [[nodiscard]] bool isPrepared() const { return player_.GetState() == eng::VideoPlayer::State::Ready; }
    /// Preparing failed for good (missing or unreadable clip); the reason is in error().
    [[nodiscard]] bool hasFailed() const { return failed_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    /// The output texture; null until a frame was uploaded (and always without a renderer).
    [[nodiscard]] eng::TextureHandle texture() const { return texture_; }
    void Play();
    [[nodiscard]] bool isPlaying() const { return player_.IsPlaying(); }
    void Stop();
    /// Frees the output texture; the next frame shown makes a new one.
    void ReleaseTexture();

    /// The decoder (frame size, position, frame counter).
    [[nodiscard]] const eng::VideoPlayer& player() const { return player_; }

    void Update() override;
    void OnDestroy() override;

  private:
    void Open();
    void Upload();

    eng::VideoPlayer player_;
    eng::TextureHandle texture_{};
    uint64_t uploaded_ = 0;
    bool preparing_ = false;
    bool failed_ = false;
    bool playRequested_ = false;
    std::string error_;
};

}  // namespace Container::Video
