/*
 * Checks when coroutines resume and what ends them. Most tests start routines on a Runner
 * component, advance the engine by frames or by seconds cut into small steps, and then read the
 * log, to which each routine adds a word after its wait. Routines move on only when started or
 * when the engine runs, so the entries show at which step each one resumed. The later tests stop
 * routines by name, by handle, all at once, by deactivation and by destruction.
 */
#include <gtest/gtest.h>

#include "test_support.h"

using namespace eng;

namespace {
class Runner : public ComponentT<Runner> {
    SF_COMPONENT(Runner)
  public:
    std::vector<std::string> log;
    Routine CoWaitFrames() {
        log.push_back("start");
        co_await Wait::NextFrame{};
        log.push_back("frame1");
        co_await Wait::NextFrame{};
        log.push_back("frame2");
    }
    Routine CoSeconds(float s) {
        co_await Wait::Seconds{s};
        log.push_back("seconds");
    }
    Routine CoReal(float s) {
        co_await Wait::RealSeconds{s};
        log.push_back("real");
    }
    bool flag = false;
    Routine CoUntil() {
        // The lambda captures this and not the flag's value, so a change made by the test is seen
        // the next time the condition is tested.
        co_await Wait::Until{[this] { return flag; }};
        log.push_back("until");
    }
    Routine CoChild() {
        co_await Wait::Seconds{0.5f};
        log.push_back("child");
    }
    Routine CoParent() {
        co_await CoChild();
        log.push_back("parent");
    }
    Task<int> CoValue() {
        // Has to finish within the first 0.3 s that the test runs, ahead of the 0.5 s in CoChild;
        // the expected log order depends on it.
        co_await Wait::Delay(100);
        co_return 42;
    }
    Routine CoUseValue() {
        int v = co_await CoValue();
        log.push_back("value " + std::to_string(v));
    }
    Routine CoLoop() {
        // Never ends by itself, so the number of ticks tells for how many frames it was left
        // running.
        for (;;) {
            co_await Wait::NextFrame{};
            log.push_back("tick");
        }
    }
    // Taken by value, so the coroutine frame holds its own copy across the wait; a reference could
    // dangle once the caller's argument is gone.
    Routine CoOp(AsyncOp op) {
        co_await op;
        log.push_back("op");
    }
};

// EngineFixture is a base class, so its engine already exists when SetUp creates the object.
struct RoutineTest : ::testing::Test, EngineFixture {
    Runner* r = nullptr;
    void SetUp() override { r = GameObject::Create("r")->AddComponent<Runner>(); }
    int Count(const std::string& s) { return static_cast<int>(std::count(r->log.begin(), r->log.end(), s)); }
};
}  // namespace

TEST_F(RoutineTest, RunsToFirstWaitInsideStartThenOneStepPerFrame) {
    r->StartCoroutine(r->CoWaitFrames());
    EXPECT_EQ(r->log, (std::vector<std::string>{"start"}));
    engine.RunFrame(0.01f);
    EXPECT_EQ(r->log.back(), "frame1");
    engine.RunFrame(0.01f);
    EXPECT_EQ(r->log.back(), "frame2");
}

TEST_F(RoutineTest, GameSecondsWaitFreezesAtTimeScaleZeroButRealSecondsDoNot) {
    r->StartCoroutine(r->CoSeconds(0.5f));
    r->StartCoroutine(r->CoReal(0.5f));
    engine.clock().timeScale = 0;
    engine.RunSeconds(1.0f, 0.05f);
    EXPECT_EQ(Count("seconds"), 0);
    EXPECT_EQ(Count("real"), 1);
    engine.clock().timeScale = 1;
    // The second spent at time scale 0 must not count: 0.45 s of game time is still short of 0.5
    // s. The next 0.1 s brings it to 0.55 s, clear of rounding at the boundary.
    engine.RunSeconds(0.45f, 0.05f);
    EXPECT_EQ(Count("seconds"), 0);
    engine.RunSeconds(0.1f, 0.05f);
    EXPECT_EQ(Count("seconds"), 1);
}

TEST_F(RoutineTest, ZeroSecondsResumesNextFrame) {
    r->StartCoroutine(r->CoSeconds(0));
    // A wait of zero still suspends; it does not run straight through.
    EXPECT_EQ(Count("seconds"), 0);
    engine.RunFrame(0.01f);
    EXPECT_EQ(Count("seconds"), 1);
}

TEST_F(RoutineTest, UntilIsTestedEachFrame) {
    r->StartCoroutine(r->CoUntil());
    engine.RunFrames(5);
    EXPECT_EQ(Count("until"), 0);
    r->flag = true;
    engine.RunFrame(0.01f);
    EXPECT_EQ(Count("until"), 1);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineAndATaskValue) {
    r->StartCoroutine(r->CoParent());
    r->StartCoroutine(r->CoUseValue());
    engine.RunSeconds(0.3f, 0.02f);
    EXPECT_EQ(Count("value 42"), 1);
    EXPECT_EQ(Count("parent"), 0);
    // The total is now 0.7 s, past the child's 0.5 s. The parent resumes only after its child has
    // ended, hence the order in the log.
    engine.RunSeconds(0.4f, 0.02f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"value 42", "child", "parent"}));
}

TEST_F(RoutineTest, AwaitsAnAsyncOperation) {
    auto op = std::make_shared<AsyncOperation>();
    r->StartCoroutine(r->CoOp(op));
    engine.RunFrames(3);
    EXPECT_EQ(Count("op"), 0);
    op->Complete(true);
    engine.RunFrame(0.01f);
    EXPECT_EQ(Count("op"), 1);
}

TEST_F(RoutineTest, StopByNameHandleAndAll) {
    r->StartCoroutine(r->CoLoop(), "CoLoop");
    auto h = r->StartCoroutine(r->CoLoop(), "other");
    engine.RunFrame(0.01f);
    EXPECT_EQ(Count("tick"), 2);
    r->StopCoroutine("CoLoop");
    engine.RunFrame(0.01f);
    // Both loops ticked once, making 2; only "other" is left to add the third.
    EXPECT_EQ(Count("tick"), 3);
    EXPECT_TRUE(h.IsRunning());
    r->StopCoroutine(h);
    EXPECT_FALSE(h.IsRunning());
    engine.RunFrame(0.01f);
    EXPECT_EQ(Count("tick"), 3);
    r->StartCoroutine(r->CoLoop());
    r->StartCoroutine(r->CoLoop());
    // The two new loops are stopped before any frame runs, so the count stays at 3.
    r->StopAllCoroutines();
    engine.RunFrames(2);
    EXPECT_EQ(Count("tick"), 3);
    EXPECT_EQ(engine.liveRoutineCount(), 0);
}

TEST_F(RoutineTest, DeactivationEndsRoutinesButDisablingTheComponentDoesNot) {
    r->StartCoroutine(r->CoLoop());
    r->SetEnabled(false);
    engine.RunFrame(0.01f);
    EXPECT_EQ(Count("tick"), 1);
    r->SetEnabled(true);
    r->gameObject()->SetActive(false);
    // No frame runs between switching off and on, so the routine must end at the deactivation
    // itself, and reactivation does not bring it back.
    r->gameObject()->SetActive(true);
    engine.RunFrames(3);
    EXPECT_EQ(Count("tick"), 1);
}

TEST_F(RoutineTest, DestroyEndsRoutinesAndInactiveObjectsRefuseToStart) {
    r->StartCoroutine(r->CoLoop());
    Destroy(r->gameObject());
    engine.RunFrames(3);
    EXPECT_EQ(engine.liveRoutineCount(), 0);
    auto* g = GameObject::Create("off");
    auto* r2 = g->AddComponent<Runner>();
    // The component is added while the object is active, so only the deactivation explains why the
    // start is refused.
    g->SetActive(false);
    bool m = Log::SetMuted(true);
    EXPECT_FALSE(r2->StartCoroutine(r2->CoLoop()).IsRunning());
    Log::SetMuted(m);
    EXPECT_TRUE(Log::Contains("could not start"));
}

TEST_F(RoutineTest, RoutineThatStopsItselfWhileRunning) {
    struct SelfStop : ComponentT<SelfStop> {
        SF_COMPONENT(SelfStop)
      public:
        int after = 0;
        Routine Co() {
            co_await Wait::NextFrame{};
            // Called while this routine's own code is running. The call returns here, and the
            // routine then suspends at the next co_await and must not be resumed, so after stays
            // 0.
            StopAllCoroutines();
            co_await Wait::NextFrame{};
            ++after;
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<SelfStop>();
    s->StartCoroutine(s->Co());
    engine.RunFrames(4);
    EXPECT_EQ(s->after, 0);
}
