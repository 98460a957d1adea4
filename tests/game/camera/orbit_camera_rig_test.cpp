// The rig a scene builder adds in one call: what it creates, and that its default framing shows the whole
// board in a portrait window, before and after the duel's fly-in.
#include <gtest/gtest.h>

#include "orbit_camera_fixture.h"

namespace camtest {
namespace {

using Common::MultiTouchCamera;

// Each test builds the rig itself from a default description instead of the fixture's rounded
// tuning, so the shipped defaults are what gets measured. Framing is judged by projecting board
// corners through the real camera and comparing pixels with a 720 x 1280 screen, so the projected
// limits hold only for that size. The tests go from the objects created, to the resting view, to a
// scripted move checked frame by frame, to a two-finger drag. Since the build call returns just
// the camera object, a test fetches the component and pivot it needs from there.
class OrbitCameraRigTest : public OrbitCameraTest {
  protected:
    /// The corners of a 10 x 10 board at the origin, its top face and the floor under it.
    static std::vector<eng::Vec3> BoardCorners() {
        std::vector<eng::Vec3> out;
        // Two x values, two z values and three heights give 12 points; the heights matter because
        // a tilted view shifts points at different y to different pixels.
        for (float x : {-5.0f, 5.0f})
            for (float z : {-5.0f, 5.0f})
                for (float y : {-0.5f, 0.0f, 0.3f}) out.push_back({x, y, z});
        return out;
    }
    /// Every corner on the 720 x 1280 screen, in front of the camera, at least `margin` pixels inside.
    ::testing::AssertionResult BoardOnScreen(float margin) {
        eng::Camera* camera = cameraObject->GetComponent<eng::Camera>();
        for (const eng::Vec3& c : BoardCorners()) {
            const eng::Vec3 s = camera->WorldToScreenPoint(c);
            // The depth test comes first because a point behind the camera can still project to
            // pixel coordinates that look valid. With a margin of 8, x must lie in 8..712 and y in
            // 8..1272.
            if (s.z <= 0 || s.x < margin || s.x > 720 - margin || s.y < margin || s.y > 1280 - margin)
                return ::testing::AssertionFailure() << "corner (" << c.x << ", " << c.y << ", " << c.z
                                                     << ") at pixel (" << s.x << ", " << s.y << ")";
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(OrbitCameraRigTest, OneCallMakesThePivotAndTheMainCameraThatOrbitsIt) {
    eng::GameObject* holder = eng::GameObject::Create("Duel Scene");
    Common::OrbitCameraDesc d;
    // A parent other than the scene root lets the test tell that both objects are really attached
    // to it.
    d.parent = &holder->transform();
    cameraObject = Common::BuildOrbitCamera(d);
    ASSERT_NE(cameraObject, nullptr);
    cam = cameraObject->GetComponent<MultiTouchCamera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cameraObject->name, "Main Camera");
    EXPECT_TRUE(cameraObject->CompareTag("MainCamera"));
    eng::Camera* camera = cameraObject->GetComponent<eng::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(eng::Camera::Main(), camera);
    eng::GameObject* p = cam->m_Target.Get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, "CameraPivot");
    EXPECT_EQ(cameraObject->transform().parent(), &holder->transform());
    EXPECT_EQ(p->transform().parent(), &holder->transform())
        << "siblings: moving the pivot must not drag the camera";
    EXPECT_FLOAT_EQ(cam->m_fZoomSpeed, d.zoomSpeed);
    EXPECT_FLOAT_EQ(cam->m_fZoomMin, d.zoomMin);
    EXPECT_FLOAT_EQ(cam->m_fZoomMax, d.zoomMax);
    EXPECT_FLOAT_EQ(cam->m_fPanSpeed, d.panSpeed);
    EXPECT_FLOAT_EQ(camera->fieldOfView, d.fieldOfView);
}

TEST_F(OrbitCameraRigTest, TheDefaultFramingShowsTheWholeBoardFromTheNearEnd) {
    const Common::OrbitCameraDesc d;
    cameraObject = Common::BuildOrbitCamera(d);
    cam = cameraObject->GetComponent<MultiTouchCamera>();
    Frames(10);
    EXPECT_NEAR(cam->m_fDistance, d.distance, 1e-4f) << "the start distance lies inside the zoom range";
    EXPECT_NEAR(cam->m_fRotY, d.pitch, 1e-3f);
    EXPECT_LT(cameraObject->transform().position().z, -5.0f) << "behind the near edge";
    EXPECT_TRUE(BoardOnScreen(8));
    eng::Camera* camera = cameraObject->GetComponent<eng::Camera>();
    const eng::Vec3 nearLeft = camera->WorldToScreenPoint({-5, 0, -5}),
                    nearRight = camera->WorldToScreenPoint({5, 0, -5});
    const eng::Vec3 farMid = camera->WorldToScreenPoint({0, 0, 5}),
                    nearMid = camera->WorldToScreenPoint({0, 0, -5});
    // The near edge is 10 units wide and must span more than 432 of the 720 pixels.
    EXPECT_GT(nearRight.x - nearLeft.x, 0.6f * 720) << "the board fills the width";
    EXPECT_LT(nearMid.y, farMid.y) << "the near edge is at the bottom of the screen";
    const eng::Vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    // The pivot rests at the origin and the camera looks at it, so the origin projects to half of
    // 720 and half of 1280.
    EXPECT_NEAR(centre.x, 360, 0.5f);
    EXPECT_NEAR(centre.y, 640, 0.5f);
}

TEST_F(OrbitCameraRigTest, AfterTheDuelFlyInTheBoardIsStillWhollyInView) {
    const Common::OrbitCameraDesc d;
    cameraObject = Common::BuildOrbitCamera(d);
    cam = cameraObject->GetComponent<MultiTouchCamera>();
    Frames(1);
    bool started = false;
    cam->MoveCamera(22, 0, 90, {0, 0, 0}, 3, [&] { started = true; });
    // 192 frames of 1/64 s are exactly the 3 seconds of the move, so every frame of it is checked
    // and the callback must have run by the end. Margin 0 lets corners touch the screen edge on
    // the way.
    for (int i = 0; i < 192; ++i) {
        Frames(1);
        ASSERT_TRUE(BoardOnScreen(0)) << "frame " << i;
    }
    EXPECT_TRUE(started);
    EXPECT_LE(22.0f, cam->m_fZoomMax) << "the zoom range holds the top view: no jump after the move";
    // These frames run the ordinary per-frame step after the move, which would pull the distance
    // away from 22 if the zoom limits excluded it.
    Frames(10);
    EXPECT_FLOAT_EQ(cam->m_fDistance, 22);
}

TEST_F(OrbitCameraRigTest, ADefaultPinchAndPanAreUsableAtSixtyFramesASecond) {
    // A 300-pixel two-finger drag over half a second moves the view by a few units, not by a whole board.
    cameraObject = Common::BuildOrbitCamera();
    cam = cameraObject->GetComponent<MultiTouchCamera>();
    pivot = cam->m_Target.Get();
    std::vector<eng::ScriptEvent> ev;
    const float dt = 1.0f / 60;
    ev.push_back(TouchEvent(0, 0, eng::TouchPhase::Began, {300, 600}));
    ev.push_back(TouchEvent(0, 1, eng::TouchPhase::Began, {420, 600}));
    for (int i = 1; i <= 30; ++i) {
        // Both fingers go 10 pixels right per frame, 300 in 30 frames, and stay 120 apart, so the
        // spread never changes and the gesture is a pure pan.
        ev.push_back(TouchEvent(i * dt, 0, eng::TouchPhase::Moved, {300 + 10.0f * i, 600}));
        ev.push_back(TouchEvent(i * dt, 1, eng::TouchPhase::Moved, {420 + 10.0f * i, 600}));
    }
    ev.push_back(TouchEvent(31 * dt, 0, eng::TouchPhase::Ended, {600, 600}));
    ev.push_back(TouchEvent(31 * dt, 1, eng::TouchPhase::Ended, {720, 600}));
    input->SetScript(ev);
    // The fingers lift in step 31 of 120, which leaves about a second and a half for the smoothed
    // pivot to settle before it is measured.
    engine->RunFrames(120, dt);
    // Dragging right sends the pivot towards negative x, so the sign is flipped to compare a
    // positive distance.
    const float moved = -pivot->transform().position().x;
    EXPECT_GT(moved, 1.5f);
    EXPECT_LT(moved, 8.0f);
}

}  // namespace
}  // namespace camtest
