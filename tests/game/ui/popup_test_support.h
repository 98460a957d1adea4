#pragma once
// The popup service on the shared service fixture (support/game/service_test.h): the localization
// table in the device language of the test's choosing, the sound service, and taps and keys pushed
// into the input queue one frame at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/services/sound_player.h"
#include "game/services/sound_service.h"
#include "game/services/ui_click_sound.h"
#include "game/ui/popup_button.h"
#include "game/ui/popup_manager.h"
#include "game/ui/popup_service.h"
#include "support/game/service_test.h"

namespace popuptest {

using namespace Container::Popup;

inline constexpr float kDt = sftest::kFrameDt;

class PopupTest : public sftest::ServiceTest {
  protected:
    PopupTest() : ServiceTest("popup_") {}

    /// The sound service without music.
    void StartSound() {
        Container::Sound::BuildSoundService({.playMusic = false});
        Frames(1);
    }
    /// Localization (English unless said), sound and the popup service, as Container holds them.
    PopupManager* StartServices(const std::string& language = "English") {
        StartLocalization(language);
        StartSound();
        BuildPopupService();
        Frames(1);
        return PopupManager::Instance;
    }

    eng::InputQueue& Queue() { return eng::InputSystem::Find()->queue(); }
    /// Finger down, a frame, finger up, a frame: a click on whatever takes it there.
    void Tap(eng::Vec2 screen) {
        Queue().Push(eng::InputEvent::TouchAt(0, eng::TouchPhase::Began, screen));
        Frames(1);
        Queue().Push(eng::InputEvent::TouchAt(0, eng::TouchPhase::Ended, screen));
        Frames(1);
    }
    /// Presses and releases a key over two frames.
    void PressKey(eng::Key key) {
        Queue().Push(eng::InputEvent::KeyChange(key, true));
        Frames(1);
        Queue().Push(eng::InputEvent::KeyChange(key, false));
        Frames(1);
    }

    /// Centre of an element in screen pixels, after the last layout pass.
    static eng::Vec2 Centre(const eng::Component& c) {
        const auto r = c.gameObject()->GetComponent<eng::RectTransform>()->screenRect();
        return (r.min + r.max) * 0.5f;
    }

    /// The buttons of the open popup's row, in row order.
    static std::vector<PopupButton*> Buttons(PopupManager& m) {
        std::vector<PopupButton*> out;
        const eng::Transform& row = m.popup->root_button->transform();
        for (int i = 0; i < row.childCount(); ++i)
            if (auto* b = row.GetChild(i)->gameObject().GetComponent<PopupButton>()) out.push_back(b);
        return out;
    }
    static std::vector<PopupButtonType> Types(PopupManager& m) {
        std::vector<PopupButtonType> out;
        for (PopupButton* b : Buttons(m)) out.push_back(b->Type());
        return out;
    }
    static std::vector<std::string> Labels(PopupManager& m) {
        std::vector<std::string> out;
        for (PopupButton* b : Buttons(m)) out.push_back(b->Name());
        return out;
    }
};

/// Remembers what a popup listener heard.
struct Heard {
    std::vector<PopupButtonType> types;
    PopupListener Listener() {
        return [this](PopupButtonType t) { types.push_back(t); };
    }
};

}  // namespace popuptest
