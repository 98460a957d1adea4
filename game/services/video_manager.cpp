/*
 * Connects a clip player's output texture to a raw image and controls the panel around them. Start
 * launches a coroutine that requests the clip and polls until it is ready or has failed. Once it
 * is ready, Update passes the texture on whenever the handles differ; a failed clip brings up a
 * text message instead.
 */
#include "game/services/video_manager.h"

#include "game/services/localization_keys.h"
#include "game/services/localization_manager.h"

namespace Container::Video {

VideoManager* VideoManager::Instance() { return dynamic_cast<VideoManager*>(eng::ResolveHandle(instance_)); }

void VideoManager::Awake() { instance_ = id(); }

void VideoManager::OnDestroy() {
    // Only the registered manager clears the entry. If a newer one has woken meanwhile, destroying
    // the older one leaves the newer registered.
    if (instance_ == id()) instance_ = {};
}

void VideoManager::Start() {
    if (mScreen && mVideoPlayer) StartCoroutine(CoPrepare(), "CoPrepare");
}

eng::Routine VideoManager::CoPrepare() {
    if (VideoClipPlayer* p = mVideoPlayer.Get()) p->Prepare();
    for (;;) {
        // Resolved again on every pass, since the player may disappear during the half-second
        // wait.
        VideoClipPlayer* p = mVideoPlayer.Get();
        if (!p) co_return;
        if (p->isPrepared()) break;
        // A clip that can never open would keep this asking forever and the panel blank.
        if (p->hasFailed()) {
            ShowMessage();
            co_return;
        }
        co_await eng::Wait::Seconds{0.5f};
    }
    // The texture can still be null here when no frame has been uploaded; Update then supplies it
    // later.
    if (VideoClipPlayer* p = mVideoPlayer.Get()) screen = p->texture();
    if (eng::RawImage* img = mScreen.Get()) img->SetTexture(screen);
}

void VideoManager::Update() {
    // The player makes its texture when the first frame arrives and again after a release.
    VideoClipPlayer* p = mVideoPlayer.Get();
    eng::RawImage* img = mScreen.Get();
    if (!p || !img || !p->isPrepared() || p->texture().IsNull()) return;
    // The first test notices a new texture from the player, the second an image that was given
    // some other texture.
    if (!(p->texture() == screen) || !(img->texture.external == screen)) {
        screen = p->texture();
        img->SetTexture(screen);
    }
}

void VideoManager::ShowMessage() {
    if (eng::RawImage* img = mScreen.Get()) img->SetEnabled(false);
    if (eng::Text* t = txt_Message.Get()) {
        t->text = Container::Localization::Translate(Container::Localization::Keys::VideoMissing,
                                                     Container::Localization::Keys::VideoMissing);
        t->gameObject()->SetActive(true);
    }
}

void VideoManager::Show(bool autoPlay) {
    if (eng::GameObject* r = root.Get()) r->SetActive(true);
    if (autoPlay) PlayVideo();
}

void VideoManager::PlayVideo() {
    VideoClipPlayer* p = mVideoPlayer.Get();
    if (!p) return;
    if (p->hasFailed()) {
        ShowMessage();
        return;
    }
    // This may come before the clip is open, as the player remembers the request.
    p->Play();
}

void VideoManager::Hide() {
    if (eng::GameObject* r = root.Get()) r->SetActive(false);
}

void VideoManager::StopVideo() {
    VideoClipPlayer* p = mVideoPlayer.Get();
    if (!p || !p->isPlaying()) return;
    p->Stop();
    p->ReleaseTexture();
    // The texture was just destroyed, so neither the field nor the image may keep its handle.
    screen = {};
    if (eng::RawImage* img = mScreen.Get()) img->SetTexture({});
}

bool VideoManager::isPanelShown() const {
    eng::GameObject* r = root.Get();
    return r && r->activeInHierarchy();
}

bool VideoManager::isShowingMessage() const {
    eng::Text* t = txt_Message.Get();
    return t && t->gameObject()->activeInHierarchy();
}

}  // namespace Container::Video
