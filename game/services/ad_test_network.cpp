#include "game/services/ad_test_network.h"

#include <cmath>

#include "engine/ui/ui.h"
#include "game/services/localization_manager.h"
#include "game/shell/app_platform.h"

namespace Container::Ads::TestNetwork {
namespace {
bool& Initialized() {
    static bool on = false;
    return on;
}

std::string L(const std::string& key) {
    auto* loc = Container::Localization::LocalizationManager::Instance();
    return loc ? loc->GetText(key) : key;
}

// Texts of the test advertisement (keys of the localization table).
constexpr const char* kBadge = "테스트 광고";
constexpr const char* kNotice = "테스트 광고입니다. 실제 광고가 아닙니다.";
constexpr const char* kCountdown = "보상까지";
constexpr const char* kEarned = "보상 획득! 닫으면 받습니다";

eng::Routine CoInitialize(std::function<void()> done) {
    co_await eng::Wait::NextFrame{};
    Initialized() = true;
    if (done) done();
}
}  // namespace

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
    long long loadSerial = 0;
    float left = 0;
    bool rewarded = false;
    eng::Handle<eng::GameObject> host;
    eng::Handle<eng::GameObject> screen;
    eng::Handle<eng::Text> number;
    eng::Handle<eng::Text> caption;
    eng::Handle<eng::UiImage> ring;

    void Closed(const std::string& how) {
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
    if (!s || s->loadSerial != serial || s->phase != Phase::Loading) co_return;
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
    s->phase = Phase::Idle;
    if (s->owner) s->owner->OnAdFailedToLoad.Invoke(why);
}
}  // namespace

void RewardedAd::State::Tick(float dt) {
    if (phase != Phase::Showing) return;
    if (!rewarded) {
        left = std::max(0.0f, left - dt);
        if (left <= 0) {
            rewarded = true;
            const Config& c = Settings();
            if (owner) owner->OnUserEarnedReward.Invoke(Reward{c.rewardType, c.rewardAmount});
        }
    }
    if (eng::Text* t = number.Get())
        t->text = rewarded ? "★" : std::to_string(static_cast<int>(std::ceil(left)));
    if (eng::UiImage* r = ring.Get()) {
        const float total = std::max(0.001f, Settings().rewardSeconds);
        r->fillAmount = 1.0f - left / total;
    }
    if (rewarded)
        if (eng::Text* t = caption.Get()) t->text = L(kEarned);
}

void RewardedAd::State::Build(std::weak_ptr<State> self) {
    using namespace eng;
    GameObject* canvas = Ui::CreateCanvas("TestAd", Settings().sortOrder);
    if (GameObject* h = host.Get()) canvas->transform().SetParent(&h->transform(), false);
    screen = Handle<GameObject>(canvas);
    auto* runner = canvas->AddComponent<TestAdScreen>();
    runner->ad_ = std::move(self);

    // An opaque backdrop that takes every tap: nothing of the game can be pressed under the ad.
    Ui::CreateImage("Backdrop", canvas, Ui::Stretch(-2000, -2000, -2000, -2000), Hex("#17161C"));

    GameObject* badge = Ui::CreateElement("Badge", canvas, Ui::AnchoredAt({0, 1}, {32, -40}, {236, 60}));
    Ui::CreateImage("Chip", badge, Ui::Stretch(), Hex("#B5473A"), Sprites::Rounded(16), ImageType::Sliced);
    Ui::CreateLabel("Label", badge, Ui::Stretch(12, 4, 12, 4),
                    {.text = L(kBadge) + " · TEST",
                     .fontSize = 26,
                     .color = Hex("#FFFFFF"),
                     .bold = true,
                     .bestFit = true});

    Button* close = Ui::CreateButton("Close", canvas, Ui::AnchoredAt({1, 1}, {-32, -32}, {84, 84}),
                                     {.label = "×",
                                      .color = Hex("#FFFFFF2E"),
                                      .pressedColor = Hex("#FFFFFF55"),
                                      .radius = 42,
                                      .fontSize = 38});
    std::weak_ptr<State> closeRef = runner->ad_;
    close->onClick.AddListener([closeRef] {
        if (auto s = closeRef.lock())
            if (s->phase == Phase::Showing) s->Closed(s->rewarded ? "completed" : "closed before the reward");
    });

    GameObject* card = Ui::CreatePanel("Creative", canvas, Ui::Centered({600, 820}, {0, 10}));
    Ui::CreateLabel("Title", card, Ui::Top(80, 48),
                    {.text = "Stoneflick", .fontSize = 56, .color = Hex("#3A2E25"), .bold = true});
    Ui::CreateLabel("Notice", card, Ui::Top(80, 132, 40),
                    {.text = L(kNotice), .fontSize = 28, .color = Hex("#7A6A5C"), .bestFit = true});

    // The advertised "product": a small wooden board with a few stones on it.
    GameObject* board = Ui::CreateElement("Board", card, Ui::Centered({440, 300}, {0, 50}));
    Ui::CreateImage("Shadow", board, Ui::Stretch(-24, -30, -24, -18), Hex("#00000030"),
                    Sprites::Shadow(24, 18), ImageType::Sliced);
    Ui::CreateImage("Wood", board, Ui::Stretch(), Hex("#D9B77E"), Sprites::Rounded(24), ImageType::Sliced);
    for (int i = 1; i < 6; ++i) {
        const float f = i / 6.0f;
        Ui::CreateImage("Line", board, {{0, f}, {1, f}, {0.5f, 0.5f}, {0, 0}, {-48, 2}}, Hex("#5A3A1E80"));
        Ui::CreateImage("Line", board, {{f, 0}, {f, 1}, {0.5f, 0.5f}, {0, 0}, {2, -48}}, Hex("#5A3A1E80"));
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
        Ui::CreateImage("Shade", g, Ui::Centered({84, 84}, {3, -5}), Hex("#00000045"), Sprites::Circle());
        Ui::CreateImage("Body", g, Ui::Stretch(), Hex(st.black ? "#26262B" : "#F2F0EA"), Sprites::Circle());
        Ui::CreateImage("Shine", g, Ui::Centered({30, 30}, {-16, 18}),
                        Hex(st.black ? "#FFFFFF30" : "#FFFFFFC0"), Sprites::Circle());
    }

    GameObject* timer = Ui::CreateElement("Countdown", card, Ui::Bottom({200, 200}, 96));
    Ui::CreateImage("Track", timer, Ui::Stretch(), Hex("#E6D5B8"), Sprites::Circle());
    UiImage* fill = Ui::CreateImage("Progress", timer, Ui::Stretch(), Hex("#E2703A"), Sprites::Circle(),
                                    ImageType::Filled);
    fill->fillMethod = FillMethod::Radial360;
    fill->fillAmount = 0;
    ring = Handle<UiImage>(fill);
    Ui::CreateImage("Hole", timer, Ui::Stretch(18, 18, 18, 18), Hex("#FFF8EC"), Sprites::Circle());
    number =
        Handle<Text>(Ui::CreateLabel("Seconds", timer, Ui::Stretch(20, 20, 20, 20),
                                     {.text = "", .fontSize = 64, .color = Hex("#3A2E25"), .bold = true}));
    caption = Handle<Text>(
        Ui::CreateLabel("Caption", card, Ui::Bottom({540, 60}, 28),
                        {.text = L(kCountdown), .fontSize = 30, .color = Hex("#7A6A5C"), .bestFit = true}));

    Ui::CreateLabel(
        "Footer", canvas, Ui::Bottom({640, 48}, 40),
        {.text = "Test advertisement · no real ad is shown", .fontSize = 24, .color = Hex("#7A6A5C")});
    Tick(0);
}

RewardedAd::RewardedAd(std::string adUnitId) : s_(std::make_shared<State>()) {
    s_->owner = this;
    s_->unit = std::move(adUnitId);
}

RewardedAd::~RewardedAd() {
    s_->owner = nullptr;
    if (s_->phase == State::Phase::Showing) {
        s_->phase = State::Phase::Idle;
        if (eng::GameObject* g = s_->screen.Get()) eng::Destroy(g);
    }
}

const std::string& RewardedAd::adUnitId() const { return s_->unit; }
void RewardedAd::SetHost(eng::GameObject* host) { s_->host = eng::Handle<eng::GameObject>(host); }

void RewardedAd::LoadAd() {
    if (s_->phase == State::Phase::Showing) {
        eng::Log::Warning("TestAdNetwork: LoadAd while an ad is showing; ignored");
        return;
    }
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
float RewardedAd::secondsLeft() const { return s_->left; }

void RewardedAd::Close() {
    if (s_->phase == State::Phase::Showing)
        s_->Closed(s_->rewarded ? "completed" : "closed before the reward");
}

void TestAdScreen::Update() {
    if (auto s = ad_.lock()) s->Tick(eng::Time::unscaledDeltaTime());
}

void TestAdScreen::OnDestroy() {
    // Taken down from outside (its scene went away): the waiting caller still hears that it ended.
    if (auto s = ad_.lock())
        if (s->phase == RewardedAd::State::Phase::Showing && s->screen.Get() == nullptr)
            s->Closed("taken down");
}

}  // namespace Container::Ads::TestNetwork
