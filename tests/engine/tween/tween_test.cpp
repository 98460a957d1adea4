// Tweens on the real engine: easing, delay, time scale, loops, callbacks, kill, dying targets.
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace tweentest {
namespace {

using namespace eng;

// 1/8 s frames add up exactly in binary floating point, so tween times land on the values asked for.
constexpr float kDt = 0.125f;

// Shared fixture: a seeded engine with tweens installed and one float to animate. Tests create
// tweens, step whole frames through Frames, then compare the value with hand-worked numbers. At
// 0.125 s a frame, a one-second tween takes exactly 8 frames.
class TweenTest : public ::testing::Test {
  protected:
    // The random suffix gives each fixture its own data directory. InstallTweens must come before
    // the first tween is created, because an engine without it refuses them.
    TweenTest() {
        dir_ =
            std::filesystem::temp_directory_path() / ("sf-tween-" + std::to_string(std::random_device{}()));
        engine_ = std::make_unique<Engine>(EngineDesc{.seed = 1, .dataDir = dir_.string()});
        InstallTweens(*engine_);
    }
    // The engine goes first, while the directory and the animated float it refers to still exist.
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    ~TweenTest() override {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Frames(int n) { engine_->RunFrames(n, kDt); }
    /// A tween of `value` from its current value to `to`.
    Handle<Tween> Value(float to, const TweenDesc& d, const Object* target = nullptr) {
        // Both lambdas capture the fixture, so the tween reads and writes the member itself. The
        // start value comes through the getter, which is how a test can change it before the tween
        // begins.
        return Tweens::Float(
            target, [this] { return value; }, [this](float v) { value = v; }, to, d);
    }

    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
    float value = 0;
};

struct EaseCase {
    Ease ease;
    float half;  // eased progress at t = 0.5
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, StartsAtZeroEndsAtOneAndPassesTheMiddleValue) {
    const auto [ease, half] = GetParam();
    EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_NEAR(Evaluate(ease, 0.5f), half, 1e-5f);
    EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f);
    // Outside [0, 1] the ends hold.
    EXPECT_FLOAT_EQ(Evaluate(ease, -3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(ease, 7.0f), 1.0f);
    // The name must convert back to the same curve, so a new Ease needs both directions of the
    // mapping.
    EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
}

// In and Out curves mirror each other, so their middle values add up to 1: InCubic gives 0.5^3 =
// 0.125 and OutCubic 0.875. Symmetric InOut curves cross at 0.5. The generated test names come
// from EaseName, so each name must be unique and valid as a gtest suffix.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InOutSine, 0.5f},
                      EaseCase{Ease::OutBack, 1.0876975f},  // past the end: the overshoot
                      EaseCase{Ease::InSine, 1.0f - 0.70710678f}, EaseCase{Ease::OutSine, 0.70710678f},
                      EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.5f}, EaseCase{Ease::InCubic, 0.125f},
                      EaseCase{Ease::OutCubic, 0.875f}, EaseCase{Ease::InOutCubic, 0.5f},
                      EaseCase{Ease::InBack, -0.0876975f}, EaseCase{Ease::InOutBack, 0.5f},
                      EaseCase{Ease::OutBounce, 0.765625f}),
    [](const auto& info) { return std::string(EaseName(info.param.ease)); });

// The middle value alone cannot tell InOutSine from Linear, since both give 0.5. Near the ends
// they differ: InOutSine at 0.1 is (1 - cos 18°) / 2, about 0.024.
TEST(EaseShape, InOutSineIsSlowAtBothEndsAndOutBackOvershootsLate) {
    EXPECT_LT(Evaluate(Ease::InOutSine, 0.1f), 0.1f);
    EXPECT_GT(Evaluate(Ease::InOutSine, 0.9f), 0.9f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
    // An unknown name yields an empty optional, not a default curve.
    EXPECT_FALSE(EaseFromName("Wobbly").has_value());
}

class TweenEaseTest : public TweenTest, public ::testing::WithParamInterface<Ease> {};

// Through the frame loop: the value after half the duration is the curve's middle value.
TEST_P(TweenEaseTest, TheValueFollowsTheCurve) {
    value = 10;
    int updates = 0, completions = 0;
    // The counters are captured by reference and live only as long as the test body, so no frame
    // may run after it returns.
    auto h = Value(30, {.duration = 1,
                        .ease = GetParam(),
                        .onUpdate = [&] { ++updates; },
                        .onComplete = [&] { ++completions; }});
    EXPECT_EQ(value, 10);  // nothing moves before the frame's tween step
    Frames(4);
    // Half of the 20-unit span gives 20 for Linear. OutBack gives 10 + 20 * 1.0877, about 31.75,
    // so the value must not be clamped to the target on the way.
    EXPECT_NEAR(value, 10 + 20 * Evaluate(GetParam(), 0.5f), 1e-4f);
    EXPECT_TRUE(h.IsValid());
    Frames(4);
    EXPECT_FLOAT_EQ(value, 30);
    // One update per frame, the finishing frame included: 1 s / 0.125 s = 8.
    EXPECT_EQ(updates, 8);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsValid());
    // Extra frames show that a finished tween neither completes twice nor stays in the active
    // list.
    Frames(4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Curves, TweenEaseTest,
                         ::testing::Values(Ease::Linear, Ease::InOutSine, Ease::OutBack),
                         [](const auto& info) { return std::string(EaseName(info.param)); });

TEST_F(TweenTest, LinearIsTheDefault) {
    Value(8, {.duration = 1});
    Frames(2);
    EXPECT_FLOAT_EQ(value, 2);
}

TEST_F(TweenTest, ADelayWaitsAndTheStartValueIsReadWhenItEnds) {
    int updates = 0;
    Value(100, {.duration = 1, .delay = 0.5f, .onUpdate = [&] { ++updates; }});
    Frames(3);  // 0.375 s: still waiting
    EXPECT_EQ(value, 0);
    EXPECT_EQ(updates, 0);
    value = 50;  // changed during the delay: the tween starts from here
    Frames(1);   // 0.5 s: the delay is over, no time left in this frame
    EXPECT_FLOAT_EQ(value, 50);
    Frames(4);  // 0.5 s into the tween
    // 50 + 0.5 * (100 - 50) = 75. Had the start been read at creation, this would be 50.
    EXPECT_FLOAT_EQ(value, 75);
    Frames(4);
    EXPECT_FLOAT_EQ(value, 100);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    float paused = 0;
    Value(1, {.duration = 0.5f, .unscaledTime = true});
    // The scaled counterpart, with the same duration but its own variable, so that the two clocks
    // can be compared frame by frame.
    Tweens::Float(
        nullptr, [&] { return paused; }, [&](float v) { paused = v; }, 1, {.duration = 0.5f});
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(paused, 0);
    Frames(2);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(paused, 0);
    // The unscaled tween has finished and left; the frozen one still counts as active.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    // Half speed: scaled tweens take twice as many frames.
    Time::SetTimeScale(0.5f);
    // Each frame now advances scaled time by 0.0625 s, so 4 frames give 0.25 s, half of the
    // duration.
    Frames(4);
    EXPECT_FLOAT_EQ(paused, 0.5f);
}

TEST_F(TweenTest, RestartLoopsRunTheirCountThenComplete) {
    int completions = 0;
    auto h = Value(10, {.duration = 1, .loops = 3, .onComplete = [&] { ++completions; }});
    Frames(12);  // 1.5 s: halfway through the second loop, which started again from 0
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(h->completedLoops(), 1);
    // 16 frames are exactly 2 s. On the boundary between two loops the value is already the next
    // loop's start, not the previous loop's end.
    Frames(4);
    EXPECT_FLOAT_EQ(value, 0);  // the third loop begins at the start value
    // 23 frames, 2.875 s: one frame short of the end. Only the last loop fires onComplete, and it
    // leaves the value at the target.
    Frames(7);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsValid());
}

TEST_F(TweenTest, YoyoLoopsComeBack) {
    // Forward and back count as one loop each, so two loops end at the start value.
    auto h = Value(8, {.duration = 1, .loops = 2, .loopType = LoopType::Yoyo});
    Frames(6);  // 0.75 s forward
    EXPECT_FLOAT_EQ(value, 6);
    // 10 frames are 1.25 s: a quarter of the way back from 8 is 6, the same value as before the
    // turn.
    Frames(4);  // 0.25 s into the way back
    EXPECT_FLOAT_EQ(value, 6);
    Frames(6);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_FALSE(h.IsValid());
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    int completions = 0;
    auto h = Value(1, {.duration = 0.5f, .loops = -1, .onComplete = [&] { ++completions; }});
    // 10 s / 0.5 s = 20 finished loops. The handle is asserted valid before it is dereferenced,
    // since a failed check would otherwise go on to use it.
    Frames(80);  // 10 s
    ASSERT_TRUE(h.IsValid());
    EXPECT_EQ(h->completedLoops(), 20);
    EXPECT_TRUE(Tweens::Kill(h));
    EXPECT_FALSE(h.IsValid());
    EXPECT_FALSE(Tweens::Kill(h));  // a stale handle is ignored
    // A plain kill never counts as completion, even for a tween that has finished many loops.
    Frames(4);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillStopsWhereItIsUnlessAskedToComplete) {
    int completions = 0;
    auto a = Value(10, {.duration = 1, .onComplete = [&] { ++completions; }});
    Frames(2);
    Tweens::Kill(a);
    EXPECT_FALSE(a.IsValid());  // absent at once, not at the end of the frame
    // Enough frames to have finished the tween, yet the value stays at 10 * 0.25 = 2.5.
    Frames(8);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(completions, 0);
    auto b = Value(20, {.duration = 1, .onComplete = [&] { ++completions; }});
    Frames(1);
    // Completing on kill writes the end value and calls onComplete inside the call, with no frame
    // needed.
    Tweens::Kill(b, true);
    EXPECT_FLOAT_EQ(value, 20);
    EXPECT_EQ(completions, 1);
}

// Transform tweens count against the GameObject that owns the transform, so they are found
// together with the float tween that names the object as its target.
TEST_F(TweenTest, KillTargetEndsOnlyThatObjectsTweens) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Tweens::Scale(a->transform(), 2.0f, {.duration = 1});
    Tweens::LocalMove(a->transform(), {1, 2, 3}, {.duration = 1});
    Tweens::Scale(b->transform(), 3.0f, {.duration = 1});
    Value(5, {.duration = 1}, a);
    EXPECT_EQ(Tweens::CountTarget(*a), 3);
    Frames(4);
    EXPECT_EQ(Tweens::KillTarget(*a), 3);
    EXPECT_EQ(Tweens::CountTarget(*a), 0);
    // Those of A stay at the halfway values of frame 4 (scale 1 to 2 gives 1.5), while B uses
    // these frames to reach its end.
    Frames(4);
    EXPECT_FLOAT_EQ(a->transform().localScale.x, 1.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FLOAT_EQ(b->transform().localScale.x, 3.0f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsQuietly) {
    GameObject* g = GameObject::Create("Doomed");
    int updates = 0, completions = 0;
    Tweens::Scale(g->transform(), 2.0f,
                  {.duration = 1, .onUpdate = [&] { ++updates; }, .onComplete = [&] { ++completions; }});
    auto onValue = Value(1, {.duration = 1, .onComplete = [&] { ++completions; }}, g);
    Frames(2);
    EXPECT_EQ(updates, 2);
    Destroy(g);
    // Only 6 more frames were needed to finish, so a surviving tween would have shown up as
    // updates or a completion.
    Frames(10);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(onValue.IsValid());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // A paused tween goes with its target too.
    GameObject* p = GameObject::Create("Paused");
    auto paused = Tweens::Scale(p->transform(), 2.0f, {.duration = 1});
    // A paused tween does not advance, so its target has to be checked apart from the stepping of
    // time.
    paused->Pause();
    Destroy(p);
    Frames(1);
    EXPECT_FALSE(paused.IsValid());
    // Immediate destruction between frames is just as quiet.
    GameObject* h = GameObject::Create("Gone");
    Tweens::LocalMove(h->transform(), {5, 0, 0}, {.duration = 1, .onComplete = [&] { ++completions; }});
    DestroyImmediate(h);
    Frames(10);
    EXPECT_EQ(completions, 0);
}

// The parent offset of 10 along x makes local and world positions differ, so a mix-up of the two
// spaces shows.
TEST_F(TweenTest, TransformTweensChangeOnlyTheirProperty) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().localPosition = {10, 0, 0};
    GameObject* g = GameObject::Create("Child", &parent->transform());
    g->transform().localPosition = {1, 2, 3};
    Tweens::LocalMoveZ(g->transform(), 7, {.duration = 1});
    Frames(8);
    EXPECT_EQ(g->transform().localPosition, Vec3(1, 2, 7));
    Tweens::Move(g->transform(), {0, 0, 0}, {.duration = 0.5f});  // world: local becomes (-10, 0, 0)
    Frames(4);
    EXPECT_NEAR(glm::length(g->transform().localPosition - Vec3(-10, 0, 0)), 0, 1e-5f);
    Tweens::LocalRotate(g->transform(), {0, 90, 0}, {.duration = 1});
    Frames(4);
    EXPECT_NEAR(g->transform().localEulerAngles().y, 45, 1e-3f);
    Frames(4);
    EXPECT_NEAR(g->transform().localEulerAngles().y, 90, 1e-3f);
    Tweens::Scale(g->transform(), Vec3(2, 3, 4), {.duration = 1});
    Frames(8);
    EXPECT_EQ(g->transform().localScale, Vec3(2, 3, 4));
}

TEST_F(TweenTest, ACompletionCallbackCanChainTheNextTween) {
    std::vector<float> at;
    // The second tween is added from inside the tween step, so the step must cope with its list
    // growing while callbacks run.
    Value(10, {.duration = 0.5f, .onComplete = [&] {
                   at.push_back(value);
                   Value(0, {.duration = 0.5f, .onComplete = [&] { at.push_back(value); }});
               }});
    Frames(4);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_FLOAT_EQ(value, 10);
    // 10 - 10 * 0.25 = 7.5: one frame of a four-frame tween.
    Frames(1);  // the next tween started from 10, in the following frame
    EXPECT_FLOAT_EQ(value, 7.5f);
    Frames(3);
    EXPECT_EQ(at, (std::vector<float>{10, 0}));
}

TEST_F(TweenTest, PausedTweensHoldTheirValueAndTime) {
    auto h = Value(8, {.duration = 1});
    Frames(2);
    h->Pause();
    Frames(4);
    EXPECT_FLOAT_EQ(value, 2);
    h->Play();
    // Four running frames in all give 8 * 0.5 = 4. If time had passed during the pause, the tween
    // would be finished at 8.
    Frames(2);
    EXPECT_FLOAT_EQ(value, 4);
}

TEST_F(TweenTest, AZeroDurationJumpsToTheEnd) {
    int completions = 0;
    // With no duration there is no time ratio to compute; one frame still delivers both the end
    // value and the callback.
    Value(3, {.duration = 0, .onComplete = [&] { ++completions; }});
    Frames(1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(completions, 1);
}

// A plain TEST, because the fixture would install the system whose absence is checked here.
TEST(TweenWithoutSystem, IsRefusedWithAReason) {
    const auto dir = std::filesystem::temp_directory_path() / "sf-tween-nosys";
    Engine e(EngineDesc{.seed = 1, .dataDir = dir.string()});
    const bool muted = Log::SetMuted(true);
    // Clearing first keeps a line from an earlier test from satisfying the check. Muted lines are
    // still recorded, so Contains finds them.
    Log::ClearLines();
    float v = 0;
    auto h = Tweens::Float(
        nullptr, [&] { return v; }, [&](float x) { v = x; }, 1, {});
    EXPECT_FALSE(h.IsValid());
    EXPECT_TRUE(Log::Contains("tween.no_system"));
    Log::SetMuted(muted);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace tweentest
