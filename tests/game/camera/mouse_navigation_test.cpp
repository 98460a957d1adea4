// The mouse-driven routine of the same camera: called by hand here, as a host that wants it would.
#include <gtest/gtest.h>

#include "orbit_camera_fixture.h"
#include "support/script_events.h"

namespace camtest {
namespace {

using sftest::MouseButtonEvent;
using sftest::MouseMoveEvent;

class MouseNavigationTest : public OrbitCameraTest {
  protected:
    void SetUp() override {
        OrbitCameraTest::SetUp();
        Build();
        Frames(1);
        // The per-frame touch step would smooth the distance too; only the mouse routine runs here.
        cam->m_IsPossible = false;
    }
};

TEST_F(MouseNavigationTest, YawAndPitchEaseTowardsTheirGoalsAndThePitchStaysInItsLimits) {
    struct Case {
        float yawGoal, pitchGoal, pitchHeld;
    };
    const Case cases[] = {{40, 100, 88}, {-30, 2, 5}, {10, 40, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.yawGoal << " / " << c.pitchGoal);
        cam->m_fXVelocity = cam->m_fYVelocity = 0;
        cam->m_fRotX = c.yawGoal;
        cam->m_fRotY = c.pitchGoal;
        float x = cam->m_fXSmooth, y = cam->m_fYSmooth, vx = 0, vy = 0;
        for (int i = 0; i < 48; ++i) {
            Frames(1);
            cam->MouseNavigation();
            ASSERT_EQ(cam->m_fRotY, c.pitchHeld);
            x = RefDamp(x, c.yawGoal, vx, 0.2f, kDt);
            y = std::clamp(RefDamp(y, c.pitchHeld, vy, 0.2f, kDt), 5.0f, 88.0f);
            ASSERT_NEAR(cam->m_fXSmooth, x, 1e-3f) << "frame " << i;
            ASSERT_NEAR(cam->m_fYSmooth, y, 1e-3f) << "frame " << i;
            ASSERT_GE(cam->m_fYSmooth, 5.0f);
            ASSERT_LE(cam->m_fYSmooth, 88.0f);
        }
        Frames(1);  // the per-frame step shows the smoothed angles
        const eng::Quat view = eng::Rotation::Euler(cam->m_fYSmooth, cam->m_fXSmooth, 0);
        EXPECT_LT(eng::Rotation::Angle(cameraObject->transform().rotation(), view), 0.01f);
    }
}

TEST_F(MouseNavigationTest, TheWheelSetsTheZoomGoalWithoutFrameTime) {
    eng::ScriptEvent wheel;
    wheel.kind = eng::ScriptEvent::Kind::Wheel;
    wheel.t = Now();
    wheel.wheel = 1;
    input->SetScript({wheel});
    Frames(1);
    ASSERT_FLOAT_EQ(eng::Input::GetAxis("Mouse ScrollWheel"), 0.1f);
    float d = cam->m_fDistance, v = cam->m_fDVelocity;
    cam->MouseNavigation();
    const float goal = d - 0.1f * 16;
    EXPECT_FLOAT_EQ(cam->m_fDisTemp, goal)
        << "one notch away from the user brings the camera 1.6 units closer";
    d = RefDamp(d, goal, v, 0.2f, kDt);
    EXPECT_NEAR(cam->m_fDistance, d, 1e-4f);
    Frames(1);  // no wheel in this frame: the goal stays, the distance eases on
    cam->MouseNavigation();
    EXPECT_FLOAT_EQ(cam->m_fDisTemp, goal);
    EXPECT_NEAR(cam->m_fDistance, RefDamp(d, goal, v, 0.2f, kDt), 1e-4f);
}

TEST_F(MouseNavigationTest, ARightDragPansWithinTheBoundsAndFreesTheFollower) {
    struct Case {
        const char* name;
        bool rightHeld;
        eng::Vec3 pivotAt;
        eng::Vec2 move;  // pixels the cursor moves in the tested frame
        eng::Vec3 goal;  // targetPosition afterwards
    };
    // 0.1 axis units per pixel x 0.08 x 200 x 1/64 = 1/40 unit per pixel.
    const Case cases[] = {
        {"right and up", true, {0, 0, 0}, {10, 4}, {-0.25f, 0, -0.1f}},
        {"left and down", true, {1, 0, 1}, {-20, -8}, {1.5f, 0, 1.2f}},
        {"onto the edge", true, {9.75f, 0, 0}, {-10, 0}, {10, 0, 0}},
        {"beyond the edge", true, {9.9f, 0, 0}, {-10, 0}, {9.9f, 0, 0}},
        {"no button, no pan", false, {0, 0, 0}, {10, 4}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build();
        auto* probe = cameraObject->AddComponent<FollowerProbe>();
        RestPivotAt(c.pivotAt);
        Frames(1);
        cam->m_IsPossible = false;
        cam->m_fPanSpeed = 0.08f;
        cam->m_fDisTemp = cam->m_fDistance - 3;  // a zoom easing: a dropped pan does not hold it
        const double t = Now();
        std::vector<eng::ScriptEvent> ev{MouseMoveEvent(t, {300, 600})};
        if (c.rightHeld) ev.push_back(MouseButtonEvent(t, 1, true, {300, 600}));
        ev.push_back(MouseMoveEvent(t + kDt, eng::Vec2(300, 600) + c.move));
        input->SetScript(ev);
        Frames(1);  // the cursor arrives and the button goes down
        const int freedBefore = probe->freed;
        const float d = cam->m_fDistance;
        float v = cam->m_fDVelocity;
        Frames(1);
        ASSERT_EQ(eng::Input::GetMouseButton(1), c.rightHeld);
        cam->MouseNavigation();
        EXPECT_TRUE(Near(cam->targetPosition, c.goal, 1e-5f));
        EXPECT_EQ(probe->freed - freedBefore, c.rightHeld ? 1 : 0);
        EXPECT_NEAR(cam->m_fDistance, RefDamp(d, cam->m_fDisTemp, v, 0.2f, kDt), 1e-4f);
        if (c.rightHeld) {
            EXPECT_NEAR(cam->m_fPanPosX, c.move.x / 40, 1e-5f);
            EXPECT_NEAR(cam->m_fPanPosY, c.move.y / 40, 1e-5f);
        }
    }
}

}  // namespace
}  // namespace camtest
