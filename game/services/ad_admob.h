#pragma once
// Rewarded videos from the mobile ads SDK (here the built-in test network, ad_test_network.h).
#include <memory>
#include <string>

#include "game/core/derived_component.h"
#include "game/services/ad_base.h"
#include "game/services/ad_config.h"
#include "game/services/ad_test_network.h"

namespace Container::Ads {

class AdAdmob : public DerivedComponentT<AdAdmob, Adbase> {
    SF_COMPONENT(AdAdmob)
  public:
    /// Whether rewarded videos are set up.
    bool isRewardUse = true;
    /// The network's ad unit for rewarded videos (configuration).
    std::string rewardID = kRewardedAdUnitId;

    template <class V>
    void Fields(V& v) {
        AdbaseFields(v);
        v("isRewardUse", isRewardUse);
        v("rewardID", rewardID);
    }

    void OnInitialize() override;
    /// One result per call: `Sucess` when the reward was earned before the ad closed, `Fail` when no ad
    /// was ready, it could not be shown, it was closed early, or another video is still showing.
    void ShowRewardVideo(AdResult result) override;

    /// The SDK's rewarded-ad object, made once the SDK is initialized.
    std::unique_ptr<TestNetwork::RewardedAd> rewardAd;
    /// Someone waits for the current video.
    [[nodiscard]] bool HasWaitingCaller() const { return static_cast<bool>(OnRewardResult); }

    void OnDestroy() override;

  protected:
    [[nodiscard]] bool IsRewared() const { return isRewared_; }

  private:
    void HandleUserEarnedReward(const TestNetwork::Reward& reward);
    void HandleRewardedAdClosed(const std::string& text);
    void HandleRewardedAdFailedToLoad(const std::string& description);
    void HandleRewardedAdFailedToShow(const std::string& description);
    /// Calls the waiting caller once and forgets it first, so a caller that asks again at once is kept.
    void Report(AdResultType result);

    AdResult OnRewardResult;
    bool isRewared_ = false;
    int tokenClosed_ = 0, tokenReward_ = 0, tokenLoadFailed_ = 0, tokenShowFailed_ = 0;
};

}  // namespace Container::Ads
