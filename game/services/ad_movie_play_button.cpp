/*
 * Turns a button click into a rewarded video request and raises onRewardSucess only when the
 * answer is Sucess; other results pass silently.
 */
#include "game/services/ad_movie_play_button.h"

#include "game/services/ad_manager.h"

namespace Container::Ads {

void AdMoviePlayButton::Awake() {
    eng::Button* b = gameObject()->GetComponent<eng::Button>();
    if (!b) b = gameObject()->AddComponent<eng::Button>();
    btnRewared = eng::Handle<eng::Button>(b);
    eng::Handle<AdMoviePlayButton> self(this);
    // The listener holds a handle, not this, so a click after the component is gone does nothing.
    // The token lets OnDestroy remove it.
    clickToken_ = b->onClick.AddListener([self] {
        if (AdMoviePlayButton* me = self.Get()) me->OnClicked();
    });
}

void AdMoviePlayButton::OnClicked() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    eng::Handle<AdMoviePlayButton> self(this);
    ads->ShowRewardVideo(advertiserType, [self](AdResultType r) {
        // The button's screen may have gone while the video played.
        AdMoviePlayButton* me = self.Get();
        if (me && r == AdResultType::Sucess) me->onRewardSucess.Invoke();
    });
}

void AdMoviePlayButton::OnDestroy() {
    if (eng::Button* b = btnRewared.Get()) b->onClick.RemoveListener(clickToken_);
}

}  // namespace Container::Ads
