// Rewarded videos through the ad front and the built-in test network: one result per request, on
// every path (watched, closed early, no network, a second request, an unknown network).
#include "boot_fixture.h"
#include "game/services/ad_admob.h"
#include "game/services/ad_manager.h"
#include "game/services/ad_movie_play_button.h"

namespace shelltest {
namespace {

using namespace Container::Ads;
// AdCalls keeps its results as ints, so the expected values are cast once here and compared as
// whole vectors, which checks the number of answers along with their value.
constexpr int kSucess = static_cast<int>(AdResultType::Sucess);
constexpr int kFail = static_cast<int>(AdResultType::Fail);

class AdsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The waits in the tests are built around these 2 seconds: 0.5 or 0.8 closes too early,
        // while 2.1, 2.2 or 2.5 in total earns the reward. Change it and those waits must change
        // with it.
        TestNetwork::Settings().rewardSeconds = 2.0f;
    }
    /// The service scene with its ad front initialized; with `waitForAd` until the first ad is in.
    AdAdmob* StartAds(bool waitForAd = true) {
        LoadAndWait("Container");
        Frames(3);
        auto* admob = FindComponent<AdAdmob>();
        // EXPECT with an early return, because gtest's ASSERT macros work only in functions that
        // return void.
        EXPECT_NE(admob, nullptr);
        if (!admob) return nullptr;
        // rewardAd is created when the front initializes its network, some frames after the scene
        // has loaded. Pass false for `waitForAd` when there is no network, since the second wait
        // would then run out and fail the test.
        EXPECT_TRUE(RunUntil([&] { return admob->rewardAd != nullptr; }, 1));
        if (waitForAd) {
            EXPECT_TRUE(RunUntil([&] { return admob->rewardAd->IsLoaded(); }, 2));
        }
        return admob;
    }
    // Null while no ad is on screen, so tests also use it to check that an ad has closed or never
    // opened.
    eng::GameObject* AdScreen(AdAdmob& a) { return a.rewardAd ? a.rewardAd->screen() : nullptr; }
    void TapClose(AdAdmob& a) {
        eng::GameObject* screen = AdScreen(a);
        ASSERT_NE(screen, nullptr);
        TapOn(*screen->transform().Find("Close")->gameObject().GetComponent<eng::Button>());
    }
};

// Follows one ad through its stages: showing, reward earned at 2 seconds, result delivered on
// close. A second ad, closed after 0.5 seconds, must fail although the first one was earned.
TEST_F(AdsTest, WatchingToTheEndEarnsTheRewardOnce) {
    AdAdmob* admob = StartAds();
    AdCalls calls;
    AdManager::Instance()->ShowRewardVideo(Advertiser::Admob, calls.Callback());
    eng::GameObject* screen = AdScreen(*admob);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(admob->rewardAd->IsShowing());
    // Clearly a test: the badge says so.
    eng::Text* badge = screen->transform().Find("Badge/Label")->gameObject().GetComponent<eng::Text>();
    EXPECT_NE(badge->text.find("TEST"), std::string::npos);
    Seconds(1.0f);
    EXPECT_FALSE(eng::Log::Contains("[동영상광고 보상지급]"));
    // One of the 2 seconds has passed, so the countdown reads 1.
    EXPECT_EQ(
        screen->transform().Find("Creative/Countdown/Seconds")->gameObject().GetComponent<eng::Text>()->text,
        "1");
    // 1.0 + 1.1 = 2.1 seconds, just past the reward time.
    Seconds(1.1f);
    EXPECT_TRUE(eng::Log::Contains("[동영상광고 보상지급]보상타입 :Reward / 보상개수 :1"));
    // The reward is earned, but the caller hears only when the ad is closed.
    EXPECT_TRUE(calls.results.empty());
    TapClose(*admob);
    EXPECT_EQ(calls.results, std::vector<int>{kSucess});
    EXPECT_TRUE(eng::Log::Contains("비디오 종료 : completed"));
    EXPECT_EQ(AdScreen(*admob), nullptr);
    // Long enough for a stray second result to show up and for the next ad to load, which the
    // check on IsLoaded below relies on.
    Seconds(3);
    EXPECT_EQ(calls.results, std::vector<int>{kSucess});
    // The next ad is on its way, and the reward of this one does not carry over.
    EXPECT_TRUE(admob->rewardAd->IsLoaded());
    AdCalls next;
    AdManager::Instance()->ShowRewardVideo(Advertiser::Admob, next.Callback());
    Seconds(0.5f);
    TapClose(*admob);
    EXPECT_EQ(next.results, std::vector<int>{kFail});
}

TEST_F(AdsTest, ClosingBeforeTheEndFails) {
    AdAdmob* admob = StartAds();
    AdCalls calls;
    AdManager::Instance()->ShowRewardVideo(Advertiser::Admob, calls.Callback());
    Seconds(0.8f);
    TapClose(*admob);
    EXPECT_EQ(calls.results, std::vector<int>{kFail});
    EXPECT_FALSE(eng::Log::Contains("[동영상광고 보상지급]"));
    Seconds(3);
    EXPECT_EQ(calls.results, std::vector<int>{kFail});
}

TEST_F(AdsTest, WithoutANetworkTheRequestFailsAtOnce) {
    struct Case {
        const char* name;
        bool loseNetworkAfterLoad;
    } cases[] = {{"no network from the start", false}, {"network lost after the ad loaded", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarts the fixture by hand so that each case begins with a fresh engine. gtest's own
        // SetUp came before the loop and its TearDown follows it, so the calls stay paired.
        TearDown();
        SetUp();
        // Has to be set before StartAds, because the first load begins there. With true the ad
        // gets in and the network is dropped afterwards; with false the load itself fails.
        platform.network = c.loseNetworkAfterLoad;
        AdAdmob* admob = StartAds(c.loseNetworkAfterLoad);
        ASSERT_NE(admob, nullptr);
        if (!c.loseNetworkAfterLoad) {
            Seconds(1);
            EXPECT_FALSE(admob->rewardAd->IsLoaded());
            EXPECT_TRUE(eng::Log::Contains("failed to load: No network connection"));
        }
        // Changes something only in the second case, where an ad is already loaded and the request
        // must fail all the same.
        platform.network = false;
        AdCalls calls;
        AdManager::Instance()->ShowRewardVideo(Advertiser::Admob, calls.Callback());
        // No frame has run since the request, so the failure must have been delivered from inside
        // ShowRewardVideo.
        EXPECT_EQ(calls.results, std::vector<int>{kFail});  // in the same call
        EXPECT_EQ(AdScreen(*admob), nullptr);
        Seconds(2);
        EXPECT_EQ(calls.results, std::vector<int>{kFail});
        // With the network back the next request is served.
        platform.network = true;
        admob->rewardAd->LoadAd();
        ASSERT_TRUE(RunUntil([&] { return admob->rewardAd->IsLoaded(); }, 2));
        AdCalls again;
        AdManager::Instance()->ShowRewardVideo(Advertiser::Admob, again.Callback());
        EXPECT_NE(AdScreen(*admob), nullptr);
        EXPECT_TRUE(again.results.empty());
    }
}

// The second request is refused at once and must not disturb the first, whose video runs 0.5 + 2 =
// 2.5 seconds and so earns its reward.
TEST_F(AdsTest, ASecondRequestWhileAVideoShowsFailsAndTheFirstKeepsItsResult) {
    AdAdmob* admob = StartAds();
    AdCalls first, second;
    AdManager::Instance()->ShowRewardVideo(Advertiser::Admob, first.Callback());
    Seconds(0.5f);
    AdManager::Instance()->ShowRewardVideo(Advertiser::Admob, second.Callback());
    EXPECT_EQ(second.results, std::vector<int>{kFail});
    EXPECT_TRUE(first.results.empty());
    Seconds(2);
    TapClose(*admob);
    EXPECT_EQ(first.results, std::vector<int>{kSucess});
    EXPECT_EQ(second.results, std::vector<int>{kFail});
}

// The callback makes a new request while the first result is still being delivered. One tap on
// Close therefore produces two answers, and neither caller may be left waiting.
TEST_F(AdsTest, ACallerThatAsksAgainFromItsCallbackIsAnsweredToo) {
    AdAdmob* admob = StartAds();
    AdCalls again;
    std::vector<int> first;
    AdManager::Instance()->ShowRewardVideo(Advertiser::Admob, [&](AdResultType r) {
        first.push_back(static_cast<int>(r));
        // The next ad is not in yet: this one fails at once, and is not lost.
        AdManager::Instance()->ShowRewardVideo(Advertiser::Admob, again.Callback());
    });
    Seconds(0.3f);
    TapClose(*admob);
    EXPECT_EQ(first, std::vector<int>{kFail});
    EXPECT_EQ(again.results, std::vector<int>{kFail});
    EXPECT_FALSE(admob->HasWaitingCaller());
}

TEST_F(AdsTest, ANetworkWithoutAnImplementationAnswersFail) {
    StartAds();
    AdCalls calls;
    AdManager::Instance()->ShowRewardVideo(Advertiser::Other, calls.Callback());
    EXPECT_EQ(calls.results, std::vector<int>{kFail});
    // The number in the message is the value of Advertiser::Other. Asking for an unregistered
    // network must not add one, so the count stays at 1.
    EXPECT_TRUE(eng::Log::Contains("AdManager: no ad network 1 is registered"));
    EXPECT_EQ(AdManager::Instance()->networkCount(), 1);
}

TEST_F(AdsTest, TheFrontTakesTheFirstImplementationOfANetwork) {
    // Both components answer for the same network, and their IDs tell them apart. The front is
    // created last, when both already exist.
    eng::SceneManager::Register("TwoNetworks", [](eng::Scene&) {
        auto* a = eng::GameObject::Create("First")->AddComponent<AdAdmob>();
        a->rewardID = "first";
        auto* b = eng::GameObject::Create("Second")->AddComponent<AdAdmob>();
        b->rewardID = "second";
        eng::GameObject::Create("Front")->AddComponent<AdManager>();
    });
    LoadAndWait("TwoNetworks");
    Frames(4);
    auto* ad = dynamic_cast<AdAdmob*>(AdManager::Instance()->Network(Advertiser::Admob));
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->rewardID, "first");
    // Only the registered one was initialized.
    EXPECT_NE(ad->rewardAd, nullptr);
    // The component that was passed over must stay without an ad, or two would be loading for one
    // network.
    EXPECT_EQ(Get<AdAdmob>("Second")->rewardAd, nullptr);
}

TEST_F(AdsTest, TheAdCoversTheScreenAndTakesItsTaps) {
    AdAdmob* admob = StartAds();
    int clicks = 0;
    eng::GameObject* canvas = eng::Ui::CreateCanvas("Game", 10);
    eng::Button* under =
        eng::Ui::CreateButton("Under", canvas, eng::Ui::Centered({400, 200}), {.label = "under"});
    under->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    // Shows that the button can be hit at this spot, so the count staying at 1 later is due to the
    // ad above it. After the close the same tap counts again and gives 2.
    TapOn(*under);
    ASSERT_EQ(clicks, 1);
    AdManager::Instance()->ShowRewardVideo(Advertiser::Admob, [](AdResultType) {});
    Frames(1);
    TapOn(*under);
    EXPECT_EQ(clicks, 1);
    TapClose(*admob);
    TapOn(*under);
    EXPECT_EQ(clicks, 2);
}

// Three rounds on one counter: closed early leaves it at 0, watched for 2.2 seconds makes it 1,
// and a button destroyed during the video leaves it at 1.
TEST_F(AdsTest, ThePlayButtonRunsItsActionsOnlyForAnEarnedReward) {
    AdAdmob* admob = StartAds();
    eng::GameObject* canvas = eng::Ui::CreateCanvas("Game", 10);
    eng::Button* b =
        eng::Ui::CreateButton("Watch", canvas, eng::Ui::Centered({400, 120}, {0, -400}), {.label = "watch"});
    auto* play = b->gameObject()->AddComponent<AdMoviePlayButton>();
    int rewarded = 0;
    play->onRewardSucess.AddListener([&] { ++rewarded; });
    Frames(1);

    TapOn(*b);
    ASSERT_NE(AdScreen(*admob), nullptr);
    Seconds(0.5f);
    TapClose(*admob);
    EXPECT_EQ(rewarded, 0);

    // Closing an ad starts loading the next one. A tap before it is in would fail at once and show
    // no video.
    ASSERT_TRUE(RunUntil([&] { return admob->rewardAd->IsLoaded(); }, 2));
    TapOn(*b);
    Seconds(2.2f);
    TapClose(*admob);
    EXPECT_EQ(rewarded, 1);

    // A button whose screen went while the video played runs nothing and breaks nothing.
    ASSERT_TRUE(RunUntil([&] { return admob->rewardAd->IsLoaded(); }, 2));
    TapOn(*b);
    // Takes the button and its AdMoviePlayButton along with the canvas, so the earned result
    // arrives when its receiver is gone.
    eng::Destroy(canvas);
    Seconds(2.2f);
    TapClose(*admob);
    EXPECT_EQ(rewarded, 1);
}

// The service goes only with the application: it does not call back into game code that may be gone.
TEST_F(AdsTest, TakingTheServiceDownLetsTheWaitingCallerGoQuietly) {
    AdAdmob* admob = StartAds();
    AdCalls calls;
    AdManager::Instance()->ShowRewardVideo(Advertiser::Admob, calls.Callback());
    // Past the 2 seconds, so the reward is already earned and only the result on close is
    // outstanding; even then the caller must hear nothing.
    Seconds(2.5f);
    eng::GameObject* screen = AdScreen(*admob);
    ASSERT_NE(screen, nullptr);
    // A handle can still be asked whether its object exists after the destruction, which the raw
    // pointer cannot.
    eng::Handle<eng::GameObject> screenHandle(screen);
    eng::DestroyImmediate(admob->gameObject());
    Frames(2);
    EXPECT_TRUE(calls.results.empty());
    EXPECT_FALSE(screenHandle.IsValid());
    EXPECT_TRUE(eng::Log::Contains("AdAdmob: taken down while a rewarded video was showing"));
}

}  // namespace
}  // namespace shelltest
