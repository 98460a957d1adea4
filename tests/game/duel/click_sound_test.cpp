// Every button ticks: whoever built it (lobby, placement screen, count chooser, the duel's screen, the
// popups), a click on it plays the sound service's ui_click, once.
#include "duel_fixture.h"
#include "game/services/sound_player.h"
#include "game/services/ui_click_sound.h"

namespace duel {
namespace {

// One listener feeds two counters: clicks_ counts the clicks the UI system reports, and ticking_
// counts those during which click_ was playing. TapAndHear compares both before and after a tap.
class ClickSound : public DuelTest {
  protected:
    void SetUp() override {
        DuelTest::SetUp();
        auto* sound = Container::Sound::SoundPlayer::Instance;
        ASSERT_NE(sound, nullptr);
        auto* tick = sound->gameObject()->GetComponent<Container::Sound::UiClickSound>();
        ASSERT_NE(tick, nullptr);
        ASSERT_TRUE(tick->clip_click);
        EXPECT_EQ(tick->clip_click.path(), "Sounds/ui_click");
        click_ = tick->clip_click;
        // Heard after the service's own listener: by then the tick must be playing.
        eng::UiSystem::Find()->clicked.AddListener([this] {
            // Counted apart from the ticking, so a failure tells a tap that hit no button from a
            // click that stayed silent.
            ++clicks_;
            ticking_ += Container::Sound::SoundPlayer::Instance->IsPlaying(click_) ? 1 : 0;
        });
    }
    /// Taps the element and expects exactly one click that ticked.
    void TapAndHear(eng::GameObject* g, const std::string& what) {
        // A missing element ends only this helper; the test goes on to its next tap.
        ASSERT_NE(g, nullptr) << what;
        // Exact differences are expected, so a tap that clicks twice fails as well.
        const int clicks = clicks_, ticking = ticking_;
        Tap(Centre(*g));
        EXPECT_EQ(clicks_, clicks + 1) << what << " took no click";
        EXPECT_EQ(ticking_, ticking + 1) << what << " was silent";
    }
    // Names such as Star or Button are looked up under a named parent. Null when either is absent,
    // which TapAndHear reports.
    eng::GameObject* Child(const std::string& parent, const std::string& child) const {
        eng::GameObject* p = Object(parent);
        eng::Transform* t = p ? p->transform().Find(child) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }

    eng::AudioClip click_;
    int clicks_ = 0;
    int ticking_ = 0;
};

// The taps also drive the game from scene to scene, so their order matters.
TEST_F(ClickSound, EveryButtonOfTheLobbyThePlacementScreenAndTheDuelTicks) {
    Open("AlPvP_Robby");
    TapAndHear(Object("Toggle_1Pvs2P"), "lobby: two players");
    TapAndHear(Object("Toggle_1PvsCom"), "lobby: against the computer");
    TapAndHear(Child("StarSlot4", "Star"), "lobby: level star");
    TapAndHear(Child("HowToPlay", "Button"), "lobby: how to play");
    TapAndHear(Object("CloseButton"), "lobby: how to play's close");
    TapAndHear(Object("StartButton"), "lobby: start");
    ASSERT_TRUE(SettleOn("AlPvP_Baduk_Setting"));

    TapAndHear(Object("btn_Left"), "placement: fewer");
    TapAndHear(Object("btn_Right"), "placement: more");
    TapAndHear(Object("btn_Ok"), "placement: OK");
    // Seven points fill the first row, x from -3.0 to 2.4 at z -2.0; the eighth wraps to x -3.0, z
    // -3.2.
    for (int i = 0; i < 8; ++i) TapBoard(-3.0f + 0.9f * static_cast<float>(i % 7), -2.0f - (i / 7) * 1.2f);
    Seconds(1.5f);
    TapAndHear(Object("btn_GameStart"), "placement: start");
    ASSERT_TRUE(SettleOn("AlPvp_Baduk_Game"));

    TapAndHear(Object("btn_Menu"), "duel: menu");
    ASSERT_TRUE(PopupOpen());
    TapAndHear(Object("btn_Close"), "duel: the menu's close");
    EXPECT_FALSE(PopupOpen());
    TapAndHear(Object("btn_Menu"), "duel: menu again");
    TapAndHear(PopupButton(PopupButtonType::GoHome), "popup: home");
    EXPECT_TRUE(SettleOn("AlPvP_Robby"));
}

}  // namespace
}  // namespace duel
