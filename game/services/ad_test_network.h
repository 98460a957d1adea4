#pragma once
// The built-in test ad network: a rewarded-video SDK that needs no outside service. Loading an ad takes
// a moment and needs the network; showing it puts a full-screen test advertisement over the game,
// clearly labelled as a test, with a countdown to the reward and a close button. Closing before the end
// forfeits the reward. Events are raised on the main thread, from the frame loop.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui_event.h"

namespace Container::Ads::TestNetwork {

/// Timings of the test network (tests shorten them).
struct Config {
    float loadSeconds = 0.5f;    ///< from LoadAd to loaded, unscaled
    float rewardSeconds = 5.0f;  ///< countdown before the reward is earned, unscaled
    std::string rewardType = "Reward";
    double rewardAmount = 1;
    int sortOrder = 1300;  ///< the ad covers everything: screens, popups, curtain, loading overlays
};
Config& Settings();

/// Starts the SDK; `onComplete` runs in a later frame.
void Initialize(std::function<void()> onComplete);
[[nodiscard]] bool IsInitialized();

struct Reward {
    std::string type;
    double amount = 0;
};

class RewardedAd {
  public:
    explicit RewardedAd(std::string adUnitId);
    /// A showing ad is taken down without events.
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    [[nodiscard]] const std::string& adUnitId() const;
    /// The object the full-screen ad is put under (its scene keeps it); none: the active scene.
    void SetHost(eng::GameObject* host);
    /// Requests an ad; loaded after a moment, or OnAdFailedToLoad (no network, unknown unit).
    void LoadAd();
    [[nodiscard]] bool IsLoaded() const;
    [[nodiscard]] bool IsShowing() const;
    /// Shows the loaded ad full screen. False, with OnAdFailedToShow, when it cannot be shown.
    bool Show();

    /// The ad was closed (the argument says how far it got).
    eng::UiEvent<const std::string&> OnAdClosed;
    eng::UiEvent<const Reward&> OnUserEarnedReward;
    eng::UiEvent<const std::string&> OnAdFailedToLoad;
    eng::UiEvent<const std::string&> OnAdFailedToShow;

    /// The full-screen ad while it shows, else nullptr.
    [[nodiscard]] eng::GameObject* screen() const;
    /// Seconds left to the reward while showing (0 once earned).
    [[nodiscard]] float secondsLeft() const;
    /// What the close button does.
    void Close();

    struct State;

  private:
    std::shared_ptr<State> s_;
};

/// The component that runs a showing ad's countdown (on the ad's canvas).
class TestAdScreen : public eng::ComponentT<TestAdScreen> {
    SF_COMPONENT(TestAdScreen)
  public:
    void Update() override;
    void OnDestroy() override;

  private:
    friend class RewardedAd;
    friend struct RewardedAd::State;
    std::weak_ptr<RewardedAd::State> ad_;
};

}  // namespace Container::Ads::TestNetwork
