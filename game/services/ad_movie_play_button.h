#pragma once
// A ready-made button that plays a rewarded video and runs its scene-configured actions once the
// reward was earned.
#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_event.h"
#include "game/services/ad_types.h"

namespace Container::Ads {

class AdMoviePlayButton : public eng::ComponentT<AdMoviePlayButton> {
    SF_COMPONENT(AdMoviePlayButton)
  public:
    /// Run when a video this button asked for ended with the reward.
    eng::UiEvent<> onRewardSucess;
    Advertiser advertiserType = Advertiser::Admob;

    template <class V>
    void Fields(V& v) {
        v("advertiserType", advertiserType);
    }

    /// What a click does: asks the ad front for a video.
    void OnClicked();

    void Awake() override;
    void OnDestroy() override;

  private:
    eng::Handle<eng::Button> btnRewared;
    int clickToken_ = 0;
};

}  // namespace Container::Ads
