#include "game/services/ad_admob.h"

#include <cmath>
#include <sstream>

namespace Container::Ads {
namespace {
std::string Amount(double a) {
    std::ostringstream s;
    if (std::floor(a) == a)
        s << static_cast<long long>(a);
    else
        s << a;
    return s.str();
}
}  // namespace

void AdAdmob::OnInitialize() {
    eng::Handle<AdAdmob> self(this);
    TestNetwork::Initialize([self] {
        AdAdmob* me = self.Get();
        if (!me || !me->isRewardUse || me->rewardAd) return;
        auto& ad = *(me->rewardAd = std::make_unique<TestNetwork::RewardedAd>(me->rewardID));
        ad.SetHost(me->gameObject());
        ad.LoadAd();
        me->tokenClosed_ = ad.OnAdClosed.AddListener([self](const std::string& t) {
            if (AdAdmob* a = self.Get()) a->HandleRewardedAdClosed(t);
        });
        me->tokenReward_ = ad.OnUserEarnedReward.AddListener([self](const TestNetwork::Reward& r) {
            if (AdAdmob* a = self.Get()) a->HandleUserEarnedReward(r);
        });
        me->tokenLoadFailed_ = ad.OnAdFailedToLoad.AddListener([self](const std::string& d) {
            if (AdAdmob* a = self.Get()) a->HandleRewardedAdFailedToLoad(d);
        });
        // A show that fails is reported like a load that did: the caller hears Fail, a new ad is asked for.
        me->tokenShowFailed_ = ad.OnAdFailedToShow.AddListener([self](const std::string& d) {
            if (AdAdmob* a = self.Get()) a->HandleRewardedAdFailedToShow(d);
        });
    });
}

void AdAdmob::Report(AdResultType result) {
    AdResult caller = std::move(OnRewardResult);
    OnRewardResult = nullptr;
    if (caller) caller(result);
}

void AdAdmob::ShowRewardVideo(AdResult result) {
    // Replacing a waiting caller would leave it without an answer for good.
    if (OnRewardResult) {
        eng::Log::Warning("AdAdmob: a rewarded video is already showing; this request fails");
        if (result) result(AdResultType::Fail);
        return;
    }
    OnRewardResult = std::move(result);
    if (rewardAd && rewardAd->IsLoaded()) {
        isRewared_ = false;
        rewardAd->Show();  // the outcome comes through the events (a failed show at once)
        return;
    }
    Report(AdResultType::Fail);
    if (rewardAd) rewardAd->LoadAd();
}

void AdAdmob::HandleUserEarnedReward(const TestNetwork::Reward& reward) {
    eng::Log::Info("[동영상광고 보상지급]보상타입 :" + reward.type + " / 보상개수 :" + Amount(reward.amount));
    isRewared_ = true;
}

void AdAdmob::HandleRewardedAdClosed(const std::string& text) {
    eng::Log::Info("비디오 종료 : " + text);
    const bool earned = isRewared_;
    isRewared_ = false;
    Report(earned ? AdResultType::Sucess : AdResultType::Fail);
    if (rewardAd) rewardAd->LoadAd();
}

void AdAdmob::HandleRewardedAdFailedToLoad(const std::string& description) {
    eng::Log::Warning("AdAdmob: rewarded ad failed to load: " + description);
}

void AdAdmob::HandleRewardedAdFailedToShow(const std::string& description) {
    eng::Log::Warning("AdAdmob: rewarded ad failed to show: " + description);
    isRewared_ = false;
    Report(AdResultType::Fail);
    if (rewardAd) rewardAd->LoadAd();
}

void AdAdmob::OnDestroy() {
    if (rewardAd) {
        rewardAd->OnAdClosed.RemoveListener(tokenClosed_);
        rewardAd->OnUserEarnedReward.RemoveListener(tokenReward_);
        rewardAd->OnAdFailedToLoad.RemoveListener(tokenLoadFailed_);
        rewardAd->OnAdFailedToShow.RemoveListener(tokenShowFailed_);
        rewardAd.reset();
    }
    // The service goes only when the application does: calling back into game code now could reach
    // objects already gone, so a waiting caller is let go without an answer.
    if (OnRewardResult) eng::Log::Warning("AdAdmob: taken down while a rewarded video was showing");
    OnRewardResult = nullptr;
}

}  // namespace Container::Ads
