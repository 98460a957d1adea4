// The SDL backend fed with hand-made SDL events (no SDL_Init, no window): coordinates, keys, touches,
// and the desktop gesture emulation as the game sees it through InputState.
#include "engine/input/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace eng {
namespace {

using P = TouchPhase;

// Builds raw SDL events by hand and passes them straight to the backend, which turns them into
// entries in the queue; Frame() then makes those into the InputState that the tests read. Nothing
// becomes visible until Frame() is called, so several events sent before it count as one frame.
class SdlInputTest : public ::testing::Test {
  protected:
    // Window and drawable have the same size here, so one window unit is one pixel and only y is
    // flipped: window y 900 is pixel y 1280 - 900 = 380.
    SdlInputTest() : sdl(q) { sdl.SetWindowSize(720, 1280, 720, 1280); }

    void MouseMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        sdl.HandleEvent(e);
    }
    // The default which of 0 stands for an ordinary mouse; a test passes SDL_TOUCH_MOUSEID to
    // imitate the mouse events SDL makes up for a finger.
    void Button(uint8_t button, bool down, int x, int y, uint32_t which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        sdl.HandleEvent(e);
    }
    void Wheel(float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // The cast drops the fraction, so 2.5 notches arrive as 2 here and as 2.5 in preciseY. The
        // 2.5 notch case passes only if the backend reads the precise value.
        e.wheel.y = static_cast<int>(y);
        e.wheel.preciseY = y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        sdl.HandleEvent(e);
    }
    void KeyEv(SDL_Keycode k, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        sdl.HandleEvent(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
    // The default device differs from SDL_MOUSE_TOUCHID, so the finger counts as a real one.
    void Finger(uint32_t type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        sdl.HandleEvent(e);
    }
    // BeforeFrame has to run first, so that touches the gesture emulation queues there belong to
    // the frame BeginFrame builds. The reference returned is to a state that later calls update in
    // place, which is why tests keep one s and merely call Frame() again.
    const InputState& Frame() {
        sdl.BeforeFrame();
        return q.BeginFrame();
    }
    // Distance in pixels between the first two touches; callers check that there are two before
    // they rely on it.
    static float Spread(const InputState& s) {
        return std::hypot(s.GetTouch(1).position.x - s.GetTouch(0).position.x,
                          s.GetTouch(1).position.y - s.GetTouch(0).position.y);
    }

    // Declared before sdl because the backend is constructed with this queue: members are built in
    // order of declaration and destroyed in reverse.
    InputQueue q;
    SdlInput sdl;
};

TEST_F(SdlInputTest, MouseIsFlippedToBottomLeftPixels) {
    sdl.SetWindowSize(360, 640, 720, 1280);  // high-DPI: two pixels per window unit
    MouseMove(100, 40);
    // x is 100 * 2 = 200, and y is flipped before scaling: (640 - 40) * 2 = 1200.
    EXPECT_EQ(Frame().mousePosition(), glm::vec2(200, 1200));
    MouseMove(110, 50);
    const InputState& s = Frame();
    // The axis is a tenth of the pixel movement: 10 window units are 20 pixels, which read as 2.
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse X"), 2.f);   // 20 px right
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse Y"), -2.f);  // 20 px down the screen
}

TEST_F(SdlInputTest, ResizeKeepsThePixelsPerWindowUnit) {
    sdl.SetWindowSize(360, 640, 720, 1280);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // The event carries window units only. The backend must keep the earlier factor of 2 to arrive
    // at 800 x 600 pixels.
    e.window.data1 = 400;
    e.window.data2 = 300;
    EXPECT_FALSE(sdl.HandleEvent(e));  // not an input event, but noted
    MouseMove(0, 0);                   // top-left corner of the 800 x 600 pixel drawable
    EXPECT_EQ(Frame().mousePosition(), glm::vec2(0, 600));
    Finger(SDL_FINGERDOWN, 1, 1.f, 1.f);  // bottom-right
    EXPECT_EQ(Frame().GetTouch(0).position, glm::vec2(800, 0));
}

TEST_F(SdlInputTest, FingersBecomePixelTouchesAndTheFirstIsTheMouse) {
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f);
    const InputState& s = Frame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).fingerId, 0);  // SDL's arbitrary finger id becomes a small one
    // 0.25 * 720 = 180 across, and (1 - 0.75) * 1280 = 320 up from the bottom.
    EXPECT_EQ(s.GetTouch(0).position, glm::vec2(180, 320));
    EXPECT_FALSE(s.GetTouch(0).emulated);
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    EXPECT_EQ(s.mousePosition(), glm::vec2(180, 320));

    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 9001, 0.3f, 0.75f);
    Frame();
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.GetTouch(1).fingerId, 1);
    EXPECT_EQ(s.GetTouch(0).phase, P::Moved);
    // The finger moved 0.05 of the width, and 0.05 * 720 = 36 pixels.
    EXPECT_NEAR(s.GetTouch(0).deltaPosition.x, 36.f, 1e-3);

    Finger(SDL_FINGERUP, 9001, 0.3f, 0.75f);
    Frame();
    EXPECT_EQ(s.GetTouch(0).phase, P::Ended);
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    // A later finger reuses the freed small id.
    Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
    Frame();
    ASSERT_EQ(s.touchCount(), 2);
    // GetTouch takes a position in the list, not a finger id. The finger still down keeps id 1 and
    // now comes first, while the new one is second with id 0.
    EXPECT_EQ(s.GetTouch(1).fingerId, 0);
}

TEST_F(SdlInputTest, SdlsOwnTouchMouseMirrorsAreIgnored) {
    // SDL's synthetic mouse for a finger, and synthetic touches for the mouse, would count twice.
    Button(SDL_BUTTON_LEFT, true, 10, 10, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    const InputState& s = Frame();
    EXPECT_FALSE(s.GetMouseButton(0));
    EXPECT_EQ(s.touchCount(), 0);
}

TEST_F(SdlInputTest, KeysIncludingTheBackButton) {
    KeyEv(SDLK_AC_BACK, true);
    KeyEv(SDLK_a, true);
    const InputState& s = Frame();
    EXPECT_TRUE(s.GetKeyDown(Key::Escape));
    EXPECT_TRUE(s.GetKeyDown("A"));
    KeyEv(SDLK_AC_BACK, false);
    KeyEv(SDLK_RETURN, true);
    Frame();
    EXPECT_TRUE(s.GetKeyUp("Escape"));
    EXPECT_TRUE(s.GetKeyDown("Return"));
    // Auto-repeat is not a new press.
    KeyEv(SDLK_a, true, true);
    Frame();
    EXPECT_FALSE(s.GetKeyDown("A"));
    EXPECT_TRUE(s.GetKey("A"));
}

TEST_F(SdlInputTest, FocusLossReleasesEverything) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    KeyEv(SDLK_SPACE, true);
    Frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(sdl.HandleEvent(e));
    const InputState& s = Frame();
    // A cancelled touch stays listed for this one frame, so game code can tell it from a normal
    // lift.
    EXPECT_EQ(s.GetTouch(0).phase, P::Canceled);
    EXPECT_TRUE(s.GetKeyUp(Key::Space));
    // The finger's late lift after focus returns does not resurrect anything.
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    EXPECT_EQ(Frame().touchCount(), 0);
}

TEST_F(SdlInputTest, LeftDragIsOnlyTheMouse) {
    Button(SDL_BUTTON_LEFT, true, 100, 1000);
    const InputState& s = Frame();
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    EXPECT_EQ(s.touchCount(), 0);
    MouseMove(150, 900);
    Frame();
    EXPECT_EQ(s.touchCount(), 0);
    EXPECT_EQ(s.mousePosition(), glm::vec2(150, 380));
    Button(SDL_BUTTON_LEFT, false, 150, 900);
    Frame();
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    EXPECT_EQ(s.touchCount(), 0);
}

TEST_F(SdlInputTest, RightDragIsTwoFingersMovingTogether) {
    MouseMove(300, 880);
    // The two fingers are set side by side around the cursor: their mean x is the cursor's 300 and
    // their y is 1280 - 880 = 400.
    Button(SDL_BUTTON_RIGHT, true, 300, 880);  // pixel (300, 400)
    const InputState& s = Frame();
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.GetTouch(0).phase, P::Began);
    EXPECT_EQ(s.GetTouch(1).phase, P::Began);
    EXPECT_TRUE(s.GetTouch(0).emulated && s.GetTouch(1).emulated);
    EXPECT_FLOAT_EQ((s.GetTouch(0).position.x + s.GetTouch(1).position.x) / 2, 300.f);
    EXPECT_FLOAT_EQ(s.GetTouch(0).position.y, 400.f);
    const float spread = Spread(s);
    EXPECT_GT(spread, 0.f);
    EXPECT_TRUE(s.GetMouseButtonDown(1));
    EXPECT_FALSE(s.GetMouseButton(0));  // the fingers are not the mouse

    MouseMove(310, 870);
    MouseMove(330, 860);  // 30 px right, 20 px up in total
    // Both motions fall into one frame and add up: from pixel (300, 400) to (330, 420) is a delta
    // of (30, 20) for each finger.
    Frame();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.GetTouch(i).phase, P::Moved);
        EXPECT_EQ(s.GetTouch(i).deltaPosition, glm::vec2(30, 20));
    }
    EXPECT_FLOAT_EQ(Spread(s), spread);

    // Without a motion event the fingers stay down and merely turn Stationary.
    Frame();
    EXPECT_EQ(s.GetTouch(0).phase, P::Stationary);

    Button(SDL_BUTTON_RIGHT, false, 330, 860);
    Frame();
    EXPECT_EQ(s.GetTouch(0).phase, P::Ended);
    EXPECT_EQ(s.GetTouch(1).phase, P::Ended);
    EXPECT_TRUE(s.GetMouseButtonUp(1));
    EXPECT_EQ(Frame().touchCount(), 0);
}

TEST_F(SdlInputTest, CtrlLeftDragIsAPinchAndNotAClick) {
    KeyEv(SDLK_LCTRL, true);
    MouseMove(360, 640);
    Button(SDL_BUTTON_LEFT, true, 360, 640);
    const InputState& s = Frame();
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_FALSE(s.GetMouseButtonDown(0));
    const float spread = Spread(s);
    const glm::vec2 mid = (s.GetTouch(0).position + s.GetTouch(1).position) * 0.5f;

    MouseMove(400, 640);  // 40 px right: the fingers part by 80
    Frame();
    EXPECT_EQ(s.GetTouch(0).phase, P::Moved);
    // The fingers move by opposite amounts, so the midpoint stays where the drag began instead of
    // following the cursor.
    EXPECT_EQ(s.GetTouch(0).deltaPosition, -s.GetTouch(1).deltaPosition);
    EXPECT_FLOAT_EQ(Spread(s), spread + 80.f);
    EXPECT_EQ((s.GetTouch(0).position + s.GetTouch(1).position) * 0.5f, mid);

    MouseMove(340, 640);  // back past the start: closer than at first
    Frame();
    // The spread is measured from the start of the drag, not the last frame: 340 is 20 left of
    // 360, and both fingers move in by 20, giving -40.
    EXPECT_FLOAT_EQ(Spread(s), spread - 40.f);

    KeyEv(SDLK_LCTRL, false);  // letting Ctrl go mid-drag keeps the pinch until the button is released
    Button(SDL_BUTTON_LEFT, false, 340, 640);
    Frame();
    EXPECT_EQ(s.GetTouch(0).phase, P::Ended);
    EXPECT_FALSE(s.GetMouseButtonUp(0));
    EXPECT_FALSE(s.GetMouseButton(0));
}

struct WheelCase {
    float notches;
    float spreadChange;  // pixels, with the default 40 px per notch
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class SdlWheelPinch : public SdlInputTest, public ::testing::WithParamInterface<WheelCase> {};

// A single wheel turn plays out over three frames: the fingers land at a starting spread, move by
// the whole change, then lift.
TEST_P(SdlWheelPinch, IsAShortPinchAroundTheCursor) {
    MouseMove(200, 1080);  // pixel (200, 200)
    Frame();
    Wheel(GetParam().notches);
    const InputState& s = Frame();
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse ScrollWheel"), GetParam().notches * 0.1f);
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.GetTouch(0).phase, P::Began);
    EXPECT_EQ((s.GetTouch(0).position + s.GetTouch(1).position) * 0.5f, glm::vec2(200, 200));
    // The change does not show in the Began frame, so this is the spread to compare the next frame
    // with.
    const float before = Spread(s);

    Frame();
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.GetTouch(0).phase, P::Moved);
    EXPECT_EQ(s.GetTouch(1).phase, P::Moved);
    EXPECT_FLOAT_EQ(Spread(s) - before, GetParam().spreadChange);
    // The previous spread, as a camera computes it from positions and deltas.
    const glm::vec2 a0 = s.GetTouch(0).position - s.GetTouch(0).deltaPosition;
    const glm::vec2 b0 = s.GetTouch(1).position - s.GetTouch(1).deltaPosition;
    EXPECT_FLOAT_EQ(std::hypot(b0.x - a0.x, b0.y - a0.y), before);

    Frame();
    EXPECT_EQ(s.GetTouch(0).phase, P::Ended);
    EXPECT_EQ(Frame().touchCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Notches, SdlWheelPinch,
                         ::testing::Values(WheelCase{1.f, 40.f}, WheelCase{-1.f, -40.f},
                                           WheelCase{2.5f, 100.f}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so sign
                             // and fraction are spelled out: -1 becomes Towards10Tenths and 2.5
                             // becomes Away25Tenths.
                             const float n = info.param.notches;
                             return std::string(n < 0 ? "Towards" : "Away") +
                                    std::to_string(static_cast<int>(std::fabs(n) * 10)) + "Tenths";
                         });

TEST_F(SdlInputTest, WheelKeepsTurningKeepsThePinchGoing) {
    Wheel(1);
    const InputState& s = Frame();  // Began
    const float start = Spread(s);
    Wheel(1);
    Frame();  // moves by the two notches so far
    // The first notch was still waiting when the fingers landed, so both apply now: 2 * 40 = 80.
    EXPECT_FLOAT_EQ(Spread(s) - start, 80.f);
    Wheel(1);
    Frame();
    EXPECT_EQ(s.GetTouch(0).phase, P::Moved);
    EXPECT_FLOAT_EQ(Spread(s) - start, 120.f);
    // A frame without a new notch is what ends the pinch.
    Frame();
    EXPECT_EQ(s.GetTouch(0).phase, P::Ended);
}

TEST_F(SdlInputTest, RightPressDuringAWheelPinchTakesOver) {
    Wheel(1);
    const InputState& s = Frame();
    ASSERT_EQ(s.touchCount(), 2);
    Button(SDL_BUTTON_RIGHT, true, 100, 100);
    // The wheel pinch has to lift its two fingers first; the pan's fingers land one frame later,
    // so the game sees two separate gestures.
    Frame();
    EXPECT_EQ(s.GetTouch(0).phase, P::Ended);
    Frame();
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.GetTouch(0).phase, P::Began);
    EXPECT_EQ(sdl.gestures().mode(), GestureEmulator::Mode::Pan);
}

TEST_F(SdlInputTest, GesturesCanBeSwitchedOff) {
    // This second backend feeds the fixture's queue, so the test reads q directly and leaves the
    // fixture's own sdl out of it. The right press must still arrive as a mouse button, just
    // without the two fingers.
    SdlInput plain(q, SdlInputDesc{.emulateGestures = false});
    plain.SetWindowSize(720, 1280, 720, 1280);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    plain.HandleEvent(e);
    const InputState& s = q.BeginFrame();
    EXPECT_EQ(s.touchCount(), 0);
    EXPECT_TRUE(s.GetMouseButtonDown(1));
}

}  // namespace
}  // namespace eng
