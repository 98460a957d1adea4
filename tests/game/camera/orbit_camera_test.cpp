// What the camera reads when it starts, how it places itself every frame, and its smoothing checked
// against the smooth-damp steps of the engine contract.
#include <gtest/gtest.h>

#include <cmath>

#include "game/game.h"
#include "orbit_camera_fixture.h"

namespace camtest {
namespace {

using Common::MultiTouchCamera;

// Adds nothing to the shared fixture; the separate name groups the start, placement and smoothing
// tests of the camera into their own suite.
class OrbitCameraPoseTest : public OrbitCameraTest {};

// No Frames call comes before the checks, so they pin the values the camera holds before this test
// runs a frame.
TEST_F(OrbitCameraPoseTest, AFreshCameraHasTheDocumentedDefaults) {
    Build();
    EXPECT_TRUE(cam->m_IsPossible);
    EXPECT_EQ(cam->m_nYMinLimit, 5);
    EXPECT_EQ(cam->m_nYMaxLimit, 88);
    EXPECT_EQ(cam->m_fPanPosX, 0);
    EXPECT_EQ(cam->m_fPanPosY, 0);
    EXPECT_EQ(cam->m_fPanMin, -10);
    EXPECT_EQ(cam->m_fPanMax, 10);
    EXPECT_EQ(cam->m_fXVelocity, 0);
    EXPECT_EQ(cam->m_fYVelocity, 0);
    EXPECT_EQ(cam->m_fDVelocity, 0);
    EXPECT_TRUE(Near(cam->m_fMooveVelocity, {0, 0, 0}, 0));
    EXPECT_FLOAT_EQ(cam->m_fSmoothOffset, 0.2f);
    EXPECT_FALSE(cam->IsMoving());
    EXPECT_FALSE(cam->m_ActionMoveFinish);
    EXPECT_TRUE(Near(cam->targetPosition, {0, 0, 0}, 0));
    EXPECT_TRUE(cam->bIsTargetFollow);
    EXPECT_EQ(MultiTouchCamera::multiTouchLimit, 2.0f);
}

TEST_F(OrbitCameraPoseTest, StartingReadsYawPitchAndDistanceFromThePose) {
    struct Case {
        float distance, pitch, yaw;
        eng::Vec3 pivotAt;
    };
    // The yaw of 200 checks that the angle is kept in the 0 to 360 range, since a signed reading
    // would give -160. The pivots off the origin in the last two rows make the goal check below
    // meaningful.
    const Case cases[] = {{20, 50, 0, {0, 0, 0}}, {12, 30, 90, {1, 0, -2}}, {33, 75, 200, {0, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.distance << " / " << c.pitch << " / " << c.yaw);
        Restart();
        Common::OrbitCameraDesc d = TestRig();
        d.distance = c.distance;
        d.pitch = c.pitch;
        d.yaw = c.yaw;
        d.pivot = c.pivotAt;
        Build(d);
        Frames(1);
        EXPECT_NEAR(cam->m_fRotX, c.yaw, 1e-3f);
        // Exact equality: the smoothed angle starts on the raw one, so a fresh camera has nothing
        // to ease towards. The pitch and the distance follow the same rule.
        EXPECT_EQ(cam->m_fXSmooth, cam->m_fRotX);
        EXPECT_NEAR(cam->m_fRotY, c.pitch, 1e-3f);
        EXPECT_EQ(cam->m_fYSmooth, cam->m_fRotY);
        EXPECT_NEAR(cam->m_fDistance, c.distance, 1e-4f);
        EXPECT_EQ(cam->m_fDisTemp, cam->m_fDistance);
        EXPECT_TRUE(Near(cam->targetPosition, {0, 0, 0}, 0)) << "the goal is not read from the pivot";
    }
}

TEST_F(OrbitCameraPoseTest, TheCameraSitsBehindThePivotOfThePreviousFrameAndThePivotFacesItsWay) {
    Common::OrbitCameraDesc d = TestRig();
    d.yaw = 30;
    Build(d);
    cam->SetTargetPosition({4, 0, -3});
    // Taken before the first frame, because the camera is placed from where the pivot stood before
    // that frame moved it.
    eng::Vec3 before = pivot->transform().position();
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        const eng::Quat view = eng::Rotation::Euler(cam->m_fYSmooth, cam->m_fXSmooth, 0);
        // Just the pivot position is one frame old. The smoothed angles and the distance are read
        // after the frame, so the camera uses their newest values. The offset points along the
        // view's negative z, which puts the camera behind the pivot.
        const eng::Vec3 expected = before + view * eng::Vec3(0, 0, -cam->m_fDistance);
        ASSERT_TRUE(Near(cameraObject->transform().position(), expected, 1e-4f)) << "frame " << i;
        ASSERT_LT(eng::Rotation::Angle(cameraObject->transform().rotation(), view), 0.01f);
        const eng::Vec3 pe = pivot->transform().eulerAngles();
        ASSERT_NEAR(pe.x, 0, 1e-3f);
        ASSERT_NEAR(pe.y, 30, 1e-3f);
        // A tiny negative roll reads as an angle just below 360, so both ends of the range count
        // as zero.
        ASSERT_TRUE(pe.z < 1e-3f || pe.z > 360 - 1e-3f);
        before = pivot->transform().position();
    }
    // Had the pivot stood still, its previous and present positions would be equal and the loop
    // could not tell which one the camera used.
    EXPECT_GT(glm::length(before), 1.0f) << "the pivot has been moving meanwhile";
}

TEST_F(OrbitCameraPoseTest, ThePivotGlidesToItsGoalWithAThreeTenthsSecondSmoothing) {
    struct Case {
        const char* name;
        eng::Vec3 pivotAt;
        bool setGoal;
        eng::Vec3 goal;
    };
    const Case cases[] = {
        {"a pivot placed off the origin glides back to it", {3, 0, -2}, false, {0, 0, 0}},
        {"SetTargetPosition sends it elsewhere", {0, 0, 0}, true, {-4, 0.5f, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build();
        // Moved after Build and without touching the goal, so in the first case the default goal
        // at the origin pulls the pivot back.
        pivot->transform().SetPosition(c.pivotAt);
        if (c.setGoal) cam->SetTargetPosition(c.goal);
        EXPECT_TRUE(Near(cam->targetPosition, c.goal, 0));
        eng::Vec3 p = c.pivotAt, v{0};
        // 192 frames of 1/64 s are 3 seconds, ten times the 0.3 s smoothing time, which is enough
        // to end within 0.01 of the goal.
        for (int i = 0; i < 192; ++i) {
            Frames(1);
            // RefDamp updates v as well as returning the new position, so v has to carry over from
            // frame to frame. It is compared with the camera's own velocity, which catches a drift
            // before it shows in the position.
            p = RefDamp(p, c.goal, v, 0.3f, kDt);
            ASSERT_TRUE(Near(pivot->transform().position(), p, 1e-4f)) << "frame " << i;
            ASSERT_TRUE(Near(cam->m_fMooveVelocity, v, 1e-3f)) << "frame " << i;
        }
        EXPECT_TRUE(Near(pivot->transform().position(), c.goal, 0.01f));
    }
}

// The flag is checked at the moment of the call: a goal given while it is off is dropped, the old
// one stays and the pivot rests. The same call goes through once the flag is on again.
TEST_F(OrbitCameraPoseTest, SetTargetPositionIsIgnoredWhileFollowingIsOff) {
    Build();
    cam->bIsTargetFollow = false;
    cam->SetTargetPosition({5, 0, 5});
    EXPECT_TRUE(Near(cam->targetPosition, {0, 0, 0}, 0));
    Frames(30);
    EXPECT_TRUE(Near(pivot->transform().position(), {0, 0, 0}, 0));
    cam->bIsTargetFollow = true;
    cam->SetTargetPosition({5, 0, 5});
    EXPECT_TRUE(Near(cam->targetPosition, {5, 0, 5}, 0));
}

TEST_F(OrbitCameraPoseTest, TheDistanceEasesByHandComputedSmoothDampSteps) {
    Build();
    Frames(1);
    // Set after the starting frame, which reads both values from the pose. The gap of 10 and the
    // velocity of 0 are the inputs of the hand calculation.
    cam->m_fDistance = 20;
    cam->m_fDisTemp = 10;
    // By hand, T = 0.2, dt = 1/64: omega = 10, x = 0.15625, e = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
    Frames(1);
    // With e = 0.855531 the gap is 10 and the step term (0 + 10 * 10) / 64 = 1.5625. The distance
    // becomes 10 + (10 + 1.5625) * e = 19.892073 and the velocity (0 - 10 * 1.5625) * e =
    // -13.367666.
    EXPECT_NEAR(cam->m_fDistance, 19.892073f, 2e-5f);
    EXPECT_NEAR(cam->m_fDVelocity, -13.367666f, 2e-4f);
    Frames(1);
    // The second step starts from the first one's velocity: the step term is (-13.367666 + 10 *
    // 9.892073) / 64 = 1.336767, so the distance is 10 + (9.892073 + 1.336767) * e = 19.606616. A
    // velocity lost between frames would fail here.
    EXPECT_NEAR(cam->m_fDistance, 19.606616f, 2e-5f);
    EXPECT_NEAR(cam->m_fDVelocity, -22.872896f, 2e-4f);
    EXPECT_NEAR(eng::Vector3::Distance(cameraObject->transform().position(), pivot->transform().position()),
                19.606616f, 1e-4f);
}

TEST_F(OrbitCameraPoseTest, TheDistanceSmoothingUsesTheSmoothOffsetOfTheScene) {
    for (float smooth : {0.2f, 0.5f, 0.05f}) {
        SCOPED_TRACE(smooth);
        Restart();
        Build();
        cam->m_fSmoothOffset = smooth;
        Frames(1);
        cam->m_fDisTemp = cam->m_fDistance + 7;
        // The camera starts with its distance on the goal, so the reference begins with a velocity
        // of 0.
        float d = cam->m_fDistance, v = 0;
        for (int i = 0; i < 64; ++i) {
            Frames(1);
            d = RefDamp(d, cam->m_fDisTemp, v, smooth, kDt);
            ASSERT_NEAR(cam->m_fDistance, d, 1e-4f) << "frame " << i;
        }
    }
}

TEST_F(OrbitCameraPoseTest, ThePausedGameHoldsTheCameraStill) {
    Build();
    Frames(1);
    cam->m_fDisTemp = cam->m_fDistance - 3;
    cam->SetTargetPosition({2, 0, 2});
    // Five frames leave the pivot and the distance part way to their goals, so standing still
    // afterwards is due to the pause and not to having arrived.
    Frames(5);
    const float d = cam->m_fDistance;
    engine->clock().timeScale = 0;
    Frames(1);  // the camera catches up with the pivot of the last frame, then nothing moves
    const eng::Vec3 p = pivot->transform().position(), c = cameraObject->transform().position();
    Frames(10);
    EXPECT_EQ(cam->m_fDistance, d);
    EXPECT_TRUE(Near(pivot->transform().position(), p, 0));
    EXPECT_TRUE(Near(cameraObject->transform().position(), c, 1e-5f));
    engine->clock().timeScale = 1;
    Frames(1);
    EXPECT_LT(cam->m_fDistance, d);
    // A damping step that divides by a frame time of 0 would leave an infinite or NaN velocity
    // behind, which would spoil the frames after the pause.
    EXPECT_TRUE(std::isfinite(cam->m_fDVelocity));
    EXPECT_TRUE(std::isfinite(cam->m_fMooveVelocity.x));
}

TEST_F(OrbitCameraPoseTest, WithoutAPivotTheCameraWarnsOnceAndStaysPut) {
    eng::GameObject* g = eng::GameObject::Create("Lonely Camera");
    g->transform().SetPosition({1, 2, 3});
    auto* lonely = g->AddComponent<MultiTouchCamera>();
    Frames(3);
    // Three frames have run without a pivot, yet the warning is logged once and not per frame.
    EXPECT_EQ(eng::Log::Count("MultiTouchCamera: no pivot"), 1);
    EXPECT_TRUE(Near(g->transform().position(), {1, 2, 3}, 0));
    int finished = 0;
    lonely->MoveCamera(22, 0, 90, {0, 0, 0}, 0.5f, [&] { ++finished; });
    // 40 frames are 0.625 s, past the 0.5 s of the move, so the callback must have run and must
    // not run again.
    Frames(40);
    EXPECT_EQ(finished, 1) << "a move without a pivot still ends";
    EXPECT_FALSE(lonely->IsMoving());
    // The move reaches a pitch of 90 although m_nYMaxLimit defaults to 88, so that limit does not
    // hold back a scripted move.
    EXPECT_FLOAT_EQ(lonely->m_fRotY, 90);
}

TEST_F(OrbitCameraPoseTest, TheGameRegistersTheCameraForPrefabFiles) {
    game::RegisterGameTypes();
    ASSERT_TRUE(eng::ComponentTypes::Has("MultiTouchCamera"));
    auto made = eng::ComponentTypes::Create("MultiTouchCamera");
    ASSERT_TRUE(made);
    // The factory hands out a base pointer, so the cast is what proves that the name maps to this
    // class.
    EXPECT_NE(dynamic_cast<MultiTouchCamera*>(made.get()), nullptr);
}

TEST_F(OrbitCameraPoseTest, SceneDataReadsTheFieldsByName) {
    Build();
    game::RegisterGameTypes();  // prefab type names, independent of which tests ran before
    eng::GameObject* g = eng::GameObject::Create("From Data");
    auto* c = static_cast<MultiTouchCamera*>(g->AddComponentByName("MultiTouchCamera"));
    ASSERT_NE(c, nullptr);
    // m_IsPossible, m_nYMaxLimit, m_fSmoothOffset, bIsTargetFollow and targetPosition all get
    // values other than their defaults, so a key that is skipped shows up. m_nYMinLimit is left
    // out on purpose for the last check.
    eng::Json j = {{"m_IsPossible", false},  {"m_fZoomSpeed", 3.5},      {"m_fZoomMin", 4},
                   {"m_fZoomMax", 44},       {"m_fPanSpeed", 9},         {"m_nYMaxLimit", 80},
                   {"m_fSmoothOffset", 0.4}, {"bIsTargetFollow", false}, {"targetPosition", {1, 2, 3}}};
    eng::JsonReadContext ctx;
    c->ReadFields(j, ctx);
    ASSERT_TRUE(ctx.ok()) << ctx.error;
    EXPECT_FALSE(c->m_IsPossible);
    EXPECT_FLOAT_EQ(c->m_fZoomSpeed, 3.5f);
    EXPECT_FLOAT_EQ(c->m_fZoomMin, 4);
    EXPECT_FLOAT_EQ(c->m_fZoomMax, 44);
    EXPECT_FLOAT_EQ(c->m_fPanSpeed, 9);
    EXPECT_EQ(c->m_nYMaxLimit, 80);
    EXPECT_FLOAT_EQ(c->m_fSmoothOffset, 0.4f);
    EXPECT_FALSE(c->bIsTargetFollow);
    EXPECT_TRUE(Near(c->targetPosition, {1, 2, 3}, 0));
    EXPECT_EQ(c->m_nYMinLimit, 5) << "absent keys keep their defaults";
}

}  // namespace
}  // namespace camtest
