/*
 * Drives the platform's video decoder from the frame update and copies its picture into a texture.
 * Prepare and an early Play only set flags; the next Update opens the clip, starts it if asked,
 * advances it and uploads the frame. A failed open is final, because failed_ makes later Prepare
 * and Play calls return at once.
 */
#include "game/services/video_clip_player.h"

#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace Container::Video {
namespace {
eng::Renderer* CurrentRenderer() {
    auto* rs = eng::RenderSystem::Find();
    return rs ? rs->renderer() : nullptr;
}
}  // namespace

void VideoClipPlayer::Prepare() {
    if (isPrepared() || failed_) return;
    preparing_ = true;
}

void VideoClipPlayer::Open() {
    // Cleared before anything can fail, so Update does not try to open the clip again every frame.
    preparing_ = false;
    const std::string path = clip.empty() ? std::string() : eng::Resources::Resolve(clip);
    if (path.empty()) {
        failed_ = true;
        error_ = "video '" + clip + "' not found";
        eng::Log::Error("VideoClipPlayer: " + error_);
        return;
    }
    if (!player_.Open(path)) {
        failed_ = true;
        error_ = player_.Error();
        eng::Log::Error("VideoClipPlayer: " + error_);
        return;
    }
    player_.SetLoop(isLooping);
    eng::Log::Info("VideoClipPlayer: prepared " + clip + " (" + std::to_string(player_.Width()) + "x" +
                   std::to_string(player_.Height()) + ")");
    Upload();
    if (playRequested_) player_.Play();
}

void VideoClipPlayer::Play() {
    if (failed_) return;
    if (!isPrepared()) {
        // Playing before the clip is open starts it as soon as it is.
        playRequested_ = true;
        Prepare();
        return;
    }
    player_.SetLoop(isLooping);
    player_.Play();
}

void VideoClipPlayer::Stop() {
    // Also cancels a Play that is still waiting, so Open will not start the clip later.
    playRequested_ = false;
    player_.Stop();
}

void VideoClipPlayer::ReleaseTexture() {
    if (texture_.IsNull()) return;
    if (eng::Renderer* r = CurrentRenderer()) r->DestroyTexture(texture_);
    texture_ = {};
    // Forgetting the version lets Upload send the same frame again. If frame 12 was the last one
    // uploaded, keeping 12 would leave the texture null until frame 13.
    uploaded_ = 0;
}

void VideoClipPlayer::Upload() {
    const uint8_t* rgba = player_.FrameRgba();
    eng::Renderer* r = CurrentRenderer();
    if (!rgba || !r || player_.FrameVersion() == uploaded_) return;
    // A handle can be set and still be unknown to the current renderer, in which case a new
    // texture is needed.
    if (texture_.IsNull() || !r->IsValid(texture_)) {
        eng::Image img(player_.Width(), player_.Height());
        img.pixels.assign(rgba, rgba + img.pixels.size());
        texture_ = r->CreateTexture(img, {.mipmaps = false, .repeat = false});
    } else {
        r->UpdateTexture(texture_, player_.Width(), player_.Height(), rgba);
    }
    uploaded_ = player_.FrameVersion();
}

void VideoClipPlayer::Update() {
    if (preparing_) Open();
    if (player_.IsPlaying()) player_.Update(eng::Time::unscaledDeltaTime());
    Upload();
}

void VideoClipPlayer::OnDestroy() { ReleaseTexture(); }

}  // namespace Container::Video
