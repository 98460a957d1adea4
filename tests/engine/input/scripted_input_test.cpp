// The scripted backend: when events land, and how taps, drags, key presses and clicks unfold.
#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace eng {
namespace {

using P = TouchPhase;

// Runs a script at a fixed frame time, as the headless driver does.
class Player {
  public:
    explicit Player(const char* script, double dt = 1.0 / 60.0) : dt_(dt), scripted_(Parse(script)) {}

    const InputState& Frame() {
        if (frames_ > 0) time_ += dt_;  // a sum of fixed steps, as the frame loop makes it
        scripted_.Feed(time_, queue_);
        ++frames_;
        return queue_.BeginFrame();
    }
    // Frames until the predicate holds; returns the index (0-based) of that frame, or -1.
    template <class F>
    int FrameWhen(F pred, int limit = 1000) {
        for (int i = 0; i < limit; ++i)
            if (pred(Frame())) return frames_ - 1;
        return -1;
    }
    [[nodiscard]] double time() const { return time_; }
    [[nodiscard]] bool finished() const { return scripted_.finished(); }
    [[nodiscard]] std::optional<bool> focus() const { return scripted_.focus(); }

  private:
    static std::vector<ScriptEvent> Parse(const char* s) {
        InputScriptResult r = ParseInputScript(s);
        EXPECT_TRUE(r.ok()) << r.Describe();
        return r.events;
    }
    double dt_;
    int frames_ = 0;
    double time_ = 0;
    InputQueue queue_;
    ScriptedInput scripted_;
};

struct TimingCase {
    double t;
    int frame;  // first frame (0-based, at 60 fps) whose time reaches t
};

class ScriptedTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(ScriptedTiming, EventLandsOnTheFirstFrameThatReachesItsTime) {
    const std::string line = "{\"t\":" + std::to_string(GetParam().t) + ",\"key\":\"Space\",\"down\":true}";
    Player p(line.c_str());
    EXPECT_EQ(p.FrameWhen([](const InputState& s) { return s.GetKeyDown(Key::Space); }), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Times, ScriptedTiming,
                         ::testing::Values(TimingCase{0.0, 0}, TimingCase{0.001, 1},
                                           TimingCase{1.0 / 60.0, 1},
                                           // 1.5 s is frame 90 even though 90 summed steps fall a hair short
                                           TimingCase{1.5, 90}, TimingCase{1.51, 91}),
                         [](const auto& info) {
                             return "Frame" + std::to_string(info.param.frame) + "_" +
                                    std::to_string(info.index);
                         });

TEST(ScriptedInput, TapIsBeganThenEndedTheNextFrame) {
    Player p("{\"t\":0.1,\"tap\":[360,500]}");
    const int began = p.FrameWhen([](const InputState& s) { return s.touchCount() == 1; });
    ASSERT_EQ(began, 6);
    const InputState& s = p.Frame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, P::Ended);
    EXPECT_EQ(s.GetTouch(0).position, glm::vec2(360, 500));
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    EXPECT_EQ(p.Frame().touchCount(), 0);
    EXPECT_TRUE(p.finished());
}

TEST(ScriptedInput, DragUnfoldsIntoBeganMovedEveryFrameAndEnded) {
    // 0.1 s at 20 fps: Began at 0.5, Moved at 0.55 (half-way), at `to` by 0.6, Ended at 0.65.
    Player p("{\"t\":0.5,\"drag\":{\"from\":[100,100],\"to\":[300,500],\"seconds\":0.1}}", 0.05);
    ASSERT_NE(p.FrameWhen([](const InputState& s) { return s.touchCount() == 1; }), -1);
    EXPECT_NEAR(p.time(), 0.5, 1e-9);
    std::vector<P> phases;
    std::vector<glm::vec2> positions;
    const InputState* s = nullptr;
    for (int i = 0; i < 3; ++i) {
        s = &p.Frame();
        ASSERT_EQ(s->touchCount(), 1);
        phases.push_back(s->GetTouch(0).phase);
        positions.push_back(s->GetTouch(0).position);
    }
    EXPECT_EQ(phases, (std::vector<P>{P::Moved, P::Moved, P::Ended}));
    EXPECT_NEAR(positions[0].x, 200, 1e-3);
    EXPECT_NEAR(positions[0].y, 300, 1e-3);
    EXPECT_EQ(positions[1], glm::vec2(300, 500));
    EXPECT_EQ(positions[2], glm::vec2(300, 500));
    // The mouse followed the finger, so mouse-reading code saw the drag end where the finger did.
    EXPECT_EQ(s->mousePosition(), glm::vec2(300, 500));
    EXPECT_TRUE(s->GetMouseButtonUp(0));
    EXPECT_EQ(p.Frame().touchCount(), 0);
}

TEST(ScriptedInput, DragShorterThanAFrameStillMovesBeforeItEnds) {
    Player p("{\"t\":0,\"drag\":{\"from\":[0,0],\"to\":[50,0],\"seconds\":0.001}}");
    EXPECT_EQ(p.Frame().GetTouch(0).phase, P::Began);
    const InputState& s = p.Frame();
    EXPECT_EQ(s.GetTouch(0).phase, P::Moved);
    EXPECT_EQ(s.GetTouch(0).deltaPosition, glm::vec2(50, 0));
    EXPECT_EQ(p.Frame().GetTouch(0).phase, P::Ended);
}

TEST(ScriptedInput, ExplicitTouchLinesAndMouseAndKeys) {
    Player p(
        "{\"t\":0,\"touch\":0,\"phase\":\"Began\",\"x\":10,\"y\":10}\n"
        "{\"t\":0.05,\"touch\":0,\"phase\":\"Moved\",\"x\":20,\"y\":10}\n"
        "{\"t\":0.1,\"touch\":0,\"phase\":\"Ended\",\"x\":20,\"y\":10}\n"
        "{\"t\":0.2,\"key\":\"Escape\"}\n"
        "{\"t\":0.3,\"mouse\":1,\"x\":40,\"y\":50}\n"
        "{\"t\":0.4,\"mouse\":\"move\",\"x\":60,\"y\":50}\n"
        "{\"t\":0.4,\"wheel\":2}\n",
        0.05);
    const InputState& s = p.Frame();  // 0.00
    EXPECT_EQ(s.GetTouch(0).phase, P::Began);
    p.Frame();  // 0.05
    EXPECT_EQ(s.GetTouch(0).phase, P::Moved);
    EXPECT_EQ(s.GetTouch(0).deltaPosition, glm::vec2(10, 0));
    p.Frame();  // 0.10
    EXPECT_EQ(s.GetTouch(0).phase, P::Ended);
    p.Frame();  // 0.15
    EXPECT_EQ(s.touchCount(), 0);
    p.Frame();  // 0.20: key press without "down": down now...
    EXPECT_TRUE(s.GetKeyDown("Escape"));
    p.Frame();  // ...up the next frame
    EXPECT_TRUE(s.GetKeyUp("Escape"));
    p.Frame();  // 0.30: a right click at (40, 50)
    EXPECT_TRUE(s.GetMouseButtonDown(1));
    EXPECT_EQ(s.mousePosition(), glm::vec2(40, 50));
    p.Frame();
    EXPECT_TRUE(s.GetMouseButtonUp(1));
    p.Frame();  // 0.40
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse X"), 2.f);
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_TRUE(p.finished());
}

TEST(ScriptedInput, EventsOfOneFrameAllLandInIt) {
    // A long frame (a hitch) takes every event up to its time, in script order.
    Player p(
        "{\"t\":0.1,\"key\":\"A\",\"down\":true}\n{\"t\":0.2,\"key\":\"B\",\"down\":true}\n{\"t\":0.9,"
        "\"key\":\"C\",\"down\":true}",
        0.5);
    p.Frame();                        // 0.0
    const InputState& s = p.Frame();  // 0.5
    EXPECT_TRUE(s.GetKeyDown("A"));
    EXPECT_TRUE(s.GetKeyDown("B"));
    EXPECT_FALSE(s.GetKey("C"));
    p.Frame();  // 1.0
    EXPECT_TRUE(s.GetKeyDown("C"));
}

TEST(ScriptedInput, FocusFollowsItsLinesFromTheirFrameOnAndIsNoInput) {
    Player p("{\"t\":0.05,\"focus\":false}\n{\"t\":0.2,\"focus\":true}", 0.05);
    std::vector<std::optional<bool>> focus;
    for (int i = 0; i < 6; ++i) {
        const InputState& s = p.Frame();
        focus.push_back(p.focus());
        EXPECT_EQ(s.touchCount(), 0) << i;
        EXPECT_FALSE(s.anyKey()) << i;
        EXPECT_FALSE(s.GetMouseButton(0)) << i;
        EXPECT_FLOAT_EQ(s.GetAxis("Mouse X"), 0.f) << i;
    }
    // Nothing is said before the first line; each line holds until the next.
    const std::vector<std::optional<bool>> expected{std::nullopt, false, false, false, true, true};
    EXPECT_EQ(focus, expected);
    EXPECT_TRUE(p.finished());
}

TEST(ScriptedInput, AFocusLossLetsGoOfADragAndAHeldKeyMidWay) {
    // As a real window's focus loss: the drag is cancelled, not finished in the background, and the
    // finger is free again for the next line.
    Player p(
        "{\"t\":0,\"drag\":{\"from\":[0,0],\"to\":[100,0],\"seconds\":0.5}}\n"
        "{\"t\":0,\"key\":\"A\",\"down\":true}\n"
        "{\"t\":0.2,\"focus\":false}\n"
        "{\"t\":0.4,\"focus\":true}\n"
        "{\"t\":0.4,\"tap\":[5,5]}",
        0.1);
    const InputState& s = p.Frame();  // 0.0
    EXPECT_EQ(s.GetTouch(0).phase, P::Began);
    EXPECT_TRUE(s.GetKey("A"));
    p.Frame();  // 0.1
    EXPECT_EQ(s.GetTouch(0).phase, P::Moved);
    p.Frame();  // 0.2: the drag's last move, then the release
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, P::Canceled);
    EXPECT_FLOAT_EQ(s.GetTouch(0).position.x, 40.f) << "cancelled where it was, never taken to `to`";
    EXPECT_TRUE(s.GetKeyUp("A"));
    EXPECT_EQ(p.Frame().touchCount(), 0);  // 0.3: nothing moves in the background
    p.Frame();                             // 0.4: back in front, and a new tap on the same finger
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, P::Began);
    EXPECT_EQ(s.GetTouch(0).position, glm::vec2(5, 5));
    EXPECT_FALSE(s.GetKey("A"));
    EXPECT_EQ(p.Frame().GetTouch(0).phase, P::Ended);
    EXPECT_EQ(p.Frame().touchCount(), 0);
    EXPECT_TRUE(p.finished());
}

// What finger 0 did, frame by frame, leaving out the frames it merely stood still or was not down.
std::vector<std::pair<P, glm::vec2>> FingerStory(const char* script, double dt) {
    Player p(script, dt);
    std::vector<std::pair<P, glm::vec2>> story;
    while (p.time() < 1.0) {
        const InputState& s = p.Frame();
        for (const Touch& t : s.touches())
            if (t.fingerId == 0 && t.phase != P::Stationary) story.emplace_back(t.phase, t.position);
    }
    EXPECT_TRUE(p.finished());
    return story;
}

// Two gestures of one finger written within one frame both happen, one after the other, and the same
// script tells the same story at any frame time: the second waits for the frame after the first ends.
TEST(ScriptedInput, ASecondGestureOfAFingerWithinAFrameWaitsForTheFirstToEnd) {
    using Story = std::vector<std::pair<P, glm::vec2>>;
    struct Case {
        const char* name;
        const char* script;
        Story story;
    };
    const Case cases[] = {
        {"two taps",
         "{\"t\":0.1,\"tap\":[10,10]}\n{\"t\":0.104,\"tap\":[50,60]}",
         {{P::Began, {10, 10}}, {P::Ended, {10, 10}}, {P::Began, {50, 60}}, {P::Ended, {50, 60}}}},
        {"a tap, then a touch line",
         "{\"t\":0.1,\"tap\":[10,10]}\n{\"t\":0.102,\"touch\":0,\"phase\":\"Began\",\"x\":70,\"y\":"
         "80}\n{\"t\":0.103,\"touch\":0,\"phase\":\"Ended\",\"x\":70,\"y\":80}",
         {{P::Began, {10, 10}}, {P::Ended, {10, 10}}, {P::Began, {70, 80}}, {P::Ended, {70, 80}}}},
        {"a drag, then a tap as it ends",
         "{\"t\":0.1,\"drag\":{\"from\":[0,0],\"to\":[40,0],\"seconds\":0.001}}\n{\"t\":0.102,\"tap\":"
         "[90,90]}",
         {{P::Began, {0, 0}},
          {P::Moved, {40, 0}},
          {P::Ended, {40, 0}},
          {P::Began, {90, 90}},
          {P::Ended, {90, 90}}}},
    };
    for (const Case& c : cases)
        for (const double dt : {1.0 / 60, 1.0 / 30, 1.0 / 15}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(1 / dt + 0.5)) +
                         " fps");
            Log::ClearLines();
            EXPECT_EQ(FingerStory(c.script, dt), c.story);
            EXPECT_FALSE(Log::Contains("input: touch")) << "nothing was dropped as out of order";
        }
}

TEST(ScriptedInput, ALineThatWaitsForItsFingerHoldsNothingElseBack) {
    Player p(
        "{\"t\":0,\"tap\":[10,10]}\n{\"t\":0.001,\"tap\":[20,20]}\n{\"t\":0.002,\"key\":\"A\",\"down\":"
        "true}");
    p.Frame();
    const InputState& s = p.Frame();  // the first tap lifts; the second waits; the key goes down
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, P::Ended);
    EXPECT_TRUE(s.GetKeyDown("A"));
    EXPECT_FALSE(p.finished()) << "finger 0's second tap is still to come";
    EXPECT_EQ(p.Frame().GetTouch(0).phase, P::Began);
}

TEST(ScriptedInput, TheLastFocusLineOfAFrameIsTheOneThatHolds) {
    // Out and back within one long frame: the app is in front when the frame is over.
    Player p("{\"t\":0.1,\"focus\":false}\n{\"t\":0.3,\"focus\":true}\n{\"t\":0.6,\"focus\":false}", 0.5);
    p.Frame();  // 0.0
    EXPECT_EQ(p.focus(), std::nullopt);
    p.Frame();  // 0.5
    EXPECT_EQ(p.focus(), std::optional<bool>(true));
    p.Frame();  // 1.0
    EXPECT_EQ(p.focus(), std::optional<bool>(false));
}

}  // namespace
}  // namespace eng
