// The frame boundary: phases, deltas, the first touch as the mouse, keys, axes, odd events.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace eng {
namespace {

using P = TouchPhase;

// Pushes events into an InputQueue and checks what the InputState from BeginFrame shows, one frame
// after another. Events gather between frames; BeginFrame turns them into phases, deltas, button
// and key edges and axis values, and leaves in the queue what has to wait for the next frame,
// which pending() counts. The tests take the state by reference once and call Frame() again to
// refresh it, so the same `s` shows the newest frame.
class InputQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Some tests count or search log lines, so lines left by an earlier test would spoil their
        // result.
        Log::ClearLines();
        // What SetMuted returns is kept so that TearDown can hand it back. Muted lines are still
        // recorded: the tests of unknown names and bad touches read them.
        wasMuted_ = Log::SetMuted(true);
    }
    void TearDown() override { Log::SetMuted(wasMuted_); }

    void Touch(int id, P phase, float x, float y) { q.Push(InputEvent::TouchAt(id, phase, {x, y})); }
    const InputState& Frame() { return q.BeginFrame(); }

    InputQueue q;
    bool wasMuted_ = false;
};

TEST_F(InputQueueTest, TouchLivesThroughBeganStationaryMovedEndedThenDisappears) {
    Touch(0, P::Began, 100, 200);
    const InputState& s = Frame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, P::Began);
    EXPECT_EQ(s.GetTouch(0).position, glm::vec2(100, 200));
    EXPECT_EQ(s.GetTouch(0).deltaPosition, glm::vec2(0, 0));

    Frame();  // no event: still down, not moving
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, P::Stationary);

    // Several moves in one frame add up to one delta from where the frame started.
    Touch(0, P::Moved, 110, 205);
    Touch(0, P::Moved, 130, 190);
    Frame();
    EXPECT_EQ(s.GetTouch(0).phase, P::Moved);
    EXPECT_EQ(s.GetTouch(0).position, glm::vec2(130, 190));
    // Measured from (100, 200), where the last frame left the finger, to (130, 190). The stop at
    // (110, 205) does not show.
    EXPECT_EQ(s.GetTouch(0).deltaPosition, glm::vec2(30, -10));

    // A move back to the same spot is no motion.
    Touch(0, P::Moved, 130, 190);
    Frame();
    EXPECT_EQ(s.GetTouch(0).phase, P::Stationary);
    EXPECT_EQ(s.GetTouch(0).deltaPosition, glm::vec2(0, 0));

    // The lift may carry motion of its own: 135 - 130 gives a delta of 5 in the same frame that
    // reports Ended.
    Touch(0, P::Ended, 135, 190);
    Frame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, P::Ended);
    EXPECT_EQ(s.GetTouch(0).deltaPosition, glm::vec2(5, 0));

    // An ended touch stays listed for the one frame that reports it and is gone after the next
    // BeginFrame.
    Frame();
    EXPECT_EQ(s.touchCount(), 0);
}

TEST_F(InputQueueTest, CanceledTouchIsReportedOnceThenGone) {
    Touch(3, P::Began, 1, 1);
    Frame();
    Touch(3, P::Canceled, 1, 1);
    // Each Frame() call is a new frame, so this line and the next look at two different ones.
    EXPECT_EQ(Frame().GetTouch(0).phase, P::Canceled);
    EXPECT_EQ(Frame().touchCount(), 0);
}

// The list is ordered by press, not by id: 5, 2, 7. An index is not a lasting name for a finger,
// since finger 2 slides from index 1 to index 0 once finger 5 is gone; fingerId is what stays the
// same.
TEST_F(InputQueueTest, TouchesKeepTheOrderTheyBeganIn) {
    Touch(5, P::Began, 10, 10);
    Frame();
    Touch(2, P::Began, 20, 20);
    Touch(7, P::Began, 30, 30);
    const InputState& s = Frame();
    ASSERT_EQ(s.touchCount(), 3);
    EXPECT_EQ(s.GetTouch(0).fingerId, 5);
    EXPECT_EQ(s.GetTouch(1).fingerId, 2);
    EXPECT_EQ(s.GetTouch(2).fingerId, 7);
    EXPECT_EQ(s.GetTouch(0).phase, P::Stationary);
    EXPECT_EQ(s.GetTouch(1).phase, P::Began);

    Touch(5, P::Ended, 10, 10);
    // The first frame still lists finger 5, as Ended; the second one drops it.
    Frame();
    Frame();
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.GetTouch(0).fingerId, 2);
    EXPECT_EQ(s.GetTouch(1).fingerId, 7);
}

TEST_F(InputQueueTest, TapInsideOneFrameIsNotLost) {
    // Down and up between two frames: Began in this frame, Ended in the next.
    Touch(0, P::Began, 50, 60);
    Touch(0, P::Ended, 50, 60);
    const InputState& s = Frame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, P::Began);
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    // The lift is still in the queue. Had it been applied in this frame too, the press and the
    // lift would have met in one frame and the game could have missed the tap.
    EXPECT_EQ(q.pending(), 1u);

    Frame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, P::Ended);
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    EXPECT_EQ(Frame().touchCount(), 0);
}

// A quick flick between two frames: the press, the motion after it and the lift all arrive before the
// next frame. The frame that reports the press reports it where it happened; the motion and the lift
// come in the next frame, as a phone reports them. Both ways the game hears a press: a finger and a
// mouse button.
TEST_F(InputQueueTest, APressIsReportedWhereItHappenedAndTheMotionAfterItComesNextFrame) {
    for (const bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "touch");
        InputQueue fresh;
        // Touch() and Frame() work on the member `q`, so the new queue is swapped into it. Without
        // this the mouse round would start from the pointer position the finger left at (140,
        // 212).
        std::swap(q, fresh);
        if (mouse) {
            q.Push(InputEvent::Button(0, true, {100, 200}));
            q.Push(InputEvent::MouseMove({118, 205}));
            q.Push(InputEvent::MouseMove({140, 212}));
            q.Push(InputEvent::Button(0, false, {140, 212}));
            q.Push(InputEvent::MouseMove({150, 215}));  // after the lift: waits once more
        } else {
            Touch(0, P::Began, 100, 200);
            Touch(0, P::Moved, 118, 205);
            Touch(0, P::Moved, 140, 212);
            Touch(0, P::Ended, 140, 212);
        }
        const InputState& s = Frame();
        EXPECT_TRUE(s.GetMouseButtonDown(0));
        EXPECT_EQ(s.mousePosition(), glm::vec2(100, 200));
        if (!mouse) {
            ASSERT_EQ(s.touchCount(), 1);
            EXPECT_EQ(s.GetTouch(0).phase, P::Began);
            EXPECT_EQ(s.GetTouch(0).position, glm::vec2(100, 200));
        }

        Frame();
        EXPECT_TRUE(s.GetMouseButtonUp(0));
        EXPECT_EQ(s.mousePosition(), glm::vec2(140, 212)) << "the lift is reported where it happened";
        // The axis is a tenth of the pixels moved in the frame: 140 - 100 = 40 gives 4. The motion
        // counts from the press point, which the last frame reported.
        EXPECT_FLOAT_EQ(s.GetAxis("Mouse X"), 4.0f);
        if (!mouse) {
            ASSERT_EQ(s.touchCount(), 1);
            EXPECT_EQ(s.GetTouch(0).phase, P::Ended);
            EXPECT_EQ(s.GetTouch(0).deltaPosition, glm::vec2(40, 12));
        }

        Frame();
        // The mouse round has one move behind the lift, which takes this third frame. The touch
        // round pushed nothing after its lift, so the pointer stays where the finger left.
        EXPECT_EQ(s.mousePosition(), mouse ? glm::vec2(150, 215) : glm::vec2(140, 212));
        EXPECT_EQ(q.pending(), 0u);
    }
}

TEST_F(InputQueueTest, MotionThatDoesNotFollowAPressIsNotHeldBack) {
    // Hovering, and moving a held finger, take effect in the frame they arrive in.
    q.Push(InputEvent::MouseMove({10, 10}));
    q.Push(InputEvent::MouseMove({30, 40}));
    const InputState& s = Frame();
    EXPECT_EQ(s.mousePosition(), glm::vec2(30, 40));
    Touch(0, P::Began, 100, 100);
    Frame();
    Touch(0, P::Moved, 120, 100);
    Touch(0, P::Moved, 160, 100);
    Frame();
    EXPECT_EQ(s.GetTouch(0).position, glm::vec2(160, 100));
    EXPECT_EQ(q.pending(), 0u);
    // A press at the spot the pointer already stands on is no motion either.
    Touch(1, P::Began, 300, 300);
    Touch(1, P::Moved, 300, 300);
    Frame();
    // A move to another spot right after the press would still be waiting here. This one changes
    // nothing, so it is used up in the same frame.
    EXPECT_EQ(q.pending(), 0u);
}

// Once one event is held back, everything behind it in the queue waits as well, even an event of
// another kind that would not clash with the press.
TEST_F(InputQueueTest, EventsAfterADeferredOneKeepTheirOrder) {
    // The key press comes after the deferred lift, so it must not overtake it.
    Touch(0, P::Began, 0, 0);
    Touch(0, P::Ended, 0, 0);
    q.Push(InputEvent::KeyChange(Key::Space, true));
    const InputState& s = Frame();
    EXPECT_FALSE(s.GetKey(Key::Space));
    Frame();
    // The lift and the key press do not clash with each other, so this one frame takes both and
    // the queue does not fall further behind.
    EXPECT_EQ(s.GetTouch(0).phase, P::Ended);
    EXPECT_TRUE(s.GetKeyDown(Key::Space));
}

TEST_F(InputQueueTest, FirstTouchIsTheMouse) {
    // Puts the pointer at (5, 5) first, so that a jump to the finger at x 100 would show as 9.5 on
    // "Mouse X" if it were counted as motion.
    q.Push(InputEvent::MouseMove({5, 5}));
    Frame();
    Touch(0, P::Began, 100, 300);
    const InputState& s = Frame();
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    EXPECT_TRUE(s.GetMouseButton(0));
    EXPECT_EQ(s.mousePosition(), glm::vec2(100, 300));
    // Jumping to the finger is not mouse motion.
    EXPECT_EQ(s.GetAxis("Mouse X"), 0.f);

    Touch(0, P::Moved, 120, 280);
    Frame();
    EXPECT_FALSE(s.GetMouseButtonDown(0));
    EXPECT_TRUE(s.GetMouseButton(0));
    EXPECT_EQ(s.mousePosition(), glm::vec2(120, 280));
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse X"), 2.f);
    // The sign follows the position: y went from 300 to 280, so the axis is -2.
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse Y"), -2.f);

    Touch(0, P::Ended, 120, 280);
    Frame();
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    EXPECT_FALSE(s.GetMouseButton(0));
    Frame();
    EXPECT_FALSE(s.GetMouseButtonUp(0));
}

// The mouse belongs to the finger that took it with its press. A finger that lands while another
// one holds the mouse is listed as a touch only and does not inherit the role when the first one
// lifts; otherwise the pointer would jump from (100, 100) to (450, 400) in the middle of a
// gesture.
TEST_F(InputQueueTest, SecondFingerDoesNotMoveTheMouse) {
    Touch(0, P::Began, 100, 100);
    Frame();
    Touch(1, P::Began, 400, 400);
    Touch(1, P::Moved, 420, 400);
    const InputState& s = Frame();
    EXPECT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.mousePosition(), glm::vec2(100, 100));
    EXPECT_FALSE(s.GetMouseButtonDown(0));

    // The first finger lifts: the mouse button goes up although finger 1 is still down, and finger 1
    // never becomes the mouse.
    Touch(0, P::Ended, 100, 100);
    Frame();
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    Touch(1, P::Moved, 450, 400);
    Frame();
    EXPECT_FALSE(s.GetMouseButton(0));
    EXPECT_EQ(s.mousePosition(), glm::vec2(100, 100));
}

// Here the second finger lands after the first has lifted, so it does become the mouse. Its press
// waits a frame, and the game sees button 0 go up in one frame and down in the next, not both at
// once.
TEST_F(InputQueueTest, NewFingerInTheFrameThePrimaryLiftsPressesNextFrame) {
    Touch(0, P::Began, 10, 10);
    Frame();
    Touch(0, P::Ended, 10, 10);
    Touch(1, P::Began, 500, 500);
    const InputState& s = Frame();
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    EXPECT_EQ(s.touchCount(), 1);  // finger 1 waits a frame
    Frame();
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    EXPECT_EQ(s.mousePosition(), glm::vec2(500, 500));
}

// The last argument marks a touch as emulated. Such touches are listed like others but press no
// button, and the pointer stays at its starting (0, 0).
TEST_F(InputQueueTest, EmulatedTouchesAreNotTheMouse) {
    q.Push(InputEvent::TouchAt(0, P::Began, {100, 100}, true));
    q.Push(InputEvent::TouchAt(1, P::Began, {200, 100}, true));
    const InputState& s = Frame();
    EXPECT_EQ(s.touchCount(), 2);
    EXPECT_TRUE(s.GetTouch(0).emulated);
    EXPECT_FALSE(s.GetMouseButton(0));
    EXPECT_EQ(s.mousePosition(), glm::vec2(0, 0));
}

TEST_F(InputQueueTest, RealMouseButtonsAndAxes) {
    q.Push(InputEvent::MouseMove({10, 10}));
    Frame();
    // A button event can carry a position, which moves the pointer as well: from (10, 10) to (15,
    // 30) gives the axes 0.5 and 2 below.
    q.Push(InputEvent::Button(1, true, {15, 30}));
    q.Push(InputEvent::Wheel(2.f));
    q.Push(InputEvent::Wheel(0.5f));
    const InputState& s = Frame();
    EXPECT_TRUE(s.GetMouseButtonDown(1));
    EXPECT_FALSE(s.GetMouseButton(0));
    EXPECT_EQ(s.mousePosition(), glm::vec2(15, 30));
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse X"), 0.5f);
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse Y"), 2.f);
    // Wheel turns within one frame add up, 2 + 0.5 = 2.5, and the axis is a tenth of the sum.
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse ScrollWheel"), 0.25f);

    Frame();
    EXPECT_TRUE(s.GetMouseButton(1));
    EXPECT_FALSE(s.GetMouseButtonDown(1));
    // Axes describe the motion of a single frame, so without new events they fall back to 0, while
    // the button stays held until its release arrives.
    EXPECT_EQ(s.GetAxis("Mouse X"), 0.f);
    EXPECT_EQ(s.GetAxis("Mouse ScrollWheel"), 0.f);

    // A click inside one frame: down now, up next frame.
    q.Push(InputEvent::Button(2, true));
    q.Push(InputEvent::Button(2, false));
    Frame();
    EXPECT_TRUE(s.GetMouseButtonDown(2));
    Frame();
    EXPECT_TRUE(s.GetMouseButtonUp(2));
    // Buttons outside 0..2 read false and do not disturb anything.
    EXPECT_FALSE(s.GetMouseButton(3));
    EXPECT_FALSE(s.GetMouseButton(-1));
}

TEST_F(InputQueueTest, KeysDownHeldUpByEnumAndName) {
    q.Push(InputEvent::KeyChange(Key::Escape, true));
    const InputState& s = Frame();
    EXPECT_TRUE(s.GetKeyDown(Key::Escape));
    // Key names are matched without regard to case: "escape" and "Escape" both find Key::Escape.
    EXPECT_TRUE(s.GetKeyDown("escape"));
    EXPECT_TRUE(s.GetKey("Escape"));
    EXPECT_FALSE(s.GetKeyUp("Escape"));
    EXPECT_TRUE(s.anyKeyDown());
    Frame();
    EXPECT_FALSE(s.GetKeyDown("Escape"));
    EXPECT_TRUE(s.GetKey("Escape"));
    q.Push(InputEvent::KeyChange(Key::Escape, false));
    Frame();
    EXPECT_TRUE(s.GetKeyUp("Escape"));
    EXPECT_FALSE(s.GetKey("Escape"));
    // In the frame of the release the key already counts as not held, although GetKeyUp is true.
    EXPECT_FALSE(s.anyKey());
}

TEST_F(InputQueueTest, UnknownAxisAndKeyNamesWarnOnceAndReadZero) {
    const InputState& s = Frame();
    EXPECT_EQ(s.GetAxis("Horizontal"), 0.f);
    // Asked a second time on purpose: the count below must stay at 1, so that a game reading a
    // wrong name every frame does not fill the log.
    EXPECT_EQ(s.GetAxis("Horizontal"), 0.f);
    EXPECT_FALSE(s.GetKeyDown("Hyper"));
    EXPECT_EQ(Log::Count("unknown axis 'Horizontal'"), 1);
    EXPECT_EQ(Log::Count("unknown key 'Hyper'"), 1);
}

TEST_F(InputQueueTest, ReleaseAllCancelsTouchesAndReleasesEverything) {
    Touch(0, P::Began, 1, 1);
    q.Push(InputEvent::Button(1, true));
    q.Push(InputEvent::KeyChange(Key::Space, true));
    Frame();
    // The presses were reported in the frame before, so this release takes effect at once. The
    // next test covers one that comes right behind a press.
    q.Push(InputEvent::ReleaseAll());
    const InputState& s = Frame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, P::Canceled);
    // No event pressed button 0; the touch did, as the mouse. Cancelling the touch therefore has
    // to lift the button too.
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    EXPECT_TRUE(s.GetMouseButtonUp(1));
    EXPECT_TRUE(s.GetKeyUp(Key::Space));
    EXPECT_EQ(Frame().touchCount(), 0);
}

// The same rule as for a tap inside one frame: if the release were applied together with the
// press, the key would never be seen going down.
TEST_F(InputQueueTest, ReleaseAllRightAfterAPressWaitsAFrame) {
    q.Push(InputEvent::KeyChange(Key::A, true));
    q.Push(InputEvent::ReleaseAll());
    const InputState& s = Frame();
    EXPECT_TRUE(s.GetKeyDown(Key::A));
    Frame();
    EXPECT_TRUE(s.GetKeyUp(Key::A));
}

struct BadTouchCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits only.
    const char* name;
    std::vector<InputEvent> events;
    // A part of the expected log line, not the whole of it.
    const char* logged;
};

// Built on InputQueueTest so that these cases get its cleared and muted log as well as its queue.
class InputQueueBadTouch : public InputQueueTest, public ::testing::WithParamInterface<BadTouchCase> {};

TEST_P(InputQueueBadTouch, IsLoggedAndDropped) {
    for (auto& e : GetParam().events) q.Push(e);
    // Motion after a press waits a frame, and what follows it with it.
    const InputState* framed = &Frame();
    // BeganTwice needs more than one frame: the press at (1, 1) comes first, the move and the
    // second press later. The limit of three further frames makes a queue that never empties fail
    // the pending() check below instead of hanging the test. A pointer is used because a reference
    // cannot be set anew.
    for (int i = 0; i < 3 && q.pending() > 0; ++i) framed = &Frame();
    const InputState& s = *framed;
    EXPECT_TRUE(Log::Contains(GetParam().logged)) << "expected a log line with: " << GetParam().logged;
    EXPECT_EQ(q.pending(), 0u);
    // The well-formed part still took effect.
    for (auto& t : s.touches()) EXPECT_NE(t.phase, P::Canceled);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputQueueBadTouch,
                         ::testing::Values(BadTouchCase{"MoveWithoutBegan",
                                                        {InputEvent::TouchAt(4, P::Moved, {1, 1})},
                                                        "touch 4 moved but is not down"},
                                           BadTouchCase{"EndWithoutBegan",
                                                        {InputEvent::TouchAt(4, P::Ended, {1, 1})},
                                                        "touch 4 ended but is not down"},
                                           BadTouchCase{"BeganTwice",
                                                        {InputEvent::TouchAt(1, P::Began, {1, 1}),
                                                         InputEvent::TouchAt(1, P::Moved, {2, 2}),
                                                         InputEvent::TouchAt(1, P::Began, {3, 3})},
                                                        "touch 1 began while already down"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng
