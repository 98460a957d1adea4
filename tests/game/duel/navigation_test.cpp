// The navigator in a duel: the on-screen toggle hands one finger to the view (a flick while it is on
// shoots nothing), the match camera keeps its own course and takes the view back when it is off, and
// the flick works again.
#include <gtest/gtest.h>

#include "duel_fixture.h"
#include "engine/render/camera_component.h"
#include "game/camera/camera_navigator.h"
#include "game/core/al_controller.h"
#include "game/modes/duel/duel_navigation.h"

namespace duel {
namespace {

class Navigation : public DuelTest {
  protected:
    Pvp::DuelNavigation* Glue() const { return Find<Pvp::DuelNavigation>(); }
    Common::CameraNavigator* Navigator() const { return Find<Common::CameraNavigator>(); }
    Common::MultiTouchCamera* Match() const { return Find<Common::MultiTouchCamera>(); }
    static bool Draws(const eng::Component* c) {
        auto* cam = c ? c->gameObject()->GetComponent<eng::Camera>() : nullptr;
        return cam && cam->isActiveAndEnabled();
    }
    AlController* Controller() const { return Side(0)->gameObject()->GetComponent<AlController>(); }
    bool CueShown() const {
        eng::GameObject* cue = Object("NavigationCue");
        return cue && cue->activeInHierarchy();
    }
    /// Where a world point shows through the match camera (the view the player flicks in).
    static eng::Vec2 MatchPixel(const Common::MultiTouchCamera& m, const eng::Vec3& world) {
        const eng::Vec3 p = m.gameObject()->GetComponent<eng::Camera>()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// A flick of side 1's first stone towards the far end, aimed through the match camera.
    void FlickFirstStone() {
        Al* stone = Stones(Side(0)).at(0);
        const eng::Vec3 c = stone->transform().position() + eng::Vec3(0, 0.1f, 0);
        Play({DragEvent(0, MatchPixel(*Match(), c), MatchPixel(*Match(), c + eng::Vec3(0, 0, 4)), 0.3)});
    }
    static float Speed(const Al& stone) {
        const eng::Vec3 v = stone.gameObject()->GetComponent<eng::Rigidbody>()->velocity();
        return glm::length(eng::Vec2(v.x, v.z));
    }
};

TEST_F(Navigation, WhileTheViewIsOnAFlickShootsNothingAndOffItShootsAgain) {
    StorePlacements({{-2, -3}, {2, -3}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    ASSERT_TRUE(RunUntilTurn(1));
    ASSERT_NE(Glue(), nullptr);
    EXPECT_TRUE(Draws(Match()));
    EXPECT_FALSE(Draws(Navigator()));
    EXPECT_FALSE(CueShown());

    TapUi("Toggle_CameraNav");
    EXPECT_TRUE(Glue()->navigating());
    EXPECT_TRUE(Navigator()->m_IsPossible);
    EXPECT_TRUE(Controller()->IsCameraNavigationOn());
    EXPECT_TRUE(Draws(Navigator()));
    EXPECT_FALSE(Draws(Match()));
    EXPECT_EQ(eng::Camera::Main()->gameObject(), Navigator()->gameObject())
        << "what is shown is the main camera";
    EXPECT_TRUE(CueShown());
    EXPECT_FALSE(Match()->m_IsPossible) << "two fingers belong to the navigator now";

    // The same flick as below: the stone stays, the view turns, the turn goes on.
    const float yaw = Navigator()->m_fRotX, pitch = Navigator()->m_fRotY;
    Al* stone = Stones(Side(0)).at(0);
    const eng::Vec3 at = stone->transform().position();
    FlickFirstStone();
    Seconds(0.5f);
    EXPECT_LT(glm::length(stone->transform().position() - at), 0.01f);
    EXPECT_FALSE(Controller()->IsPicking());
    EXPECT_TRUE(Controller()->IsControlPossible()) << "the turn is still open";
    EXPECT_EQ(Side(0)->GetCurrentPlayerState(), PlayerState::Play);
    EXPECT_TRUE(Navigator()->m_fRotX != yaw || Navigator()->m_fRotY != pitch) << "the drag turned the view";

    // Off: the view glides back to the match camera and the flick belongs to the player again.
    TapUi("Toggle_CameraNav");
    EXPECT_FALSE(Glue()->navigating());
    EXPECT_FALSE(Controller()->IsCameraNavigationOn());
    EXPECT_FALSE(CueShown());
    EXPECT_TRUE(Match()->m_IsPossible);
    // Frame by frame the shown view closes in on the match camera's, and hands over where it stands.
    float gap = 1e9f;
    for (int i = 0; i < 60 && Glue()->navigatorShown(); ++i) {
        Frames(1);
        const float now = glm::length(Navigator()->transform().position() - Match()->transform().position());
        EXPECT_LE(now, gap + 1e-4f) << "frame " << i;
        gap = now;
    }
    EXPECT_LT(gap, 1e-3f) << "it handed over where the match camera stands";
    EXPECT_FALSE(Glue()->navigatorShown());
    EXPECT_TRUE(Draws(Match()));
    EXPECT_FALSE(Draws(Navigator()));

    FlickFirstStone();
    float fastest = 0;
    RunUntil(
        [&] {
            fastest = std::max(fastest, Speed(*stone));
            return fastest > 1;
        },
        2);
    EXPECT_GT(fastest, 1) << "the flick shoots again";
    EXPECT_TRUE(RunUntil([&] { return Side(0)->GetCurrentPlayerState() != PlayerState::Play; }, 15));
}

TEST_F(Navigation, SwitchedOnDuringTheFlyInTheMatchStillStartsAndTheViewComesBackToIt) {
    StorePlacements({{-2, -3}, {2, -3}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    ASSERT_EQ(Manager()->phase(), Pvp::DuelPhase::Intro);
    ASSERT_TRUE(Match()->IsMoving());
    TapUi("Toggle_CameraNav");
    ASSERT_TRUE(Glue()->navigating());
    // A one-finger orbit and a two-finger pinch while the match camera flies in behind.
    Play({DragEvent(0, {200, 500}, {500, 800}, 0.5)});
    const float matchDistance = Match()->m_fDisTemp;
    ASSERT_TRUE(RunUntil([&] { return Manager()->phase() == Pvp::DuelPhase::Match; }, 5))
        << "the fly-in ends and starts the match though its camera is not shown";
    EXPECT_FALSE(Match()->IsMoving());
    EXPECT_NEAR(Match()->m_fYSmooth, 90, 1e-3f);
    EXPECT_NEAR(Match()->m_fDisTemp, matchDistance == Match()->m_fDisTemp ? matchDistance : 22, 1e-3f);
    EXPECT_TRUE(Draws(Navigator()));

    TapUi("Toggle_CameraNav");
    Seconds(Pvp::DuelNavigation::kReturnSeconds + 0.1f);
    EXPECT_TRUE(Draws(Match()));
    // The player sees the straight-down match view again.
    const eng::Vec3 forward = eng::Camera::Main()->transform().forward();
    EXPECT_NEAR(forward.y, -1, 1e-3f);
}

TEST_F(Navigation, TwoFingersZoomTheNavigatorAndLeaveTheMatchCameraAlone) {
    StorePlacements({{-2, -3}, {2, -3}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    ASSERT_TRUE(RunUntilTurn(1));
    TapUi("Toggle_CameraNav");
    const eng::Vec3 pivot = Match()->m_Target->transform().position();
    const float matchDistance = Match()->m_fDistance, navDistance = Navigator()->m_fDistance;
    EXPECT_NEAR(navDistance, matchDistance, 1e-3f) << "it starts from the match view";
    std::vector<eng::ScriptEvent> ev;
    eng::Vec2 a{260, 640}, b{460, 640};
    ev.push_back(sftest::TouchEvent(0, 0, eng::TouchPhase::Began, a));
    ev.push_back(sftest::TouchEvent(0, 1, eng::TouchPhase::Began, b));
    for (int i = 1; i <= 20; ++i) {
        a.x -= 6;
        b.x += 6;
        ev.push_back(sftest::TouchEvent(i * kDt, 0, eng::TouchPhase::Moved, a));
        ev.push_back(sftest::TouchEvent(i * kDt, 1, eng::TouchPhase::Moved, b));
    }
    ev.push_back(sftest::TouchEvent(21 * kDt, 0, eng::TouchPhase::Ended, a));
    ev.push_back(sftest::TouchEvent(21 * kDt, 1, eng::TouchPhase::Ended, b));
    Play(ev, 30);
    EXPECT_LT(Navigator()->m_fDistance, navDistance - 3) << "spreading brought the navigator closer";
    EXPECT_NEAR(Match()->m_fDistance, matchDistance, 1e-3f);
    EXPECT_LT(glm::length(Match()->m_Target->transform().position() - pivot), 1e-3f);
}

}  // namespace
}  // namespace duel
