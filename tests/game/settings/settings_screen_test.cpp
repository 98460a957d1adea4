// The lobby's settings screen: each control stores its own key and takes effect at once (the mix
// groups' volumes, the language of the labels on screen, the aim arrow), what is stored is shown and
// applied again after a restart, reset progress asks first and wipes only the progress, and the back key
// closes what is open without asking to quit.
#include "game/shell/settings_screen.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "game/services/localization_manager.h"
#include "game/services/sound_player.h"
#include "game/services/sound_service.h"
#include "game/shell/player_settings.h"
#include "game/shell/settings_texts.h"
#include "support/game/scene_test.h"

namespace {

namespace PS = Container::Shell::PlayerSettings;
using Container::Shell::SettingsScreen;

class SettingsScreenTest : public sftest::SceneTest {
  protected:
    SettingsScreenTest() : SceneTest("settings_") {}

    void OpenLobby() {
        LoadAndWait("AlPvP_Robby");
        Frames(3);
    }
    void OpenSettings() {
        TapUi("Settings");
        Seconds(0.4f);  // the panel's entrance
        ASSERT_TRUE(Screen() && Screen()->IsOpen());
    }
    static SettingsScreen* Screen() { return SettingsScreen::Instance(); }
    static float GroupVolume(int group) { return eng::AudioSystem::Find()->GroupVolume(group); }
    static eng::AudioSource* Music() { return SoundPlayer::Instance->audio_bgm.Get(); }
    std::string Label(const std::string& object) {
        eng::GameObject* g = Object(object);
        auto* t = g ? g->GetComponentInChildren<eng::Text>(true) : nullptr;
        return t ? t->text : "";
    }
    /// Drags across a slider from its left end to `fraction` of its width.
    void DragSlider(const std::string& name, float fraction) {
        const auto r = Object(name)->GetComponent<eng::RectTransform>()->screenRect();
        const float y = (r.min.y + r.max.y) * 0.5f;
        Play({sftest::DragEvent(0, {r.min.x + 2, y}, {r.min.x + r.width() * fraction, y}, 0.3)});
    }
};

TEST_F(SettingsScreenTest, SoundControlsAreStoredAndHeardAtOnce) {
    OpenLobby();
    EXPECT_FLOAT_EQ(GroupVolume(Container::Sound::kMusicMixGroup), 1.0f);
    OpenSettings();

    TapUi("Toggle_Music");
    EXPECT_EQ(eng::Prefs::GetInt(PS::kMusicOnKey, -1), 0);
    EXPECT_FLOAT_EQ(GroupVolume(Container::Sound::kMusicMixGroup), 0.0f);
    EXPECT_FLOAT_EQ(Music()->playedVolume(), 0.0f);  // what the device plays, after the frame
    EXPECT_FLOAT_EQ(GroupVolume(Container::Sound::kEffectsMixGroup), 1.0f);  // effects untouched

    DragSlider("Slider_Effects", 0.25f);
    const int effects = eng::Prefs::GetInt(PS::kEffectsVolumeKey, -1);
    EXPECT_NEAR(effects, 25, 3);
    EXPECT_NEAR(GroupVolume(Container::Sound::kEffectsMixGroup), effects / 100.0f, 1e-6);

    TapUi("Toggle_Music");  // back on: the volume it had
    EXPECT_FLOAT_EQ(GroupVolume(Container::Sound::kMusicMixGroup), 1.0f);
    EXPECT_FLOAT_EQ(Music()->playedVolume(), SoundPlayer::BGM_VOLUME);
}

TEST_F(SettingsScreenTest, ChosenLanguageShowsAtOnceAndAfterARestart) {
    OpenLobby();  // a Korean device
    EXPECT_EQ(Label("StartButton"), "게임 시작");
    OpenSettings();
    TapUi("Toggle_Language2");  // English
    EXPECT_EQ(eng::Prefs::GetInt(PS::kLanguageKey, -1), static_cast<int>(PS::LanguageChoice::English));
    EXPECT_EQ(Label("StartButton"), "Play");
    EXPECT_EQ(Label("Title"), "Stoneflick");  // a text that is not a key stays as it is
    Frames(2);

    StartEngine();  // the same data folder, as after quitting the game
    OpenLobby();
    EXPECT_EQ(Label("StartButton"), "Play");
    OpenSettings();
    EXPECT_TRUE(Object("Toggle_Language2")->GetComponent<eng::Toggle>()->isOn);

    TapUi("Toggle_Language0");  // back to the device's
    EXPECT_EQ(Label("StartButton"), "게임 시작");
}

TEST_F(SettingsScreenTest, StoredSettingsAreShownAndAppliedAfterARestart) {
    eng::Prefs::SetInt(PS::kMusicVolumeKey, 40);
    eng::Prefs::SetInt(PS::kEffectsOnKey, 0);
    eng::Prefs::SetInt(PS::kAimAssistKey, 0);
    StartEngine();
    EXPECT_NEAR(GroupVolume(Container::Sound::kMusicMixGroup), 0.4f, 1e-6);
    EXPECT_FLOAT_EQ(GroupVolume(Container::Sound::kEffectsMixGroup), 0.0f);
    OpenLobby();
    OpenSettings();
    EXPECT_NEAR(Object("Slider_Music")->GetComponent<Container::UI::UISlider>()->value, 0.4f, 1e-6);
    EXPECT_FALSE(Object("Toggle_Effects")->GetComponent<eng::Toggle>()->isOn);
    EXPECT_FALSE(Object("Toggle_Aim")->GetComponent<eng::Toggle>()->isOn);
    EXPECT_TRUE(Object("Toggle_Music")->GetComponent<eng::Toggle>()->isOn);
    // Showing what is stored writes nothing back.
    EXPECT_EQ(eng::Prefs::GetInt(PS::kMusicVolumeKey, -1), 40);
}

TEST_F(SettingsScreenTest, DamagedValuesReadAsTheDefaults) {
    eng::Prefs::SetInt(PS::kMusicVolumeKey, 900);
    eng::Prefs::SetInt(PS::kLanguageKey, -3);
    eng::Prefs::SetInt(PS::kAimAssistKey, 7);
    EXPECT_EQ(PS::MusicVolume(), 100);
    EXPECT_EQ(PS::Language(), PS::LanguageChoice::Device);
    EXPECT_TRUE(PS::AimAssist());
}

TEST_F(SettingsScreenTest, ResetProgressAsksAndWipesOnlyTheProgress) {
    eng::Prefs::SetInt("STAGE_NUMBER", 7);
    eng::Prefs::SetInt("HEART_NUMBER", 2);
    eng::Prefs::SetInt("ComLevel", 4);
    eng::Prefs::SetInt(PS::kMusicOnKey, 0);
    OpenLobby();
    OpenSettings();
    TapUi("SettingsReset");
    ASSERT_TRUE(PopupOpen());
    PressPopupButton(PopupButtonType::No);
    EXPECT_EQ(eng::Prefs::GetInt("STAGE_NUMBER", -1), 7);
    TapUi("SettingsReset");
    PressPopupButton(PopupButtonType::Yes);
    EXPECT_FALSE(eng::Prefs::HasKey("STAGE_NUMBER"));
    EXPECT_FALSE(eng::Prefs::HasKey("HEART_NUMBER"));
    EXPECT_EQ(eng::Prefs::GetInt("ComLevel", -1), 4);
    EXPECT_EQ(eng::Prefs::GetInt(PS::kMusicOnKey, -1), 0);
    EXPECT_TRUE(Screen()->IsOpen());
}

TEST_F(SettingsScreenTest, BackKeyClosesTheConfirmationThenTheScreenNeverAsksToQuit) {
    OpenLobby();
    OpenSettings();
    TapUi("SettingsReset");
    ASSERT_TRUE(PopupOpen());
    PressKey(eng::Key::Escape);
    EXPECT_FALSE(PopupOpen());
    EXPECT_TRUE(Screen()->IsOpen());
    PressKey(eng::Key::Escape);
    EXPECT_FALSE(Screen()->IsOpen());
    EXPECT_FALSE(PopupOpen());   // no quit question on the way out of the screen
    PressKey(eng::Key::Escape);  // the lobby's own back key again
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "게임 종료");
}

TEST_F(SettingsScreenTest, TheBackdropKeepsTheLobbyFromTaps) {
    OpenLobby();
    OpenSettings();
    TapUi("StartButton");  // under the backdrop
    Seconds(1);
    EXPECT_TRUE(IsLoaded("AlPvP_Robby"));
    EXPECT_FALSE(Loader()->IsLoading());
    TapUi("SettingsClose");
    EXPECT_FALSE(Screen()->IsOpen());
}

}  // namespace
