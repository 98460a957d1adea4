// Two-finger pan and pinch, their dead zone and bounds, one finger left to the flick, touches over the UI.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "orbit_camera_fixture.h"

namespace camtest {
namespace {

using Common::MultiTouchCamera;

class TouchNavigationTest : public OrbitCameraTest {};

TEST_F(TouchNavigationTest, EachTwoFingerFrameIsAPanOrAPinchByTheDeadZone) {
    // Pan step: delta x 16 x 1/64 = delta / 4 units; zoom step: spread change x 16 x 1/64 = change / 4.
    struct Case {
        const char* name;
        eng::Vec2 a, b;  // where the fingers rest
        Step step;       // what they do in the tested frame
        bool pan;
        eng::Vec3 goal;       // targetPosition after the frame (the pivot rests at the origin)
        float panX, panY;     // m_fPanPosX, m_fPanPosY after the frame
        float disTempChange;  // m_fDisTemp after minus m_fDistance before
    };
    // clang-format off
    const Case cases[] = {
        {"both right 3", {300, 600}, {420, 600}, {{3, 0}, {3, 0}}, true, {-0.75f, 0, 0}, 0.75f, 0, 0},
        {"both left 3", {300, 600}, {420, 600}, {{-3, 0}, {-3, 0}}, true, {0.75f, 0, 0}, -0.75f, 0, 0},
        {"both up 3", {300, 600}, {420, 600}, {{0, 3}, {0, 3}}, true, {0, 0, -0.75f}, 0, 0.75f, 0},
        {"both down 3", {300, 600}, {420, 600}, {{0, -3}, {0, -3}}, true, {0, 0, 0.75f}, 0, -0.75f, 0},
        {"diagonal: x decides, y goes along", {300, 600}, {420, 600}, {{3, 1}, {3, 1}}, true, {-0.75f, 0, -0.25f}, 0.75f, 0.25f, 0},
        {"x the same way, y apart", {300, 600}, {420, 600}, {{3, -3}, {3, 3}}, true, {-0.75f, 0, -0.75f}, 0.75f, 0.75f, 0},
        {"only the second finger's delta counts", {300, 600}, {420, 600}, {{8, 0}, {3, 0}}, true, {-0.75f, 0, 0}, 0.75f, 0, 0},
        {"apart 3 + 3: closer", {300, 600}, {420, 600}, {{-3, 0}, {3, 0}}, false, {0, 0, 0}, 0, 0, -1.5f},
        {"together 3 + 3: farther", {300, 600}, {420, 600}, {{3, 0}, {-3, 0}}, false, {0, 0, 0}, 0, 0, 1.5f},
        {"exactly 2 the same way is no pan", {300, 600}, {420, 600}, {{2, 0}, {2, 0}}, false, {0, 0, 0}, 0, 0, 0},
        {"exactly -2 down the screen is no pan", {300, 600}, {300, 800}, {{0, -2}, {0, -2}}, false, {0, 0, 0}, 0, 0, 0},
        {"one finger beyond, one at the limit", {300, 600}, {420, 600}, {{3, 0}, {2, 0}}, false, {0, 0, 0}, 0, 0, 0},
        {"resting fingers", {300, 600}, {420, 600}, {{0, 0}, {0, 0}}, false, {0, 0, 0}, 0, 0, 0},
        {"spread changes by exactly 2", {300, 600}, {400, 600}, {{0, 0}, {2, 0}}, false, {0, 0, 0}, 0, 0, 0},
        {"spread changes by exactly -2", {300, 600}, {400, 600}, {{0, 0}, {-2, 0}}, false, {0, 0, 0}, 0, 0, 0},
        {"spread changes by 2.01", {300, 600}, {400, 600}, {{0, 0}, {2.01f, 0}}, false, {0, 0, 0}, 0, 0, -2.01f / 4},
        {"spread changes by -2.01", {300, 600}, {400, 600}, {{0, 0}, {-2.01f, 0}}, false, {0, 0, 0}, 0, 0, 2.01f / 4},
        {"one finger still, one away up the screen", {300, 600}, {300, 700}, {{0, 0}, {0, 10}}, false, {0, 0, 0}, 0, 0, -2.5f},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build();
        auto* probe = cameraObject->AddComponent<FollowerProbe>();
        TwoFingers(c.a, c.b, {c.step}, false);
        Frames(1);  // both fingers go down: deltas 0, nothing happens
        ASSERT_EQ(eng::Input::touchCount(), 2);
        const float before = cam->m_fDistance;
        ASSERT_EQ(cam->m_fDisTemp, before);
        Frames(1);
        ASSERT_EQ(eng::Input::touchCount(), 2);
        EXPECT_TRUE(Near(cam->targetPosition, c.goal, 1e-5f));
        EXPECT_NEAR(cam->m_fPanPosX, c.panX, 1e-6f);
        EXPECT_NEAR(cam->m_fPanPosY, c.panY, 1e-6f);
        EXPECT_NEAR(cam->m_fDisTemp - before, c.disTempChange, 1e-4f);
        EXPECT_EQ(probe->freed, 2) << "every two-finger frame frees the follower";
        if (c.pan) {
            EXPECT_EQ(cam->m_fDisTemp, before) << "a pan leaves the zoom goal alone";
        }
    }
}

TEST_F(TouchNavigationTest, APinchEasesTheDistanceOnWithTheSmoothingAfterTheFingersRest) {
    Build();
    // Spread by 40 pixels in one frame, then hold the fingers still for a while.
    std::vector<Step> steps{{{-20, 0}, {20, 0}}};
    steps.resize(80);
    TwoFingers({300, 600}, {420, 600}, steps);
    Frames(1);
    float d = cam->m_fDistance, v = cam->m_fDVelocity;
    Frames(1);
    const float goal = d - 40.0f * 16 * kDt;  // 10 units closer
    EXPECT_FLOAT_EQ(cam->m_fDisTemp, goal);
    d = RefDamp(d, goal, v, 0.2f, kDt);
    EXPECT_NEAR(cam->m_fDistance, d, 1e-4f);
    for (int i = 0; i < 79; ++i) {
        Frames(1);
        d = RefDamp(d, goal, v, 0.2f, kDt);
        ASSERT_NEAR(cam->m_fDistance, d, 1e-4f) << "frame " << i;
        ASSERT_NEAR(cam->m_fDVelocity, v, 1e-3f) << "frame " << i;
    }
    EXPECT_EQ(cam->m_fDisTemp, goal) << "resting fingers are a pinch of 0 and keep the goal";
    EXPECT_NEAR(cam->m_fDistance, goal, 0.01f);
}

TEST_F(TouchNavigationTest, ThePinchedDistanceStaysWithinTheZoomLimits) {
    struct Case {
        const char* name;
        float perFrameHalfSpread;  // each finger moves this far outwards per frame
        float limit;
    };
    const Case cases[] = {{"spread: closer down to the minimum", 20, 5},
                          {"squeeze: back up to the maximum", -20, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build();
        cam->m_fZoomSpeed = 64;  // 1 unit per pixel of spread at 1/64 s: the goal outruns both limits
        // Far apart so that the squeeze never crosses the fingers over.
        TwoFingersRepeated({100, 600}, {620, 600},
                           Step{{-c.perFrameHalfSpread, 0}, {c.perFrameHalfSpread, 0}}, 12);
        Frames(1);
        float v = cam->m_fDVelocity;
        float d = cam->m_fDistance;
        for (int i = 0; i < 12 + 120; ++i) {
            const float disTempBefore = cam->m_fDisTemp, distanceBefore = cam->m_fDistance;
            Frames(1);
            // The goal is never clamped, the distance always is.
            if (i < 12) {
                ASSERT_FLOAT_EQ(cam->m_fDisTemp, distanceBefore - 2 * c.perFrameHalfSpread);
            } else {
                ASSERT_EQ(cam->m_fDisTemp, disTempBefore);
            }
            d = std::clamp(RefDamp(d, cam->m_fDisTemp, v, 0.2f, kDt), 5.0f, 40.0f);
            ASSERT_NEAR(cam->m_fDistance, d, 1e-3f) << "frame " << i;
            ASSERT_GE(cam->m_fDistance, 5.0f);
            ASSERT_LE(cam->m_fDistance, 40.0f);
        }
        EXPECT_FLOAT_EQ(cam->m_fDistance, c.limit);
        const float camToPivot =
            eng::Vector3::Distance(cameraObject->transform().position(), pivot->transform().position());
        EXPECT_NEAR(camToPivot, c.limit, 1e-3f) << "the camera is placed at the clamped distance";
    }
}

TEST_F(TouchNavigationTest, APanStopsAtThePivotBoundsEndsIncluded) {
    // Each pan frame moves the goal 1 unit (4 pixels x 16 x 1/64) from where the pivot stands.
    struct Case {
        const char* name;
        eng::Vec3 pivotAt;
        Step step;
        bool accepted;
        eng::Vec3 candidate;
    };
    const Case cases[] = {
        {"x onto +10", {9, 0, 0}, {{-4, 0}, {-4, 0}}, true, {10, 0, 0}},
        {"x beyond +10", {9.5f, 0, 0}, {{-4, 0}, {-4, 0}}, false, {10.5f, 0, 0}},
        {"x onto -10", {-9, 0, 3}, {{4, 0}, {4, 0}}, true, {-10, 0, 3}},
        {"x beyond -10", {-9.5f, 0, 3}, {{4, 0}, {4, 0}}, false, {-10.5f, 0, 3}},
        {"z onto -10", {2, 0, -9}, {{0, 4}, {0, 4}}, true, {2, 0, -10}},
        {"z beyond -10", {2, 0, -9.5f}, {{0, 4}, {0, 4}}, false, {2, 0, -10.5f}},
        {"z onto +10", {0, 0, 9}, {{0, -4}, {0, -4}}, true, {0, 0, 10}},
        {"z beyond +10", {0, 0, 9.5f}, {{0, -4}, {0, -4}}, false, {0, 0, 10.5f}},
        {"inside, away from the edge", {9.5f, 0, 0}, {{4, 0}, {4, 0}}, true, {8.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build();
        RestPivotAt(c.pivotAt);
        Frames(1);                               // the camera measures the pose; nothing is touched yet
        cam->m_fDisTemp = cam->m_fDistance - 5;  // a pinch still easing when the pan comes
        TwoFingers({300, 600}, {420, 600}, {c.step}, false);
        Frames(1);  // fingers down: no pan, the distance eases one step
        const float d = cam->m_fDistance;
        float v = cam->m_fDVelocity;
        Frames(1);
        EXPECT_FLOAT_EQ(cam->m_fPanPosX, c.step.dB.x / 4) << "the pan step is kept even when dropped";
        EXPECT_FLOAT_EQ(cam->m_fPanPosY, c.step.dB.y / 4);
        if (c.accepted) {
            EXPECT_TRUE(Near(cam->targetPosition, c.candidate, 1e-6f));
            EXPECT_NEAR(cam->m_fDistance, RefDamp(d, cam->m_fDisTemp, v, 0.2f, kDt), 1e-4f);
        } else {
            EXPECT_TRUE(Near(cam->targetPosition, c.pivotAt, 0)) << "the pan is dropped";
            EXPECT_EQ(cam->m_fDistance, d) << "and the distance does not advance in that frame";
            EXPECT_EQ(cam->m_fDVelocity, v);
            EXPECT_TRUE(Near(pivot->transform().position(), c.pivotAt, 0));
        }
    }
}

TEST_F(TouchNavigationTest, AHeldPanMovesThePivotWithTheFingersAndHoldsAtTheEdge) {
    Build();
    // Both fingers drag left 8 pixels a frame for 2 seconds: the goal walks +x from the gliding pivot.
    TwoFingersRepeated({300, 600}, {420, 600}, Step{{-8, 0}, {-8, 0}}, 128);
    Frames(1);
    eng::Vec3 p = pivot->transform().position(), vel = cam->m_fMooveVelocity;
    for (int i = 0; i < 128; ++i) {
        Frames(1);
        const eng::Vec3 candidate = p + eng::Vec3(2, 0, 0);
        const eng::Vec3 goal = candidate.x <= 10 ? candidate : cam->targetPosition;
        if (candidate.x <= 10) {
            ASSERT_TRUE(Near(cam->targetPosition, candidate, 1e-4f)) << "frame " << i;
        }
        p = RefDamp(p, goal, vel, MultiTouchCamera::kPivotSmoothTime, kDt);
        ASSERT_TRUE(Near(pivot->transform().position(), p, 1e-3f)) << "frame " << i;
    }
    EXPECT_GT(pivot->transform().position().x, 9.0f);
    EXPECT_LE(cam->targetPosition.x, 10.0f);
    EXPECT_EQ(pivot->transform().position().z, 0.0f);
}

TEST_F(TouchNavigationTest, OneFingerLeavesTheCameraToTheFlickButAPinchInProgressFinishes) {
    Build();
    auto* probe = cameraObject->AddComponent<FollowerProbe>();
    Frames(2);
    cam->m_fDisTemp = cam->m_fDistance - 6;
    const eng::Vec3 goalBefore = cam->targetPosition;
    const eng::Vec3 pivotBefore = pivot->transform().position();
    eng::ScriptEvent drag;
    drag.kind = eng::ScriptEvent::Kind::Drag;
    drag.t = Now();
    drag.position = {200, 300};
    drag.to = {600, 1100};
    drag.seconds = 0.5;
    input->SetScript({drag});
    float d = cam->m_fDistance, v = cam->m_fDVelocity;
    int touchedFrames = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        touchedFrames += eng::Input::touchCount() == 1 ? 1 : 0;
        d = RefDamp(d, cam->m_fDisTemp, v, 0.2f, kDt);
        ASSERT_NEAR(cam->m_fDistance, d, 1e-4f) << "frame " << i;
    }
    EXPECT_GE(touchedFrames, 30);
    EXPECT_TRUE(Near(cam->targetPosition, goalBefore, 0));
    EXPECT_TRUE(Near(pivot->transform().position(), pivotBefore, 0));
    EXPECT_EQ(cam->m_fPanPosX, 0);
    EXPECT_EQ(cam->m_fPanPosY, 0);
    EXPECT_EQ(probe->freed, 0) << "one finger does not end the automatic following";
}

TEST_F(TouchNavigationTest, ThreeFingersNeitherPanNorZoom) {
    Build();
    Frames(1);
    const float d = cam->m_fDistance;
    std::vector<eng::ScriptEvent> ev;
    const double t0 = Now();
    const eng::Vec2 start[3] = {{200, 600}, {360, 600}, {520, 600}};
    for (int f = 0; f < 3; ++f) ev.push_back(TouchEvent(t0, f, eng::TouchPhase::Began, start[f]));
    for (int i = 1; i <= 10; ++i)
        for (int f = 0; f < 3; ++f)
            ev.push_back(TouchEvent(t0 + i * kDt, f, eng::TouchPhase::Moved,
                                    start[f] + eng::Vec2((f - 1) * 10.0f * i + 5.0f * i, 0)));
    input->SetScript(ev);
    Frames(11);
    ASSERT_EQ(eng::Input::touchCount(), 3);
    EXPECT_EQ(cam->m_fDisTemp, d);
    EXPECT_EQ(cam->m_fDistance, d);
    EXPECT_TRUE(Near(cam->targetPosition, {0, 0, 0}, 0));
}

TEST_F(TouchNavigationTest, TouchNavigationOffFreezesPanZoomAndTheirEasing) {
    Build();
    auto* probe = cameraObject->AddComponent<FollowerProbe>();
    Frames(1);
    cam->m_IsPossible = false;
    cam->m_fDisTemp = cam->m_fDistance - 4;  // an easing the switch-off holds
    const float d = cam->m_fDistance;
    TwoFingers({300, 600}, {420, 600}, {{{-10, 0}, {10, 0}}, {{5, 0}, {5, 0}}});
    Frames(4);
    EXPECT_EQ(cam->m_fDistance, d);
    EXPECT_EQ(cam->m_fDisTemp, d - 4);
    EXPECT_TRUE(Near(cam->targetPosition, {0, 0, 0}, 0));
    EXPECT_EQ(probe->freed, 0);
    cam->m_IsPossible = true;
    Frames(1);
    EXPECT_LT(cam->m_fDistance, d) << "switched on again, the easing goes on";
}

TEST_F(TouchNavigationTest, TwoFingersOverTheUiStillPanTheCamera) {
    // Nothing keeps the camera from touches over UI elements: a full-screen panel under both fingers.
    Build();
    eng::GameObject* canvas = eng::Ui::CreateCanvas("Hud");
    eng::Ui::CreateImage("Cover", canvas, eng::Ui::Stretch(), eng::Color(1, 1, 1, 0.5f));
    TwoFingers({300, 600}, {420, 600}, {{{-4, 0}, {-4, 0}}}, false);
    Frames(1);
    ASSERT_TRUE(eng::EventSystem::IsPointerOverGameObject(0));
    ASSERT_TRUE(eng::EventSystem::IsPointerOverGameObject(1));
    Frames(1);
    EXPECT_TRUE(Near(cam->targetPosition, {1, 0, 0}, 1e-6f));
}

}  // namespace
}  // namespace camtest
