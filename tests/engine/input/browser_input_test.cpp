// The browser backend fed the way the web window feeds it (CSS pixels from the canvas's corner, DOM
// button numbers, KeyboardEvent codes): what the game then sees through InputState.
#include "engine/input/browser_input.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using P = TouchPhase;

class BrowserInputTest : public ::testing::Test {
  protected:
    // A phone: 360 x 640 CSS pixels at a pixel ratio of 2.
    BrowserInputTest() : web(q) { web.SetCanvasSize(360, 640, 720, 1280); }
    const InputState& Frame() {
        web.BeforeFrame();
        return q.BeginFrame();
    }
    InputQueue q;
    BrowserInput web;
};

TEST_F(BrowserInputTest, TouchesBecomeDrawingBufferPixelsFromTheBottomLeftWithSmallIds) {
    web.Touch(31337, P::Began, 90, 160);
    const InputState& s = Frame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).fingerId, 0);
    EXPECT_EQ(s.GetTouch(0).position, glm::vec2(180, 1280 - 320));
    EXPECT_TRUE(s.GetMouseButtonDown(0));  // the first finger is the mouse

    web.Touch(4, P::Began, 180, 320);
    web.Touch(31337, P::Moved, 100, 160);
    Frame();
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.GetTouch(1).fingerId, 1);
    EXPECT_EQ(s.GetTouch(0).phase, P::Moved);
    EXPECT_EQ(s.GetTouch(0).position, glm::vec2(200, 960));

    web.Touch(31337, P::Ended, 100, 160);
    web.Touch(4, P::Canceled, 180, 320);
    Frame();
    EXPECT_EQ(s.GetTouch(0).phase, P::Ended);
    EXPECT_EQ(s.GetTouch(1).phase, P::Canceled);
    // Lifted fingers free their ids; a finger that went down elsewhere is ignored.
    web.Touch(99, P::Moved, 10, 10);
    web.Touch(7, P::Began, 10, 10);
    Frame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).fingerId, 0);
}

TEST_F(BrowserInputTest, AResizeChangesTheScale) {
    web.SetCanvasSize(640, 360, 1920, 1080);  // rotated, pixel ratio 3
    web.Touch(1, P::Began, 320, 0);
    EXPECT_EQ(Frame().GetTouch(0).position, glm::vec2(960, 1080));
}

struct CodeCase {
    const char* code;
    Key key;
};

class BrowserKeyCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(BrowserKeyCodes, MapToTheEnginesKeys) {
    EXPECT_EQ(BrowserInput::KeyFromCode(GetParam().code), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Table, BrowserKeyCodes,
                         ::testing::Values(CodeCase{"KeyA", Key::A}, CodeCase{"KeyZ", Key::Z},
                                           CodeCase{"Digit0", Key::Digit0}, CodeCase{"Digit9", Key::Digit9},
                                           CodeCase{"Escape", Key::Escape},
                                           CodeCase{"BrowserBack", Key::Escape},
                                           CodeCase{"Enter", Key::Return}, CodeCase{"ArrowLeft", Key::Left},
                                           CodeCase{"ShiftRight", Key::RightShift}, CodeCase{"F1", Key::F1},
                                           CodeCase{"F12", Key::F12}, CodeCase{"F13", Key::None},
                                           CodeCase{"F", Key::None}, CodeCase{"Keya", Key::None},
                                           CodeCase{"MediaPlayPause", Key::None}, CodeCase{"", Key::None}));

TEST_F(BrowserInputTest, KeysIgnoreRepeatsAndSayWhetherTheGameReadsThem) {
    EXPECT_TRUE(web.KeyEvent("Escape", true, false));
    const InputState& s = Frame();
    EXPECT_TRUE(s.GetKeyDown(Key::Escape));
    EXPECT_TRUE(web.KeyEvent("Escape", true, true));  // auto-repeat: read, but no second press
    Frame();
    EXPECT_FALSE(s.GetKeyDown(Key::Escape));
    EXPECT_TRUE(s.GetKey(Key::Escape));
    EXPECT_FALSE(web.KeyEvent("MediaPlayPause", true, false));
}

TEST_F(BrowserInputTest, TheBackButtonIsOnePressOfEscape) {
    web.Back();
    const InputState& s = Frame();
    EXPECT_TRUE(s.GetKeyDown(Key::Escape));
    Frame();
    EXPECT_TRUE(s.GetKeyUp(Key::Escape));
    Frame();
    EXPECT_FALSE(s.GetKey(Key::Escape));
}

TEST_F(BrowserInputTest, LosingFocusLetsGoOfEverything) {
    web.Touch(1, P::Began, 10, 10);
    web.KeyEvent("Space", true, false);
    Frame();
    web.FocusLost();
    const InputState& s = Frame();
    EXPECT_EQ(s.GetTouch(0).phase, P::Canceled);
    EXPECT_FALSE(s.GetKey(Key::Space));
    // The finger's next event after the return is a new touch, not a move of the old one.
    web.Touch(1, P::Moved, 20, 20);
    Frame();
    EXPECT_EQ(s.touchCount(), 0);
}

TEST_F(BrowserInputTest, MouseButtonsFollowTheDomNumberingAndTheWheelTurnsAwayFromTheUser) {
    web.MouseButton(0, true, 50, 60);
    const InputState& s = Frame();
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    EXPECT_EQ(s.mousePosition(), glm::vec2(100, 1280 - 120));
    web.MouseButton(0, false, 50, 60);
    Frame();
    // Scrolling down the page (positive deltaY) is the wheel turned towards the user.
    web.Wheel(-100, 0);
    Frame();
    EXPECT_GT(s.GetAxis("Mouse ScrollWheel"), 0.f);
    web.Wheel(3, 1);
    Frame();
    EXPECT_LT(s.GetAxis("Mouse ScrollWheel"), 0.f);
}

}  // namespace
}  // namespace eng
