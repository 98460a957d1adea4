#pragma once
// One ad network behind the ad front (AdManager).
#include "engine/core/core.h"
#include "game/services/ad_types.h"

namespace Container::Ads {

class Adbase : public eng::Component {
  public:
    /// The network this component serves.
    Advertiser advertiser = Advertiser::Admob;
    [[nodiscard]] Advertiser Type() const { return advertiser; }

    /// Sets the network's SDK up (called by AdManager one frame after it starts).
    virtual void OnInitialize() = 0;
    /// Shows a rewarded video; `result` hears how it went.
    virtual void ShowRewardVideo(AdResult result) = 0;

  protected:
    template <class V>
    void AdbaseFields(V& v) {
        v("advertiser", advertiser);
    }
};

}  // namespace Container::Ads
