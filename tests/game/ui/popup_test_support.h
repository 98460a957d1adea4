#pragma once
// A fresh headless engine per test with the whole runtime (scripted input, silent audio, tweens, UI),
// the localization table in the device language of the test's choosing, the sound service, and taps
// and keys pushed into the input queue one frame at a time. Frames are 1/64 s (exact in binary), so
// the tween durations of the popup fall on known frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "game/services/localization_manager.h"
#include "game/services/localization_platform.h"
#include "game/services/sound_player.h"
#include "game/services/sound_service.h"
#include "game/ui/popup_button.h"
#include "game/ui/popup_manager.h"
#include "game/ui/popup_service.h"

namespace popuptest {

using namespace Container::Popup;

inline constexpr float kDt = 1.0f / 64.0f;

class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Container::Localization::OverrideDeviceLanguage(std::nullopt);
        eng::Log::ClearLines();
        muted_ = eng::Log::SetMuted(true);
        dataDir_ = std::filesystem::path(::testing::TempDir()) /
                   ("popup_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        eng::EngineDesc desc;
        desc.seed = 1;
        desc.dataDir = dataDir_.string();
        desc.resourceDir = STONEFLICK_SOURCE_DIR "/resources";
        engine = std::make_unique<eng::Engine>(desc);
        eng::InstallRuntime(*engine);
    }
    void TearDown() override {
        engine.reset();
        Container::Localization::OverrideDeviceLanguage(std::nullopt);
        eng::Log::SetMuted(muted_);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    /// A fresh engine, for one more case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }

    /// The localization service on a device set to `language`, started.
    void StartLocalization(const std::string& language) {
        Container::Localization::OverrideDeviceLanguage(language);
        eng::GameObject::Create("Localization")->AddComponent<Container::Localization::LocalizationManager>();
        Frames(1);
    }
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

    void Frames(int n) { engine->RunFrames(n, kDt); }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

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

    std::unique_ptr<eng::Engine> engine;

private:
    std::filesystem::path dataDir_;
    bool muted_ = false;
};

/// Remembers what a popup listener heard.
struct Heard {
    std::vector<PopupButtonType> types;
    PopupListener Listener() {
        return [this](PopupButtonType t) { types.push_back(t); };
    }
};

}  // namespace popuptest
