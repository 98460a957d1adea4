// The Line camera: trailing a target at an offset (each frame closing the same share of the gap), looking
// past a target from where it stands, following the stone whose shot is announced on the bus, and the
// jump back to the pose it was created with.
#include "game/camera/follow_camera.h"

#include "engine/render/camera_component.h"
#include "game/core/event_manager.h"
#include "support/game/scene_test.h"

namespace {

class FollowCameraTest : public sftest::SceneTest {
  protected:
    FollowCameraTest() : SceneTest("follow_") {}

    void SetUp() override {
        SceneTest::SetUp();
        eng::SceneManager::Register("FollowCameraScene", [this](eng::Scene&) {
            eng::GameObject* g = eng::GameObject::Create("Camera");
            g->transform().localPosition = kStart;
            g->transform().LookAt({0, 0, 20});
            g->AddComponent<eng::Camera>();
            cam = g->AddComponent<FollowCamera>();
            cam->smoothTime = 0.06f;
            target = eng::GameObject::Create("Target");
            target->transform().localPosition = {1, 0.1f, 2};
        });
        LoadAndWait("FollowCameraScene");
        startRot = cam->transform().rotation();
    }
    eng::Vec3 Pos() const { return cam->transform().position(); }
    float Gap(const eng::Vec3& goal) const { return eng::Vector3::Distance(Pos(), goal); }

    static constexpr eng::Vec3 kStart{0, 10, -12};
    FollowCamera* cam = nullptr;
    eng::GameObject* target = nullptr;
    eng::Quat startRot;
};

TEST_F(FollowCameraTest, TrailsATargetAtTheOffsetItHadAndSettlesOnIt) {
    EXPECT_EQ(cam->_initPos, kStart);
    EXPECT_STREQ(cam->ModeName(), "idle");
    cam->SetTarget(target);
    EXPECT_EQ(cam->_offset, kStart - target->transform().position());
    EXPECT_FALSE(cam->_isLookTarget);
    EXPECT_STREQ(cam->ModeName(), "trailing");
    Frames(5);
    EXPECT_NEAR(Gap(kStart), 0, 1e-4f) << "a still target keeps the camera where it is";

    // The target jumps 10 units down the lane: every frame closes the same share of what is left.
    target->transform().localPosition.z += 10;
    const eng::Vec3 goal = target->transform().position() + cam->_offset;
    float gap = Gap(goal);
    std::vector<float> shares;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        const float now = Gap(goal);
        shares.push_back(1 - now / gap);
        gap = now;
    }
    for (float s : shares) EXPECT_NEAR(s, shares.front(), 1e-3f);
    EXPECT_GT(shares.front(), 0.05f);
    Seconds(2);
    EXPECT_LT(Gap(goal), 0.01f);
    // Trailing never turns the camera.
    EXPECT_LT(1 - std::abs(glm::dot(cam->transform().rotation(), startRot)), 1e-6f);

    cam->RemoveTarget();
    const eng::Vec3 left = Pos();
    target->transform().localPosition.z += 5;
    Frames(10);
    EXPECT_EQ(Pos(), left);
    EXPECT_STREQ(cam->ModeName(), "idle");
}

TEST_F(FollowCameraTest, LookingPastATargetNeverMovesTheCamera) {
    cam->SetTarget(target, eng::Vec3(0), true);
    EXPECT_STREQ(cam->ModeName(), "looking");
    for (float z : {5.0f, 15.0f, 40.0f}) {
        target->transform().localPosition = {0, 0, z};
        Frames(2);
        EXPECT_EQ(Pos(), kStart);
        // It looks at the point 10 units beyond the target along z.
        const eng::Vec3 towards = eng::Vector3::Normalized(eng::Vec3(0, 0, z + 10) - kStart);
        EXPECT_GT(glm::dot(cam->transform().forward(), towards), 0.9999f) << z;
    }
    // SetLookTarget turns at once and changes no field.
    target->transform().localPosition = {3, 0, 8};
    cam->RemoveTarget();
    cam->SetLookTarget(target);
    EXPECT_GT(glm::dot(cam->transform().forward(), eng::Vector3::Normalized(eng::Vec3(3, 0, 8) - kStart)),
              0.9999f);
    EXPECT_FALSE(cam->_target);
    EXPECT_TRUE(cam->_isLookTarget);
}

TEST_F(FollowCameraTest, ResetRightAfterSetTargetReturnsToTheStartPoseAndStopsFollowing) {
    cam->SetTarget(target, {0, 5, -5});
    Frames(30);
    ASSERT_GT(Gap(kStart), 1);
    cam->SetTarget(target, {0, 0, 0}, true);
    Frames(3);
    cam->Reset();
    EXPECT_EQ(Pos(), kStart);
    EXPECT_LT(1 - std::abs(glm::dot(cam->transform().rotation(), startRot)), 1e-6f);
    EXPECT_STREQ(cam->ModeName(), "idle");
    EXPECT_FALSE(cam->_isLookTarget);
    target->transform().localPosition.z += 10;
    Frames(10);
    EXPECT_EQ(Pos(), kStart);
}

// A stone whose shot is announced becomes the target at the camera's present offset; the looking mode
// stays as it was.
TEST_F(FollowCameraTest, TheAnnouncedShotStoneBecomesTheTarget) {
    EventManager* bus = EventManager::Instance();
    ASSERT_NE(bus, nullptr);
    bus->PostNotification(EVENT_TYPE::EVENT_MOVING_START_AL, cam, &target->transform());
    EXPECT_EQ(cam->_target.Get(), target);
    EXPECT_EQ(cam->_offset, kStart - target->transform().position());
    EXPECT_FALSE(cam->_isLookTarget);
    // Other events are not the camera's.
    eng::GameObject* other = eng::GameObject::Create("Other");
    bus->PostNotification(EVENT_TYPE::EVENT_PICKING_DOWN_AL, cam, &other->transform());
    EXPECT_EQ(cam->_target.Get(), target);
    cam->SetTarget(target, eng::Vec3(0), true);
    bus->PostNotification(EVENT_TYPE::EVENT_MOVING_START_AL, cam, &other->transform());
    EXPECT_EQ(cam->_target.Get(), other);
    EXPECT_TRUE(cam->_isLookTarget);
    // A destroyed target leaves the camera idle where it is.
    eng::DestroyImmediate(other);
    Frames(2);
    EXPECT_STREQ(cam->ModeName(), "idle");
    EXPECT_EQ(Pos(), kStart);
}

}  // namespace
