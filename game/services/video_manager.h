#pragma once
// Shows and plays the how-to-play video in the lobby's video panel.
#include "engine/core/core.h"
#include "engine/render/gpu_handle.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/services/video_clip_player.h"

namespace Container::Video {

class VideoManager : public eng::ComponentT<VideoManager> {
    SF_COMPONENT(VideoManager)
  public:
    /// The texture the video is drawn into (the player's output, once prepared).
    eng::TextureHandle screen{};
    /// The video panel.
    eng::Handle<eng::GameObject> root;
    /// The raw image that shows the texture.
    eng::Handle<eng::RawImage> mScreen;
    /// The platform's video player.
    eng::Handle<VideoClipPlayer> mVideoPlayer;
    /// Shown in the panel instead of the picture when the video cannot be played.
    eng::Handle<eng::Text> txt_Message;

    template <class V>
    void Fields(V& v) {
        v("root", root);
        v("mScreen", mScreen);
        v("mVideoPlayer", mVideoPlayer);
        v("txt_Message", txt_Message);
    }

    /// The registered manager, or nullptr.
    static VideoManager* Instance();

    /// Opens the panel; with autoPlay the video starts too.
    void Show(bool autoPlay);
    void PlayVideo();
    void Hide();
    /// Stops a playing video and releases its texture; nothing while nothing plays.
    void StopVideo();

    [[nodiscard]] bool isPanelShown() const;
    [[nodiscard]] bool isShowingMessage() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    eng::Routine CoPrepare();
    void ShowMessage();
    static inline eng::HandleId instance_{};
};

}  // namespace Container::Video
