#pragma once
// The lobby's settings screen (the gear button): music and effects each on or off with a volume
// slider, the language shown (the device's, Korean, English), the aim arrow on or off, and "reset
// progress" behind a confirmation. Every change is stored and applied at once (player_settings.h); the
// back key closes the screen (a confirmation open on it closes first).
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/ui/ui_slider.h"

namespace Container::Shell {

class SettingsScreen : public eng::ComponentT<SettingsScreen> {
    SF_COMPONENT(SettingsScreen)
  public:
    /// The screen's root (backdrop and panel), shown while open.
    eng::Handle<eng::GameObject> root;
    /// The panel, which scales in as a popup does.
    eng::Handle<eng::RectTransform> panel;
    eng::Handle<eng::Toggle> toggle_Music, toggle_Effects, toggle_Aim;
    eng::Handle<Container::UI::UISlider> slider_Music, slider_Effects;
    /// Device, Korean, English, in that order.
    std::vector<eng::Handle<eng::Toggle>> toggle_Language;

    template <class V>
    void Fields(V& v) {
        v("root", root);
        v("panel", panel);
        v("toggle_Music", toggle_Music);
        v("toggle_Effects", toggle_Effects);
        v("toggle_Aim", toggle_Aim);
        v("slider_Music", slider_Music);
        v("slider_Effects", slider_Effects);
        v("toggle_Language", toggle_Language);
    }

    /// The screen in the loaded scenes, or nullptr.
    static SettingsScreen* Instance();

    [[nodiscard]] bool IsOpen() const;
    /// Shows the screen with the stored values.
    void Open();
    void Close();
    /// The back key while the lobby is shown: closes the confirmation if one is open over the screen,
    /// else the screen. False (nothing done) when the screen is closed.
    bool HandleBack();
    /// Asks before wiping the progress; "Yes" wipes it.
    void AskResetProgress();

    /// Connects the controls to the settings (the builder calls it once).
    void Wire();

    void Awake() override;
    void OnDestroy() override;

  private:
    void ShowStored();
    static inline eng::HandleId instance_{};
};

/// The lobby's settings button in the header's top-right corner: a round gear with its caption.
eng::Button* GearButton(eng::GameObject* canvas);

/// Builds the screen (hidden) on a canvas of its own above the lobby's, and returns it.
SettingsScreen* BuildSettingsScreen();

}  // namespace Container::Shell
