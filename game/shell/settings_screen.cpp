/*
 * Builds a hidden settings panel in code and keeps its controls in step with the PlayerSettings
 * store. BuildSettingsScreen lays out the rows, gives the control handles to the SettingsScreen
 * component and then calls Wire, which passes changes from the controls to the store. Open works
 * the other way: ShowStored copies the store into the controls silently before the root becomes
 * active. The component sits on the canvas while opening and closing switch the root below it, so
 * handles and listeners last from one opening to the next. GearButton attaches no click handler to
 * the button it returns.
 */
#include "game/shell/settings_screen.h"

#include <cmath>
#include <string>

#include "engine/render/image.h"
#include "engine/tween/tween.h"
#include "game/services/localization_keys.h"
#include "game/services/localization_manager.h"
#include "game/services/localization_text.h"
#include "game/shell/player_settings.h"
#include "game/shell/settings_texts.h"
#include "game/ui/palette.h"
#include "game/ui/popup_manager.h"

namespace Container::Shell {
namespace {
using namespace eng;
namespace T = SettingsTexts;
namespace PS = PlayerSettings;
using Container::Localization::LocalizedButton;
using Container::Localization::LocalizedLabel;
using Container::Localization::LocalizedToggle;
using Container::Popup::PopupButtonType;
using Container::Popup::PopupInfo;
using Container::Popup::PopupManager;

constexpr Vec2 kPanelSize{648, 1060};
constexpr float kSide = 44;  // the panel's inner margin
constexpr Vec2 kSwitchSize{124, 64};
constexpr float kKnob = 52;

/// A row's caption at the panel's left, `top` units below the panel's top edge.
void Caption(GameObject* panel, float top, std::string_view key) {
    LocalizedLabel("Caption", panel, Ui::AnchoredAt({0, 1}, {kSide, -top}, {380, 64}), key,
                   {.fontSize = 32,
                    .color = Palette::kText,
                    .alignment = TextAnchor::MiddleLeft,
                    .bold = true,
                    .bestFit = true,
                    .wrap = false});
}

/// An on/off switch at the panel's right: a pill whose knob sits left when off and right when on.
Toggle* Switch(const std::string& name, GameObject* panel, float top) {
    Toggle* t = Ui::CreateToggle(name, panel, Ui::AnchoredAt({1, 1}, {-kSide, -top}, kSwitchSize),
                                 {.offColor = Palette::kTrack, .onColor = Palette::kPrimary, .radius = 32});
    // Equal gap above, below and beside the knob: (64 - 52) / 2 = 6.
    const float inset = (kSwitchSize.y - kKnob) * 0.5f;
    UiImage* off =
        Ui::CreateImage("Knob", t->gameObject(), Ui::AnchoredAt({0, 0.5f}, {inset, 0}, {kKnob, kKnob}),
                        Palette::kWhite, Sprites::Circle());
    off->raycastTarget = false;
    // Under the "on" face, which covers it while the switch is on.
    off->transform().SetSiblingIndex(0);
    // This knob is a child of the on face, so it comes and goes with that face and no code has to
    // move a knob when the value changes.
    if (Graphic* on = t->graphic.Get())
        Ui::CreateImage("Knob", on->gameObject(), Ui::AnchoredAt({1, 0.5f}, {-inset, 0}, {kKnob, kKnob}),
                        Palette::kWhite, Sprites::Circle())
            ->raycastTarget = false;
    return t;
}

// The slider hangs 6 units below `top` and is 648 - 88 - 24 = 536 wide, 12 units short of the
// inner margin on each side.
Container::UI::UISlider* Volume(const std::string& name, GameObject* panel, float top) {
    return Container::UI::CreateSlider(
        name, panel, Ui::AnchoredAt({0.5f, 1}, {0, -top - 6}, {kPanelSize.x - 2 * kSide - 24, 18}),
        {.track = Palette::kTrack, .fill = Palette::kSecondary, .knob = Palette::kSecondary, .knobSize = 48});
}

/// A gear: a disc with eight teeth and a hole, anti-aliased by 4 x 4 supersampling.
Image GearImage(int size) {
    Image img(size, size, {255, 255, 255, 0});
    // For size 96: centre 48, hole radius 14.4, body radius 34.56, tooth tips at 45.12, which
    // leaves nearly 3 pixels clear at the border.
    const float c = size * 0.5f, outer = size * 0.47f, body = size * 0.36f, hole = size * 0.15f;
    auto inside = [&](float x, float y) {
        const float dx = x - c, dy = y - c, r = std::sqrt(dx * dx + dy * dy);
        if (r < hole) return false;
        if (r < body) return true;
        if (r >= outer) return false;
        // Eight teeth, each a little over a third of its sector.
        const float a = std::atan2(dy, dx) / (2 * Mathf::PI) * 8.0f;
        // `a` counts sectors of 45 degrees from -4 to 4, so its distance to the nearest whole
        // number is the distance from a tooth's middle. 0.2 either side makes a tooth 18 degrees
        // wide; the jump from 4 to -4 falls on a tooth's middle and leaves no seam.
        return std::abs(a - std::round(a)) < 0.2f;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel each way. Eight hits give
            // alpha 8 * 255 / 16 = 127 and all 16 give 255, so the cast cannot overflow.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
            img.Set(x, y, {255, 255, 255, static_cast<uint8_t>(hits * 255 / 16)});
        }
    return img;
}

void Divider(GameObject* panel, float top) {
    Ui::CreateImage("Divider", panel, Ui::AnchoredAt({0.5f, 1}, {0, -top}, {kPanelSize.x - 2 * kSide, 2}),
                    Palette::kPanelBorder)
        ->raycastTarget = false;
}

/// A volume whose sound is off reads as set aside (it still moves: the level is kept for later).
void Dim(const Handle<Container::UI::UISlider>& slider, bool soundOn) {
    if (!slider) return;
    auto* group = slider->gameObject()->GetComponent<OpacityGroup>();
    if (!group) group = slider->gameObject()->AddComponent<OpacityGroup>();
    group->alpha = soundOn ? 1.0f : 0.4f;
}

}  // namespace

Button* GearButton(GameObject* canvas) {
    GameObject* slot = Ui::CreateElement("Settings", canvas, Ui::AnchoredAt({1, 1}, {-12, -42}, {96, 124}));
    Button* b = Ui::CreateButton(
        "Button", slot, Ui::AnchoredAt({0.5f, 1}, {0, 0}, {76, 76}),
        {.color = Palette::kSecondary, .pressedColor = Palette::kSecondaryPressed, .radius = 38});
    if (UiSystem* ui = UiSystem::Find()) {
        const std::string name = "Settings/Gear";
        // Drawn once and registered under its name; later buttons find it there. The last argument
        // is 96 image pixels over the 46 units it is shown at, about 2.09.
        if (!ui->sprites().Find(name)) ui->sprites().Add(name, GearImage(96), {}, 96.0f / 46.0f);
        Ui::CreateImage("Gear", b->gameObject(), Ui::Centered({46, 46}), Palette::kWhite, name)
            ->raycastTarget = false;
    }
    LocalizedLabel("Caption", slot, Ui::AnchoredAt({0.5f, 0}, {0, 0}, {96, 36}), T::Title,
                   {.fontSize = 22, .color = Palette::kPanelBorder, .bestFit = true, .wrap = false});
    return b;
}

SettingsScreen* SettingsScreen::Instance() {
    return dynamic_cast<SettingsScreen*>(eng::ResolveHandle(instance_));
}

void SettingsScreen::Awake() { instance_ = id(); }

void SettingsScreen::OnDestroy() {
    // Cleared just when the id is still this screen's own: if a newer screen woke before this one
    // was destroyed, its registration stays.
    if (instance_ == id()) instance_ = {};
}

bool SettingsScreen::IsOpen() const { return root && root->activeSelf(); }

void SettingsScreen::Open() {
    if (!root || IsOpen()) return;
    // Filled in while still hidden, so the values of the last opening do not flash up.
    ShowStored();
    root->SetActive(true);
    // As a popup enters (the look guide): the panel grows out of 0.6 with a little overshoot.
    if (panel) {
        // The start scale is set by hand because the tween is given just its target. Unscaled time
        // lets it run even if game time is slowed or paused.
        panel->transform().localScale = Vec3(0.6f);
        Tweens::Scale(panel->transform(), Vector3::one,
                      {.duration = 0.3f, .ease = Ease::OutBack, .unscaledTime = true});
    }
    Log::Info("Settings: opened");
}

void SettingsScreen::Close() {
    if (!IsOpen()) return;
    root->SetActive(false);
    Log::Info("Settings: closed");
}

// True means the key was used up. One press closes one layer: with a confirmation showing, the
// first press removes it and the second closes the screen.
bool SettingsScreen::HandleBack() {
    if (!IsOpen()) return false;
    if (PopupManager* popups = PopupManager::Instance; popups && popups->IsShowed()) {
        // The confirmation over the screen goes first, as "No" would.
        if (!popups->Dismiss()) popups->HidePopup();
        return true;
    }
    Close();
    return true;
}

void SettingsScreen::AskResetProgress() {
    PopupManager* popups = PopupManager::Instance;
    if (!popups) return;
    popups->ShowPopup(PopupInfo::Builder()
                          .SetTitle(Localization::Translate(T::ResetProgress, ""))
                          .SetContent(Localization::Translate(T::ResetQuestion, ""))
                          .SetButtons({PopupButtonType::Yes, PopupButtonType::No})
                          .SetAnimation(Container::Popup::PopupAnimationType::Scale)
                          .SetClosable(true)
                          .SetListener([](PopupButtonType t) {
                              // The listener captures nothing of the screen, so it stays valid if
                              // the screen is destroyed while the question is up. An answer other
                              // than Yes leaves the progress alone.
                              if (t == PopupButtonType::Yes) PS::ResetProgress();
                          })
                          .Build());
}

void SettingsScreen::ShowStored() {
    // Without notifying: showing what is stored must not write it back.
    if (toggle_Music) toggle_Music->SetIsOn(PS::MusicOn(), false);
    if (toggle_Effects) toggle_Effects->SetIsOn(PS::EffectsOn(), false);
    if (toggle_Aim) toggle_Aim->SetIsOn(PS::AimAssist(), false);
    // Stored percents become the slider's 0 to 1: 70 gives 0.7.
    if (slider_Music) slider_Music->SetValue(static_cast<float>(PS::MusicVolume()) / 100.0f, false);
    // The silent SetIsOn calls above do not run the listeners from Wire, which do the dimming at
    // other times, so it is set here as well.
    Dim(slider_Music, PS::MusicOn());
    Dim(slider_Effects, PS::EffectsOn());
    if (slider_Effects) slider_Effects->SetValue(static_cast<float>(PS::EffectsVolume()) / 100.0f, false);
    const auto language = static_cast<size_t>(PS::Language());
    for (size_t i = 0; i < toggle_Language.size(); ++i)
        if (toggle_Language[i]) toggle_Language[i]->SetIsOn(i == language, false);
}

// Must run after the control handles are set, since a missing control is skipped, and once, since
// another call would add second listeners. The lambdas hold copied handles or plain values, not
// `this`.
void SettingsScreen::Wire() {
    Handle<Container::UI::UISlider> music = slider_Music, effects = slider_Effects;
    if (toggle_Music)
        toggle_Music->onValueChanged.AddListener([music](bool on) {
            PS::SetMusicOn(on);
            Dim(music, on);
        });
    if (toggle_Effects)
        toggle_Effects->onValueChanged.AddListener([effects](bool on) {
            PS::SetEffectsOn(on);
            Dim(effects, on);
        });
    if (toggle_Aim) toggle_Aim->onValueChanged.AddListener([](bool on) { PS::SetAimAssist(on); });
    // Adding 0.5 rounds to the nearest percent: 0.456 gives 46.1 and so 46. It also makes a stored
    // 70, shown as 0.7, come back as 70 despite float error.
    auto percent = [](float v) { return static_cast<int>(v * 100.0f + 0.5f); };
    if (slider_Music)
        slider_Music->onValueChanged.AddListener([percent](float v) { PS::SetMusicVolume(percent(v)); });
    if (slider_Effects)
        slider_Effects->onValueChanged.AddListener([percent](float v) { PS::SetEffectsVolume(percent(v)); });
    for (size_t i = 0; i < toggle_Language.size(); ++i) {
        if (!toggle_Language[i]) continue;
        // The position in the list is the LanguageChoice value, so the builder's order of keys
        // must match that enum.
        const auto choice = static_cast<PS::LanguageChoice>(i);
        toggle_Language[i]->onValueChanged.AddListener([choice](bool on) {
            // A button that reports `on` as false is being left for another and is ignored.
            // Picking the language already in force does not set it again.
            if (on && PS::Language() != choice) PS::SetLanguage(choice);
        });
    }
}

SettingsScreen* BuildSettingsScreen() {
    GameObject* canvas = Ui::CreateCanvas("SettingsCanvas", 40);
    auto* screen = canvas->AddComponent<SettingsScreen>();
    GameObject* root = Ui::CreateElement("SettingsRoot", canvas, Ui::Stretch());
    // The backdrop takes every tap, so nothing of the lobby behind can be pressed.
    Ui::CreateImage("Dim", root, Ui::Stretch(-2000, -2000, -2000, -2000), Palette::kBackdrop);
    GameObject* panel = Ui::CreatePanel("Panel", root, Ui::Centered(kPanelSize), {.fill = Palette::kPanel});
    LocalizedLabel("Title", panel, Ui::Top(72, 36, 40), T::Title,
                   {.fontSize = 50, .color = Palette::kText, .bold = true, .bestFit = true, .wrap = false});

    // `y` is the current row's distance from the panel's top. A volume row takes 140 and 20 more
    // follow its divider, so effects start at 130 + 160 = 290 and languages at 450.
    float y = 130;
    Caption(panel, y, T::Music);
    screen->toggle_Music = Handle<Toggle>(Switch("Toggle_Music", panel, y));
    screen->slider_Music = Handle<Container::UI::UISlider>(Volume("Slider_Music", panel, y + 84));
    y += 140;
    Divider(panel, y);
    y += 20;
    Caption(panel, y, T::Effects);
    screen->toggle_Effects = Handle<Toggle>(Switch("Toggle_Effects", panel, y));
    screen->slider_Effects = Handle<Container::UI::UISlider>(Volume("Slider_Effects", panel, y + 84));
    y += 140;
    Divider(panel, y);
    y += 20;

    Caption(panel, y, T::Language);
    GameObject* langs = Ui::CreateElement(
        "Languages", panel, Ui::AnchoredAt({0.5f, 1}, {0, -y - 80}, {kPanelSize.x - 2 * kSide, 80}));
    auto* group = langs->AddComponent<ToggleGroup>();
    const std::string_view keys[] = {T::DeviceLanguage, T::Korean, T::English};
    // Three buttons and two gaps of 16 fill the row: (648 - 88 - 32) / 3 = 176. They start at 0,
    // 192 and 384, and the last ends at 560, the row's full width.
    const float w = (kPanelSize.x - 2 * kSide - 2 * 16) / 3;
    for (int i = 0; i < 3; ++i) {
        Toggle* t = LocalizedToggle("Toggle_Language" + std::to_string(i), langs,
                                    Ui::AnchoredAt({0, 0.5f}, {i * (w + 16), 0}, {w, 80}), keys[i],
                                    {.group = group,
                                     .offColor = Palette::kTrack,
                                     .onColor = Palette::kSecondary,
                                     .offTextColor = Palette::kText,
                                     .onTextColor = Palette::kWhite,
                                     .radius = 22,
                                     .fontSize = 28});
        screen->toggle_Language.push_back(Handle<Toggle>(t));
    }
    y += 176;
    Divider(panel, y);
    y += 20;

    Caption(panel, y, T::AimAssist);
    LocalizedLabel("Hint", panel, Ui::AnchoredAt({0, 1}, {kSide, -y - 60}, {400, 40}), T::AimAssistHint,
                   {.fontSize = 22,
                    .color = Palette::kMutedText,
                    .alignment = TextAnchor::MiddleLeft,
                    .bestFit = true,
                    .wrap = false});
    screen->toggle_Aim = Handle<Toggle>(Switch("Toggle_Aim", panel, y + 8));

    // The click handlers hold a handle and test it, so a click after the screen is gone does
    // nothing.
    Handle<SettingsScreen> h(screen);
    Button* reset = LocalizedButton(
        "SettingsReset", panel, Ui::Bottom({kPanelSize.x - 2 * kSide, 96}, 160), T::ResetProgress,
        {.color = Palette::kDanger, .pressedColor = Palette::kDanger, .fontSize = 32});
    reset->onClick.AddListener([h] {
        if (h) h->AskResetProgress();
    });
    Button* close = LocalizedButton(
        "SettingsClose", panel, Ui::Bottom({300, 96}, 40), Container::Localization::Keys::ButtonClose,
        {.color = Palette::kSecondary, .pressedColor = Palette::kSecondaryPressed});
    close->onClick.AddListener([h] {
        if (h) h->Close();
    });

    screen->root = Handle<GameObject>(root);
    screen->panel = Handle<RectTransform>(panel->GetComponent<RectTransform>());
    screen->Wire();
    root->SetActive(false);
    return screen;
}

}  // namespace Container::Shell
