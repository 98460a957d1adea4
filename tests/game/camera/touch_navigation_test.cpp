// Two-finger pan and pinch, their dead zone and bounds, one finger left to the flick, touches over the UI.
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/ui.h"
#include "orbit_camera_fixture.h"

namespace camtest {
namespace {

using Common::MultiTouchCamera;

class TouchNavigationTest : public OrbitCameraTest {};

TEST_F(TouchNavigationTest, EachTwoFingerFrameIsAPanOrAPinchByTheDeadZone) {
    // Zoom step: spread change x 16 x 1/64 = change / 4. A pan moves the view with the fingers: the
    // pivot goes against them (fingers right: the view's middle goes left, so the board follows them).
    struct Case {
        const char* name;
        eng::Vec2 a, b;  // where the fingers rest
        Step step;       // what they do in the tested frame
        bool pan;
        eng::Vec2 away;       // pan: the signs of the goal's x and z (the pivot rests at the origin)
        float disTempChange;  // m_fDisTemp after minus m_fDistance before
    };
    // clang-format off
    const Case cases[] = {
        {"both right 3", {300, 600}, {420, 600}, {{3, 0}, {3, 0}}, true, {-1, 0}, 0},
        {"both left 3", {300, 600}, {420, 600}, {{-3, 0}, {-3, 0}}, true, {1, 0}, 0},
        {"both up 3", {300, 600}, {420, 600}, {{0, 3}, {0, 3}}, true, {0, -1}, 0},
        {"both down 3", {300, 600}, {420, 600}, {{0, -3}, {0, -3}}, true, {0, 1}, 0},
        {"diagonal: x decides, y goes along", {300, 600}, {420, 600}, {{3, 1}, {3, 1}}, true, {-1, -1}, 0},
        {"x the same way, y apart: the middle moves along x", {300, 600}, {420, 600}, {{3, -3}, {3, 3}}, true, {-1, 0}, 0},
        {"apart 3 + 3: closer", {300, 600}, {420, 600}, {{-3, 0}, {3, 0}}, false, {0, 0}, -1.5f},
        {"together 3 + 3: farther", {300, 600}, {420, 600}, {{3, 0}, {-3, 0}}, false, {0, 0}, 1.5f},
        {"exactly 2 the same way is no pan", {300, 600}, {420, 600}, {{2, 0}, {2, 0}}, false, {0, 0}, 0},
        {"exactly -2 down the screen is no pan", {300, 600}, {300, 800}, {{0, -2}, {0, -2}}, false, {0, 0}, 0},
        {"one finger beyond, one at the limit", {300, 600}, {420, 600}, {{3, 0}, {2, 0}}, false, {0, 0}, 0},
        {"resting fingers", {300, 600}, {420, 600}, {{0, 0}, {0, 0}}, false, {0, 0}, 0},
        {"spread changes by exactly 2", {300, 600}, {400, 600}, {{0, 0}, {2, 0}}, false, {0, 0}, 0},
        {"spread changes by exactly -2", {300, 600}, {400, 600}, {{0, 0}, {-2, 0}}, false, {0, 0}, 0},
        {"spread changes by 2.01", {300, 600}, {400, 600}, {{0, 0}, {2.01f, 0}}, false, {0, 0}, -2.01f / 4},
        {"spread changes by -2.01", {300, 600}, {400, 600}, {{0, 0}, {-2.01f, 0}}, false, {0, 0}, 2.01f / 4},
        {"one finger still, one away up the screen", {300, 600}, {300, 700}, {{0, 0}, {0, 10}}, false, {0, 0}, -2.5f},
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
        const eng::Vec2 mid = (c.a + c.b) * 0.5f;
        const std::optional<eng::Vec3> was = cam->PanSurfacePoint(mid);
        const std::optional<eng::Vec3> is = cam->PanSurfacePoint(mid + (c.step.dA + c.step.dB) * 0.5f);
        ASSERT_TRUE(was && is);
        Frames(1);
        ASSERT_EQ(eng::Input::touchCount(), 2);
        const eng::Vec3 goal = cam->targetPosition;
        if (c.pan) {
            EXPECT_TRUE(Near(goal, *was - *is, 1e-4f)) << "the board point between the fingers stays there";
            EXPECT_EQ(goal.x < -1e-4f ? -1 : goal.x > 1e-4f ? 1 : 0, c.away.x);
            EXPECT_EQ(goal.z < -1e-4f ? -1 : goal.z > 1e-4f ? 1 : 0, c.away.y);
            EXPECT_NEAR(cam->m_fPanPosX, -goal.x, 1e-6f);
            EXPECT_NEAR(cam->m_fPanPosY, -goal.z, 1e-6f);
            EXPECT_TRUE(Near(pivot->transform().position(), goal, 1e-5f)) << "held at once, not eased";
            EXPECT_EQ(cam->m_fDisTemp, before) << "a pan leaves the zoom goal alone";
        } else {
            EXPECT_TRUE(Near(goal, {0, 0, 0}, 0));
            EXPECT_EQ(cam->m_fPanPosX, 0);
            EXPECT_EQ(cam->m_fPanPosY, 0);
        }
        EXPECT_NEAR(cam->m_fDisTemp - before, c.disTempChange, 1e-4f);
        EXPECT_EQ(probe->freed, 2) << "every two-finger frame frees the follower";
    }
}

// The point of the table between two panning fingers stays under them, however the camera looks, and
// the same pan lands the view on the same spot at any frame rate (a pan in world units per pixel per
// second would run three times as far at 20 fps as at 60).
TEST_F(TouchNavigationTest, APanHoldsTheTablePointUnderTheFingersAtAnyFrameRate) {
    struct View {
        const char* name;
        float pitch, yaw, planeY;
    };
    const View views[] = {
        {"tilted", 50, 0, 0}, {"straight down", 90, 0, 1.35f}, {"from the far end", 90, 180, 1.35f}};
    for (const View& v : views) {
        eng::Vec3 endAt60{0};
        for (const int fps : {60, 30, 20}) {
            SCOPED_TRACE(std::string(v.name) + " at " + std::to_string(fps) + " fps");
            Restart();
            Common::OrbitCameraDesc d = TestRig();
            d.pitch = v.pitch;
            d.yaw = v.yaw;
            Build(d);
            cam->m_fPanPlaneY = v.planeY;
            const float dt = 1.0f / static_cast<float>(fps);
            engine->RunFrames(2, dt);
            const eng::Vec2 a0{300, 600}, b0{420, 600};
            const eng::Vec2 mid0 = (a0 + b0) * 0.5f;
            const std::optional<eng::Vec3> held = cam->PanSurfacePoint(mid0);
            ASSERT_TRUE(held);
            // 0.4 s of a steady drag up and to the right, 300 and 200 pixels, one move a frame.
            std::vector<eng::ScriptEvent> ev;
            const double t0 = engine->clock().unscaledTime + 0.001;
            ev.push_back(TouchEvent(t0, 0, eng::TouchPhase::Began, a0));
            ev.push_back(TouchEvent(t0, 1, eng::TouchPhase::Began, b0));
            const int moves = static_cast<int>(0.4f * fps + 0.5f);
            for (int i = 1; i <= moves; ++i) {
                const eng::Vec2 off = eng::Vec2(300, 200) * (static_cast<float>(i) / moves);
                ev.push_back(TouchEvent(t0 + i * dt, 0, eng::TouchPhase::Moved, a0 + off));
                ev.push_back(TouchEvent(t0 + i * dt, 1, eng::TouchPhase::Moved, b0 + off));
            }
            input->SetScript(ev);
            engine->RunFrames(moves + 2, dt);
            ASSERT_EQ(eng::Input::touchCount(), 2);
            const eng::Vec3 shown = cameraObject->GetComponent<eng::Camera>()->WorldToScreenPoint(*held);
            EXPECT_NEAR(shown.x, mid0.x + 300, 0.5f);
            EXPECT_NEAR(shown.y, mid0.y + 200, 0.5f);
            const eng::Vec3 end = pivot->transform().position();
            if (fps == 60) endAt60 = end;
            EXPECT_TRUE(Near(end, endAt60, 1e-3f));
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

TEST_F(TouchNavigationTest, APanBeyondThePivotBoundsIsDroppedAndHoldsTheDistance) {
    // Straight down: a pan frame moves the pivot by the fingers' pixels times the units per pixel at the
    // table, `kUnit` pixels being about 0.9 units.
    struct Case {
        const char* name;
        eng::Vec3 pivotAt;
        eng::Vec2 fingers;  // the pan frame's pixels (both fingers)
        bool accepted;
    };
    constexpr float kUnit = 50;
    const Case cases[] = {
        {"x up to +10", {9, 0, 0}, {-kUnit, 0}, true},
        {"x beyond +10", {9.5f, 0, 0}, {-kUnit, 0}, false},
        {"x up to -10", {-9, 0, 3}, {kUnit, 0}, true},
        {"x beyond -10", {-9.5f, 0, 3}, {kUnit, 0}, false},
        {"z up to -10", {2, 0, -9}, {0, kUnit}, true},
        {"z beyond -10", {2, 0, -9.5f}, {0, kUnit}, false},
        {"z up to +10", {0, 0, 9}, {0, -kUnit}, true},
        {"z beyond +10", {0, 0, 9.5f}, {0, -kUnit}, false},
        {"inside, away from the edge", {9.5f, 0, 0}, {kUnit, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Common::OrbitCameraDesc d = TestRig();
        d.pitch = 90;
        Build(d);
        RestPivotAt(c.pivotAt);
        Frames(2);                               // the camera measures the pose and stands over the pivot
        cam->m_fDisTemp = cam->m_fDistance - 5;  // a pinch still easing when the pan comes
        TwoFingers({300, 600}, {420, 600}, {Step{c.fingers, c.fingers}}, false);
        Frames(1);  // fingers down: no pan, the distance eases one step
        const float dist = cam->m_fDistance;
        float v = cam->m_fDVelocity;
        const eng::Vec3 candidate = c.pivotAt + *cam->PanSurfacePoint({360, 600}) -
                                    *cam->PanSurfacePoint(eng::Vec2(360, 600) + c.fingers);
        ASSERT_GT(eng::Vector3::Distance(candidate, c.pivotAt), 0.8f);
        Frames(1);
        if (c.accepted) {
            EXPECT_TRUE(Near(cam->targetPosition, candidate, 1e-3f));
            EXPECT_TRUE(Near(pivot->transform().position(), candidate, 1e-3f));
            EXPECT_NEAR(cam->m_fDistance, RefDamp(dist, cam->m_fDisTemp, v, 0.2f, kDt), 1e-4f);
        } else {
            EXPECT_TRUE(Near(cam->targetPosition, c.pivotAt, 0)) << "the pan is dropped";
            EXPECT_EQ(cam->m_fDistance, dist) << "and the distance does not advance in that frame";
            EXPECT_EQ(cam->m_fDVelocity, v);
            EXPECT_TRUE(Near(pivot->transform().position(), c.pivotAt, 0));
        }
    }
}

TEST_F(TouchNavigationTest, AHeldPanMovesThePivotWithTheFingersAndHoldsAtTheEdge) {
    Build();
    // Both fingers drag left 8 pixels a frame for 2 seconds: the pivot walks +x with them, to the edge.
    TwoFingersRepeated({300, 600}, {420, 600}, Step{{-8, 0}, {-8, 0}}, 128);
    Frames(1);
    float x = pivot->transform().position().x;
    int held = 0;
    for (int i = 0; i < 128; ++i) {
        Frames(1);
        const float now = pivot->transform().position().x;
        ASSERT_GE(now, x) << "frame " << i;
        ASSERT_LE(now, 10.0f) << "frame " << i;
        held += now == x ? 1 : 0;
        x = now;
    }
    EXPECT_GT(x, 9.0f);
    EXPECT_GT(held, 10) << "at the edge the pan stops";
    EXPECT_LE(cam->targetPosition.x, 10.0f);
    EXPECT_NEAR(pivot->transform().position().z, 0.0f, 1e-4f) << "a sideways drag stays sideways";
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
    EXPECT_GT(cam->targetPosition.x, 0.05f) << "the view went with the fingers";
}

}  // namespace
}  // namespace camtest
