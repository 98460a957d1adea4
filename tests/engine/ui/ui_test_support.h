#pragma once
// A headless engine with the UI and the input module installed, a 720 x 1280 screen, and pointer
// events pushed into the input module's queue, one frame at a time (fixed dt).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "support/temp_dir.h"

namespace uitest {

using namespace eng;

inline constexpr float kDt = 1.0f / 60.0f;

using sftest::TempDir;

class UiTest : public ::testing::Test {
  protected:
    UiTest()
        : engine_(EngineDesc{.seed = 1, .dataDir = dir_.path.string()}),
          ui(InstallUi(engine_)),
          input_(InstallInput(engine_)) {}

    void Frame(int n = 1) { engine_.RunFrames(n, kDt); }
    void Seconds(float s) { engine_.RunSeconds(s, kDt); }

    void Touch(int finger, TouchPhase phase, Vec2 pos) {
        input_.queue().Push(InputEvent::TouchAt(finger, phase, pos));
    }
    /// Finger down, one frame, finger up, one frame.
    void Tap(Vec2 pos, int finger = 0) {
        Touch(finger, TouchPhase::Began, pos);
        Frame();
        Touch(finger, TouchPhase::Ended, pos);
        Frame();
    }
    /// Finger down at `from`, moved in `frames` equal steps to `to`, then lifted.
    void Drag(Vec2 from, Vec2 to, int frames, int finger = 0, bool lift = true) {
        Touch(finger, TouchPhase::Began, from);
        Frame();
        for (int i = 1; i <= frames; ++i) {
            Touch(finger, TouchPhase::Moved,
                  glm::mix(from, to, static_cast<float>(i) / static_cast<float>(frames)));
            Frame();
        }
        if (lift) {
            Touch(finger, TouchPhase::Ended, to);
            Frame();
        }
    }
    void Mouse(const InputEvent& e) { input_.queue().Push(e); }

    /// A root canvas at the reference resolution.
    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        return Ui::CreateCanvas(name, sortOrder);
    }
    /// A plain image element (takes hits).
    UiImage* Box(const std::string& name, GameObject* parent, const RectDesc& r, Color c = {1, 1, 1, 1}) {
        return Ui::CreateImage(name, parent, r, c);
    }

    TempDir dir_;
    Engine engine_;
    UiSystem& ui;
    InputSystem& input_;
};

/// The rect transform beside a component.
inline RectTransform* RT(const Component* c) { return c->gameObject()->GetComponent<RectTransform>(); }

/// Screen-pixel corners of an element after the last layout pass: bottom-left and top-right.
inline UiRect ScreenRect(const Component& c) {
    return c.gameObject()->GetComponent<RectTransform>()->screenRect();
}

}  // namespace uitest
