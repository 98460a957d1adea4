/*
 * Plays the part of a rewarded-video SDK inside the game: a timed coroutine stands for the
 * download and a canvas built in code stands for the video. The work happens on one shared state
 * block, which moves from Idle through Loading and Loaded to Showing and back to Idle. The ad
 * object owns that block, while the load task, the close button and the screen component hold weak
 * references. A load must have finished before a show succeeds; from then on the screen
 * component's update drives the countdown and the reward.
 */
#include "game/services/ad_test_network.h"

#include <cmath>

#include "engine/ui/ui.h"
#include "game/services/localization_keys.h"
#include "game/services/localization_manager.h"
#include "game/shell/app_platform.h"
#include "game/ui/palette.h"

namespace Container::Ads::TestNetwork {
namespace {
bool& Initialized() {
    static bool on = false;
    return on;
}

std::string L(std::string_view key) { return Container::Localization::Translate(key, key); }

namespace Keys = Container::Localization::Keys;

// Waits a frame so that `done` does not run inside the caller's Initialize call. The flag is set
// first, so the callback already sees IsInitialized() return true.
eng::Routine CoInitialize(std::function<void()> done) {
    co_await eng::Wait::NextFrame{};
    Initialized() = true;
    if (done) done();
}
}  // namespace

// Values are read when they are needed: loadSeconds at LoadAd, rewardSeconds at Show and again in
// each countdown Tick for the ring, the reward itself when it is earned. Changing rewardSeconds
// during an ad therefore rescales the ring but not the time left.
Config& Settings() {
    static Config c;
    return c;
}

void Initialize(std::function<void()> onComplete) {
    eng::RunTask(CoInitialize(std::move(onComplete)), "TestAdInit");
}

bool IsInitialized() { return Initialized(); }

struct RewardedAd::State {
    enum class Phase { Idle, Loading, Loaded, Showing };
    RewardedAd* owner = nullptr;  // cleared when the ad object goes; events then go nowhere
    std::string unit;
    Phase phase = Phase::Idle;
    // Number of the latest LoadAd. After two calls in a row the first task wakes with 1, finds 2
    // here and stops, so one answer comes from the newer request.
    long long loadSerial = 0;
    float left = 0;
    bool rewarded = false;
    eng::Handle<eng::GameObject> host;
    eng::Handle<eng::GameObject> screen;
    eng::Handle<eng::Text> number;
    eng::Handle<eng::Text> caption;
    eng::Handle<eng::UiImage> ring;

    void Closed(const std::string& how) {
        // Leaving Showing comes first: destroying the screen also reaches TestAdScreen::OnDestroy,
        // which would otherwise report a second close. It also lets an OnAdClosed handler call
        // LoadAd at once.
        phase = Phase::Idle;
        if (eng::GameObject* g = screen.Get()) eng::Destroy(g);
        screen.Reset();
        if (owner) owner->OnAdClosed.Invoke(how);
    }
    void Tick(float dt);
    void Build(std::weak_ptr<State> self);
};

namespace {
eng::Routine CoLoad(std::weak_ptr<RewardedAd::State> weak, long long serial, float seconds) {
    using Phase = RewardedAd::State::Phase;
    // Without a network the request fails at once (next frame); otherwise the ad arrives after a moment.
    if (Container::App::NetworkReachable())
        co_await eng::Wait::RealSeconds{seconds};
    else
        co_await eng::Wait::NextFrame{};
    auto s = weak.lock();
    // The wait gave others time to act: the ad may be gone or a newer LoadAd may have taken over.
    // In those cases this task ends without an event.
    if (!s || s->loadSerial != serial || s->phase != Phase::Loading) co_return;
    // The network is asked again here because it can drop during the wait. An empty unit is also
    // reported only now, so LoadAd itself raises no failure.
    std::string why;
    if (s->unit.empty())
        why = "Invalid ad unit id";
    else if (!Container::App::NetworkReachable())
        why = "No network connection";
    if (why.empty()) {
        s->phase = Phase::Loaded;
        eng::Log::Info("TestAdNetwork: rewarded ad loaded for " + s->unit);
        co_return;
    }
    // Set before the event, so that a handler may retry with LoadAd; set afterwards, it would
    // overwrite the new Loading phase.
    s->phase = Phase::Idle;
    if (s->owner) s->owner->OnAdFailedToLoad.Invoke(why);
}
}  // namespace

void RewardedAd::State::Tick(float dt) {
    if (phase != Phase::Showing) return;
    if (!rewarded) {
        // Clamped at zero, so a long frame cannot make the number negative or fill the ring past
        // 1.
        left = std::max(0.0f, left - dt);
        if (left <= 0) {
            // Marked before the event, so the reward is given once per showing and a handler that
            // closes the ad gets "completed".
            rewarded = true;
            const Config& c = Settings();
            if (owner) owner->OnUserEarnedReward.Invoke(Reward{c.rewardType, c.rewardAmount});
        }
    }
    // Rounded up: 4.2 seconds left shows 5 and 0.3 shows 1, so a zero never appears before the
    // star.
    if (eng::Text* t = number.Get())
        t->text = rewarded ? "★" : std::to_string(static_cast<int>(std::ceil(left)));
    if (eng::UiImage* r = ring.Get()) {
        // The lower bound avoids dividing by zero when rewardSeconds is 0. With 5 seconds in total
        // and 2 left the ring is filled to 0.6.
        const float total = std::max(0.001f, Settings().rewardSeconds);
        r->fillAmount = 1.0f - left / total;
    }
    if (rewarded)
        if (eng::Text* t = caption.Get()) t->text = L(Keys::AdEarned);
}

// Builds the whole screen in code and ends with a first Tick. Show must have set the phase,
// `rewarded` and `left` beforehand.
void RewardedAd::State::Build(std::weak_ptr<State> self) {
    using namespace eng;
    GameObject* canvas = Ui::CreateCanvas("TestAd", Settings().sortOrder);
    if (GameObject* h = host.Get()) canvas->transform().SetParent(&h->transform(), false);
    screen = Handle<GameObject>(canvas);
    auto* runner = canvas->AddComponent<TestAdScreen>();
    runner->ad_ = std::move(self);

    // An opaque backdrop that takes every tap: nothing of the game can be pressed under the ad.
    Ui::CreateImage("Backdrop", canvas, Ui::Stretch(-2000, -2000, -2000, -2000), Palette::kFloor);

    GameObject* badge = Ui::CreateElement("Badge", canvas, Ui::AnchoredAt({0, 1}, {32, -40}, {236, 60}));
    Ui::CreateImage("Chip", badge, Ui::Stretch(), Palette::kDanger, Sprites::Rounded(16), ImageType::Sliced);
    Ui::CreateLabel("Label", badge, Ui::Stretch(12, 4, 12, 4),
                    {.text = L(Keys::AdBadge) + " · TEST",
                     .fontSize = 26,
                     .color = Palette::kWhite,
                     .bold = true,
                     .bestFit = true});

    Button* close = Ui::CreateButton("Close", canvas, Ui::AnchoredAt({1, 1}, {-32, -32}, {84, 84}),
                                     {.label = "×",
                                      .color = Palette::kGlass,
                                      .pressedColor = Palette::kGlassPressed,
                                      .radius = 42,
                                      .fontSize = 38});
    // Copied from the runner because `self` has already been moved from. A weak reference keeps
    // the button from holding the state alive.
    std::weak_ptr<State> closeRef = runner->ad_;
    // The phase check makes a second tap, after the ad has closed, do nothing.
    close->onClick.AddListener([closeRef] {
        if (auto s = closeRef.lock())
            if (s->phase == Phase::Showing) s->Closed(s->rewarded ? "completed" : "closed before the reward");
    });

    GameObject* card = Ui::CreatePanel("Creative", canvas, Ui::Centered({600, 820}, {0, 10}));
    Ui::CreateLabel("Title", card, Ui::Top(80, 48),
                    {.text = "Stoneflick", .fontSize = 56, .color = Palette::kText, .bold = true});
    Ui::CreateLabel(
        "Notice", card, Ui::Top(80, 132, 40),
        {.text = L(Keys::AdNotice), .fontSize = 28, .color = Palette::kMutedText, .bestFit = true});

    // The advertised "product": a small wooden board with a few stones on it.
    GameObject* board = Ui::CreateElement("Board", card, Ui::Centered({440, 300}, {0, 50}));
    Ui::CreateImage("Shadow", board, Ui::Stretch(-24, -30, -24, -18), Palette::kShadowSoft,
                    Sprites::Shadow(24, 18), ImageType::Sliced);
    Ui::CreateImage("Wood", board, Ui::Stretch(), Palette::kGoWood, Sprites::Rounded(24), ImageType::Sliced);
    for (int i = 1; i < 6; ++i) {
        // Five lines in each direction split the board into sixths; i = 3 gives 0.5, the middle.
        const float f = i / 6.0f;
        Ui::CreateImage("Line", board, {{0, f}, {1, f}, {0.5f, 0.5f}, {0, 0}, {-48, 2}},
                        Palette::kGridOnWood);
        Ui::CreateImage("Line", board, {{f, 0}, {f, 1}, {0.5f, 0.5f}, {0, 0}, {2, -48}},
                        Palette::kGridOnWood);
    }
    struct Stone {
        Vec2 at;
        bool black;
    };
    const Stone stones[] = {
        {{-140, 60}, true}, {{-40, -40}, false}, {{70, 70}, true}, {{150, -60}, false}, {{10, 40}, false}};
    for (const auto& st : stones) {
        GameObject* g =
            Ui::CreateElement(st.black ? "BlackStone" : "WhiteStone", board, Ui::Centered({84, 84}, st.at));
        Ui::CreateImage("Shade", g, Ui::Centered({84, 84}, {3, -5}), Palette::kShadowStone,
                        Sprites::Circle());
        Ui::CreateImage("Body", g, Ui::Stretch(), st.black ? Palette::kBlackStone : Palette::kWhiteStone,
                        Sprites::Circle());
        Ui::CreateImage("Shine", g, Ui::Centered({30, 30}, {-16, 18}),
                        st.black ? Palette::kGlassDarkShine : Palette::kGlassShine, Sprites::Circle());
    }

    GameObject* timer = Ui::CreateElement("Countdown", card, Ui::Bottom({200, 200}, 96));
    Ui::CreateImage("Track", timer, Ui::Stretch(), Palette::kPanelBorder, Sprites::Circle());
    UiImage* fill = Ui::CreateImage("Progress", timer, Ui::Stretch(), Palette::kPrimary, Sprites::Circle(),
                                    ImageType::Filled);
    fill->fillMethod = FillMethod::Radial360;
    fill->fillAmount = 0;
    // Tick reaches the ring, number and caption through handles and tests each one, because the
    // canvas can be destroyed before the state is.
    ring = Handle<UiImage>(fill);
    // A disc in the panel colour, inset by 18 on each side, covers the middle of the 200-wide fill
    // and leaves a band that reads as a ring.
    Ui::CreateImage("Hole", timer, Ui::Stretch(18, 18, 18, 18), Palette::kPanel, Sprites::Circle());
    number =
        Handle<Text>(Ui::CreateLabel("Seconds", timer, Ui::Stretch(20, 20, 20, 20),
                                     {.text = "", .fontSize = 64, .color = Palette::kText, .bold = true}));
    caption = Handle<Text>(Ui::CreateLabel(
        "Caption", card, Ui::Bottom({540, 60}, 28),
        {.text = L(Keys::AdCountdown), .fontSize = 30, .color = Palette::kMutedText, .bestFit = true}));

    Ui::CreateLabel(
        "Footer", canvas, Ui::Bottom({640, 48}, 40),
        {.text = "Test advertisement · no real ad is shown", .fontSize = 24, .color = Palette::kMutedText});
    // Fills in the number and ring without using up time; otherwise the number would stay blank
    // until the first update. With rewardSeconds at 0 the reward event already fires here, inside
    // Show.
    Tick(0);
}

RewardedAd::RewardedAd(std::string adUnitId) : s_(std::make_shared<State>()) {
    s_->owner = this;
    s_->unit = std::move(adUnitId);
}

RewardedAd::~RewardedAd() {
    // Cleared before the screen is destroyed, so nothing that still holds the state can raise an
    // event on a dying object.
    s_->owner = nullptr;
    if (s_->phase == State::Phase::Showing) {
        s_->phase = State::Phase::Idle;
        if (eng::GameObject* g = s_->screen.Get()) eng::Destroy(g);
    }
}

const std::string& RewardedAd::adUnitId() const { return s_->unit; }
// Read when the screen is built, so a change during a showing counts from the next one.
void RewardedAd::SetHost(eng::GameObject* host) { s_->host = eng::Handle<eng::GameObject>(host); }

void RewardedAd::LoadAd() {
    if (s_->phase == State::Phase::Showing) {
        eng::Log::Warning("TestAdNetwork: LoadAd while an ad is showing; ignored");
        return;
    }
    // The ad already in hand is kept and no event is raised. A call while Loading, by contrast,
    // starts the wait over under a new serial.
    if (s_->phase == State::Phase::Loaded) return;
    s_->phase = State::Phase::Loading;
    eng::RunTask(CoLoad(s_, ++s_->loadSerial, Settings().loadSeconds), "TestAdLoad");
}

bool RewardedAd::IsLoaded() const { return s_->phase == State::Phase::Loaded; }
bool RewardedAd::IsShowing() const { return s_->phase == State::Phase::Showing; }

bool RewardedAd::Show() {
    std::string why;
    if (s_->phase != State::Phase::Loaded)
        why = "Ad is not ready";
    else if (!Container::App::NetworkReachable())
        why = "No network connection";
    if (!why.empty()) {
        // Dropped before the event, so a handler can request a new ad. An ad that was not ready
        // keeps its phase, so a running load goes on.
        if (s_->phase == State::Phase::Loaded) s_->phase = State::Phase::Idle;  // a loaded ad is used up
        OnAdFailedToShow.Invoke(why);
        return false;
    }
    s_->phase = State::Phase::Showing;
    s_->rewarded = false;
    s_->left = Settings().rewardSeconds;
    s_->Build(s_);
    eng::Log::Info("TestAdNetwork: showing a test rewarded ad");
    return true;
}

eng::GameObject* RewardedAd::screen() const { return s_->screen.Get(); }
// After an early close this keeps the value it stopped at until the next Show.
float RewardedAd::secondsLeft() const { return s_->left; }

void RewardedAd::Close() {
    if (s_->phase == State::Phase::Showing)
        s_->Closed(s_->rewarded ? "completed" : "closed before the reward");
}

void TestAdScreen::Update() {
    // Unscaled time keeps the countdown running while game time is slowed or paused.
    if (auto s = ad_.lock()) s->Tick(eng::Time::unscaledDeltaTime());
}

// Also runs after an ordinary close, but by then the phase is Idle and nothing more is reported.
void TestAdScreen::OnDestroy() {
    // Taken down from outside (its scene went away): the waiting caller still hears that it ended.
    if (auto s = ad_.lock())
        if (s->phase == RewardedAd::State::Phase::Showing && s->screen.Get() == nullptr)
            s->Closed("taken down");
}

}  // namespace Container::Ads::TestNetwork
