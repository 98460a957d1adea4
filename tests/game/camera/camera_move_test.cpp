// Scripted moves: the duel's 3-second fly-in, the set views of the mode flows, overlapping and chained
// moves, and what a move leaves unclamped.
#include <gtest/gtest.h>

#include "orbit_camera_fixture.h"

namespace camtest {
namespace {

using Common::MultiTouchCamera;

// Steps the orbit camera frame by frame through scripted moves and compares distance, angles,
// pivot and callbacks with values computed in the tests. A move runs linearly from the current
// pose to the requested one and then calls its finish action. Meanwhile the pivot is also smoothed
// towards targetPosition, which a move leaves alone, so the pivot drifts back once the move is
// over. Frames last 1/64 s, so a one-second move takes exactly 64 of them.
class CameraMoveTest : public OrbitCameraTest {
  protected:
    /// Frames until the running move has ended (at most `maxSeconds`); how many ran.
    int RunMove(float maxSeconds = 5) {
        int n = 0;
        // The cap, 320 frames by default, turns a move that never ends into a wrong frame count
        // instead of a hang.
        while (cam->IsMoving() && n < static_cast<int>(maxSeconds / kDt)) {
            Frames(1);
            ++n;
        }
        return n;
    }
    // The camera position for a pose: back along the view direction from the pivot. A pitch of 90
    // and a distance of 22 put it 22 straight above. Note that pitch comes before yaw here, while
    // MoveCamera takes yaw first.
    static eng::Vec3 Behind(const eng::Vec3& pivotAt, float pitch, float yaw, float distance) {
        return pivotAt + eng::Rotation::Euler(pitch, yaw, 0) * eng::Vec3(0, 0, -distance);
    }
};

TEST_F(CameraMoveTest, TheDuelFlyInTakesThreeSecondsWhateverTwoFingersDo) {
    Build();
    auto* probe = cameraObject->AddComponent<FollowerProbe>();
    Frames(1);
    // The names mislead: m_fRotY holds the pitch and m_fRotX the yaw. The start values are kept
    // because every expected value below is interpolated from them.
    const float d0 = cam->m_fDistance, pitch0 = cam->m_fRotY, yaw0 = cam->m_fRotX;
    const eng::Vec3 from = pivot->transform().position(), camTarget{0, 0, 2};
    int started = 0;
    cam->MoveCamera(22, 0, 90, camTarget, 3, [&] { ++started; });
    EXPECT_TRUE(cam->IsMoving());
    EXPECT_EQ(started, 0);

    // Pinches and pans all through the flight; the fingers lift in the frame before it ends.
    const std::vector<Step> cycle{
        {{-10, 0}, {10, 0}}, {{5, 0}, {5, 0}}, {{10, 0}, {-10, 0}}, {{0, -5}, {0, -5}}};
    std::vector<Step> steps;
    for (int i = 0; i < 189; ++i) steps.push_back(cycle[i % cycle.size()]);
    TwoFingers({250, 600}, {470, 600}, steps);

    eng::Vec3 p = from, vel{0};
    for (int k = 1; k <= 191; ++k) {
        Frames(1);
        // Linear progress: frame 96 is u = 0.5, with the distance halfway between d0 and 22.
        const float u = k / 192.0f;
        ASSERT_TRUE(cam->IsMoving()) << "frame " << k;
        ASSERT_EQ(started, 0) << "frame " << k;
        ASSERT_NEAR(cam->m_fDistance, d0 + (22 - d0) * u, 1e-3f) << "frame " << k;
        // Distance and pitch each have a second field, and the move must keep both in step; a
        // leftover difference would pull the view off its line.
        ASSERT_EQ(cam->m_fDisTemp, cam->m_fDistance);
        ASSERT_NEAR(cam->m_fRotY, pitch0 + (90 - pitch0) * u, 1e-3f) << "frame " << k;
        ASSERT_EQ(cam->m_fYSmooth, cam->m_fRotY);
        ASSERT_NEAR(cam->m_fRotX, yaw0 * (1 - u), 1e-3f);
        ASSERT_TRUE(Near(cam->targetPosition, {0, 0, 0}, 0)) << "no pan during the flight, frame " << k;
        // The tween puts the pivot on its line, then the pivot smoothing pulls it towards its goal.
        p = RefDamp(from + (camTarget - from) * u, cam->targetPosition, vel, 0.3f, kDt);
        ASSERT_TRUE(Near(pivot->transform().position(), p, 1e-3f)) << "frame " << k;
    }
    EXPECT_EQ(probe->freed, 0) << "touch navigation is off while the camera moves";

    Frames(1);  // 192 frames of 1/64 s: 3 seconds
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(cam->IsMoving());
    EXPECT_FLOAT_EQ(cam->m_fDistance, 22);
    EXPECT_FLOAT_EQ(cam->m_fRotY, 90) << "a move's pitch is not held to m_nYMaxLimit";
    EXPECT_FLOAT_EQ(cam->m_fRotX, 0);
    // The camera stands over camTarget itself, while the pivot has already been pulled one
    // smoothing step towards the origin. That is why the two position checks use different points.
    EXPECT_TRUE(Near(cameraObject->transform().position(), camTarget + eng::Vec3(0, 22, 0), 1e-3f));
    EXPECT_TRUE(Near(cameraObject->transform().forward(), {0, -1, 0}, 1e-4f)) << "looking straight down";
    p = RefDamp(camTarget, cam->targetPosition, vel, 0.3f, kDt);
    EXPECT_TRUE(Near(pivot->transform().position(), p, 1e-3f));

    // Afterwards the pivot eases on to its goal (the origin) with the 0.3-second smoothing.
    for (int i = 0; i < 128; ++i) {
        Frames(1);
        // With the tween gone, each step now starts from the previous result.
        p = RefDamp(p, {0, 0, 0}, vel, 0.3f, kDt);
        ASSERT_TRUE(Near(pivot->transform().position(), p, 1e-3f)) << "frame " << i;
    }
    EXPECT_TRUE(Near(pivot->transform().position(), {0, 0, 0}, 0.02f));
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(cam->m_fRotY, 90);

    // And the fingers drive the camera again.
    TwoFingers({250, 600}, {470, 600}, {{{-10, 0}, {10, 0}}});
    Frames(2);
    // The fingers move apart by 20 pixels at 0.25 units each, which takes the distance from 22 to
    // 17.
    EXPECT_FLOAT_EQ(cam->m_fDisTemp, 22 - 20 * 0.25f);
    EXPECT_EQ(probe->freed, 2);
}

TEST_F(CameraMoveTest, TheSetViewsEndExactlyOnTheirPose) {
    struct Case {
        const char* name;
        float distance, yaw, pitch;
        eng::Vec3 target;
        float seconds;
        bool callback;
    };
    const Case cases[] = {
        {"duel fly-in over its camera target", 22, 0, 90, {0, 0, 0.5f}, 3, true},
        {"stage fly-in to the origin, no callback", 22, 0, 90, {0, 0, 0}, 3, false},
        {"the other end of the board", 22, 180, 90, {0, 0, 0}, 1.2f, true},
        {"a pitched, turned view", 15, 30, 45, {1, 0, -2}, 0.5f, true},
        {"an instant cut", 18, 0, 60, {0, 0, 0}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh start, so no pose or running move leaks into the next.
        Restart();
        Build();
        Frames(1);
        int finished = 0;
        // Stays empty for the case without a callback, which must end just as well.
        std::function<void()> done;
        if (c.callback) done = [&] { ++finished; };
        cam->MoveCamera(c.distance, c.yaw, c.pitch, c.target, c.seconds, done);
        const int frames = RunMove();
        // Durations round up to whole frames: 1.2 s is 76.8 frames and so takes 77, and an instant
        // cut still takes one. The small subtraction keeps float error on an exact multiple from
        // adding a frame.
        EXPECT_EQ(frames, std::max(1, static_cast<int>(std::ceil(c.seconds / kDt - 1e-4f))));
        EXPECT_EQ(finished, c.callback ? 1 : 0);
        EXPECT_FALSE(cam->m_ActionMoveFinish);
        EXPECT_FLOAT_EQ(cam->m_fDistance, c.distance);
        EXPECT_FLOAT_EQ(cam->m_fRotX, c.yaw);
        EXPECT_FLOAT_EQ(cam->m_fRotY, c.pitch);
        EXPECT_TRUE(
            Near(cameraObject->transform().position(), Behind(c.target, c.pitch, c.yaw, c.distance), 1e-3f));
        EXPECT_TRUE(Near(cameraObject->transform().forward(),
                         eng::Rotation::Euler(c.pitch, c.yaw, 0) * eng::Vec3(0, 0, 1), 1e-4f));
        const eng::Vec3 pe = pivot->transform().eulerAngles();
        // Wraps the difference into -180 to 180, so that a pivot at 359.99 against a yaw of 0
        // counts as -0.01 and not as nearly a full turn.
        EXPECT_NEAR(std::fmod(pe.y - c.yaw + 720.0f + 180.0f, 360.0f) - 180.0f, 0, 1e-2f)
            << "the pivot turns with the view";
        // The pivot takes only the yaw; the pitch stays with the camera.
        EXPECT_NEAR(pe.x, 0, 1e-3f);
        Frames(10);
        EXPECT_EQ(finished, c.callback ? 1 : 0) << "called back once";
    }
}

TEST_F(CameraMoveTest, TheShortFormsKeepThePivotOrThePanSteps) {
    enum class Form { KeepPivot, WithTarget, Full };
    struct Case {
        const char* name;
        Form form;
        eng::Vec3 pivotEnd;  // where the pivot tween leaves the pivot
        float panX, panY;    // pan steps at the end
        float halfX, halfY;  // and half way
    };
    const Case cases[] = {
        {"keep the pivot", Form::KeepPivot, {2, 0, 1}, 0.5f, -0.25f, 0.5f, -0.25f},
        {"with a target position", Form::WithTarget, {3, 0, 3}, 0.5f, -0.25f, 0.5f, -0.25f},
        {"the full form", Form::Full, {3, 0, 3}, 2, -1, 1.25f, -0.625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build();
        RestPivotAt({2, 0, 1});
        Frames(1);
        // Set before the move, so the two short forms have something other than zero to preserve.
        cam->UpdateValue_PanX(0.5f);
        cam->UpdateValue_PanY(-0.25f);
        int finished = 0;
        auto done = [&] { ++finished; };
        switch (c.form) {
            case Form::KeepPivot:
                cam->MoveCamera(15, 10, 60, 1.0f, done);
                break;
            case Form::WithTarget:
                cam->MoveCamera(15, 10, 60, {3, 0, 3}, 1.0f, done);
                break;
            case Form::Full:
                cam->MoveCamera(15, 10, 60, {3, 0, 3}, 2, -1, 1.0f, done);
                break;
        }
        // Half of the one-second move. In the full form the pan steps are then midway: (0.5 + 2) /
        // 2 = 1.25 and (-0.25 - 1) / 2 = -0.625.
        Frames(32);
        EXPECT_NEAR(cam->m_fPanPosX, c.halfX, 1e-5f);
        EXPECT_NEAR(cam->m_fPanPosY, c.halfY, 1e-5f);
        Frames(32);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(cam->IsMoving());
        EXPECT_FLOAT_EQ(cam->m_fPanPosX, c.panX);
        EXPECT_FLOAT_EQ(cam->m_fPanPosY, c.panY);
        EXPECT_TRUE(Near(cameraObject->transform().position(), Behind(c.pivotEnd, 60, 10, 15), 1e-3f));
        EXPECT_TRUE(Near(cam->targetPosition, {2, 0, 1}, 0)) << "a move does not change the pivot's goal";
    }
}

TEST_F(CameraMoveTest, ASecondMoveDuringAMoveRunsItsOwnCallbackAtOnceAndTheFirstStillEnds) {
    Build();
    Frames(1);
    int first = 0, second = 0;
    cam->MoveCamera(22, 0, 90, {0, 0, 0}, 3, [&] { ++first; });
    Frames(64);
    cam->MoveCamera(10, 90, 30, {5, 0, 5}, 1, [&] { ++second; });
    // No frame has run since the call, so the callback came from inside MoveCamera.
    EXPECT_EQ(second, 1) << "the refused move calls back at once";
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(cam->IsMoving());
    // 64 + 127 = 191 frames, one short of the first move's 192.
    Frames(127);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(cam->IsMoving());
    Frames(1);
    EXPECT_EQ(first, 1) << "the running move still calls back its own caller (a match waiting to start)";
    EXPECT_FALSE(cam->IsMoving());
    EXPECT_FLOAT_EQ(cam->m_fDistance, 22);
    EXPECT_FLOAT_EQ(cam->m_fRotX, 0);
    EXPECT_FLOAT_EQ(cam->m_fRotY, 90);
    // More than the 64 frames the second move would have needed, so a merely postponed one would
    // show up here.
    Frames(100);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(CameraMoveTest, AMoveStartedFromAFinishActionKeepsItsOwnFinishAction) {
    Build();
    Frames(1);
    int first = 0, second = 0;
    cam->MoveCamera(22, 0, 90, {0, 0, 0}, 1, [&] {
        ++first;
        // Runs inside the first move's finish action. Clearing the stored action after calling it,
        // instead of before, would wipe the one set here.
        cam->MoveCamera(22, 180, 90, {0, 0, 0}, 1, [&] { ++second; });
    });
    Frames(64);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(cam->IsMoving()) << "the chained move runs";
    Frames(64);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(cam->IsMoving());
    EXPECT_FLOAT_EQ(cam->m_fRotX, 180);
    EXPECT_TRUE(Near(cameraObject->transform().position(), {0, 22, 0}, 1e-3f));
}

TEST_F(CameraMoveTest, AMoveIsNotClampedButTheNextTouchStepClampsTheDistance) {
    Common::OrbitCameraDesc d = TestRig();
    // Below the 36 asked for, so the move has to pass the limit.
    d.zoomMax = 30;
    Build(d);
    Frames(1);
    cam->MoveCamera(36, 0, 90, {0, 0, 0}, 1);
    // One frame before the end. From the rig's distance of 20 this is 20 + 16 * 63 / 64 = 35.75.
    Frames(63);
    EXPECT_GT(cam->m_fDistance, 35.0f) << "no zoom limit while the move runs";
    EXPECT_GT(eng::Vector3::Distance(cameraObject->transform().position(), pivot->transform().position()),
              35.0f);
    Frames(1);
    EXPECT_FALSE(cam->IsMoving());
    EXPECT_FLOAT_EQ(cam->m_fDistance, 30) << "the touch step after the move clamps it";
    // Only m_fDistance is clamped; this field keeps the value the move ended on.
    EXPECT_FLOAT_EQ(cam->m_fDisTemp, 36);
    Frames(30);
    EXPECT_FLOAT_EQ(cam->m_fDistance, 30);
    EXPECT_FLOAT_EQ(cam->m_fRotY, 90);
    EXPECT_FLOAT_EQ(cam->m_fYSmooth, 90);
}

/// Builds the rig and asks for a move in the same Update, before the camera has started.
class BuildAndMove : public eng::ComponentT<BuildAndMove> {
    SF_COMPONENT(BuildAndMove)
  public:
    Common::OrbitCameraDesc desc;
    MultiTouchCamera* made = nullptr;
    void Update() override {
        // The made pointer doubles as the run-once guard.
        if (made) return;
        made = Common::BuildOrbitCamera(desc)->GetComponent<MultiTouchCamera>();
        made->MoveCamera(22, 0, 90, {0, 0, 0}, 1);
    }
};

TEST_F(CameraMoveTest, AMoveAskedForBeforeTheCameraStartsBeginsAtTheMeasuredPose) {
    auto* host = eng::GameObject::Create("Scene Flow")->AddComponent<BuildAndMove>();
    // Must be set before the first frame, because Update builds the rig from it.
    host->desc = TestRig();
    Frames(1);
    ASSERT_NE(host->made, nullptr);
    Frames(31);  // the move's tweens have run 32 of 64 frames
    // The rig starts at distance 20 and pitch 50, so halfway to 22 and 90 is 21 and 70. A move
    // that took its start values before the pose was measured would miss these.
    EXPECT_NEAR(host->made->m_fDistance, 21, 1e-3f);
    EXPECT_NEAR(host->made->m_fRotY, 70, 1e-3f);
    EXPECT_TRUE(host->made->IsMoving());
}

TEST_F(CameraMoveTest, APivotDestroyedDuringTheMoveStillLetsTheMoveEnd) {
    Build();
    Frames(1);
    int finished = 0;
    cam->MoveCamera(22, 0, 90, {0, 0, 2}, 1, [&] { ++finished; });
    Frames(10);
    eng::Destroy(pivot);
    // 70 frames in all, past the move's 64.
    Frames(60);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(cam->IsMoving());
    // Logged once, although many frames ran without a pivot.
    EXPECT_EQ(eng::Log::Count("MultiTouchCamera: no pivot"), 1);
}

TEST_F(CameraMoveTest, ThePausedGameHoldsTheFlyIn) {
    Build();
    Frames(1);
    int finished = 0;
    cam->MoveCamera(22, 0, 90, {0, 0, 0}, 1, [&] { ++finished; });
    Frames(32);
    const float d = cam->m_fDistance;
    engine->clock().timeScale = 0;
    Frames(100);
    // Compared exactly: paused frames must add no progress at all.
    EXPECT_EQ(cam->m_fDistance, d);
    EXPECT_EQ(finished, 0);
    engine->clock().timeScale = 1;
    // Together with the 32 frames before the pause this makes the full 64.
    Frames(32);
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace camtest
