// The flick's feedback: a glow ring under the held stone and an arrow along the shot that grows longer
// and redder with the force the release would give, gone once the stone is let go.
#include "game/modes/duel/flick_aim.h"

#include "duel_fixture.h"
#include "game/core/al_controller.h"

namespace duel {
namespace {

class FlickAimTest : public DuelTest {
  protected:
    Pvp::FlickAim* Aim() const { return Find<Pvp::FlickAim>(); }
    eng::GameObject* Part(const char* name) const { return Object(name); }
    /// Starts a slow drag of `stone` by `length` towards `direction` over `seconds`, and runs `into`
    /// seconds of it.
    void StartDrag(const Al& stone, eng::Vec3 direction, float length, double seconds, float into) {
        eng::ScriptEvent e = FlickEvent(stone, direction, length, seconds);
        e.t = Now() + kDt * 0.5;
        eng::InputSystem::Find()->SetScript({e});
        Seconds(into);
    }
    void FinishScript() {
        RunUntil([] { return eng::InputSystem::Find()->scriptFinished(); }, 10);
        Frames(2);
    }
};

TEST_F(FlickAimTest, TheArrowFollowsTheDragShowsTheForceAndGoesOnRelease) {
    StorePlacements({{-2, -3}, {2, -3}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    ASSERT_TRUE(RunUntilTurn(1));
    Pvp::FlickAim* aim = Aim();
    ASSERT_NE(aim, nullptr);
    EXPECT_FALSE(aim->ringShown());
    EXPECT_FALSE(aim->arrowShown());

    Al* stone = Stones(Side(0)).at(0);
    const eng::Vec3 at = stone->transform().position();
    // Slowly towards +z (away from side 1): after a short way the ring shows, but no arrow yet (a drag
    // under one unit cancels and must not promise a shot).
    StartDrag(*stone, {0, 0, 1}, 8.0f, 3.0, 0.25f);
    ASSERT_TRUE(aim->ringShown());
    const eng::GameObject* ring = Part("AimRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_NEAR(ring->transform().position().x, at.x, 1e-3f);
    EXPECT_NEAR(ring->transform().position().z, at.z, 1e-3f);
    EXPECT_LT(ring->transform().position().y, at.y) << "the ring lies under the stone";
    EXPECT_FALSE(aim->arrowShown());

    Seconds(0.9f);  // about a third of the way
    ASSERT_TRUE(aim->arrowShown());
    const float early = aim->arrowLength();
    const eng::Color earlyColor = aim->arrowColor();
    EXPECT_GT(aim->arrowDirection().z, 0.99f) << "the arrow points along the drag";
    EXPECT_GE(early, Pvp::FlickAim::kMinArrow);
    // The arrow starts at the stone and runs the way the shot goes.
    const eng::GameObject* head = Part("AimHead");
    ASSERT_NE(head, nullptr);
    EXPECT_GT(head->transform().position().z, at.z + 0.4f);
    EXPECT_NEAR(head->transform().position().x, at.x, 0.05f);

    // The controller weakens a flick the longer the drag takes: as the slow drag goes on past two
    // seconds, the arrow says so even though the stone is pulled further.
    Seconds(1.6f);
    ASSERT_TRUE(aim->arrowShown());
    EXPECT_LT(aim->arrowLength(), early);
    EXPECT_GT(aim->arrowColor().g, earlyColor.g) << "a weaker flick is paler";

    FinishScript();
    EXPECT_FALSE(aim->ringShown()) << "released: the stone is on its way";
    EXPECT_FALSE(aim->arrowShown());
}

TEST_F(FlickAimTest, AtTheSameMomentALongerDragShowsALongerRedderArrow) {
    struct Reading {
        float length;
        eng::Color color;
    };
    auto readAfter = [&](float length, double seconds) -> Reading {
        StorePlacements({{-2, -3}, {2, -3}}, {});
        OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
        EXPECT_TRUE(RunUntilTurn(1));
        Al* stone = Stones(Side(0)).at(0);
        StartDrag(*stone, {0, 0, 1}, length, seconds, 0.6f);
        Reading r{Aim()->arrowShown() ? Aim()->arrowLength() : 0.0f, Aim()->arrowColor()};
        FinishScript();
        Open("AlPvP_Robby");
        return r;
    };
    // 0.6 s into both drags: one has covered 1.8 units, the other 4.8.
    const Reading shortDrag = readAfter(6.0f, 2.0);
    const Reading longDrag = readAfter(8.0f, 1.0);
    ASSERT_GT(shortDrag.length, 0.0f);
    EXPECT_GT(longDrag.length, shortDrag.length);
    EXPECT_LT(longDrag.color.g, shortDrag.color.g);
}

TEST_F(FlickAimTest, TheForceScaleRunsFromTheWeakestToTheStrongestFlick) {
    // Colours at the ends and the middle of the scale.
    const eng::Color weak = Pvp::FlickAim::ArrowColor(0), mid = Pvp::FlickAim::ArrowColor(0.5f),
                     strong = Pvp::FlickAim::ArrowColor(1);
    EXPECT_GT(weak.g, mid.g);
    EXPECT_GT(mid.g, strong.g);
    EXPECT_EQ(Pvp::FlickAim::ArrowColor(2), strong) << "clamped";

    // A quick long drag is the strongest flick the controller gives; a slow short one the weakest.
    StorePlacements({{-2, -3}, {2, -3}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    ASSERT_TRUE(RunUntilTurn(1));
    Pvp::FlickAim* aim = Aim();
    ASSERT_NE(aim, nullptr);
    Al* stone = Stones(Side(0)).at(1);
    // 12 units over 0.45 s, read 0.4 s in: past the longest drag that counts, well under half a second.
    StartDrag(*stone, {0, 0, 1}, 12.0f, 0.45, 0.4f);
    auto* controller = Side(0)->mController.Get();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->curAl) << "still held";
    EXPECT_FLOAT_EQ(Pvp::FlickAim::ForceFraction(*controller), 1.0f);
    EXPECT_FLOAT_EQ(aim->arrowLength(), Pvp::FlickAim::kMaxArrow);
    FinishScript();
}

TEST_F(FlickAimTest, NothingShowsWhileTheComputerAims) {
    StorePlacements({{-2, -3}, {2, -3}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    ASSERT_TRUE(RunUntilTurn(1));
    Al* stone = Stones(Side(0)).at(0);
    Al* target = Stones(Side(1)).at(0);
    Play({FlickEvent(*stone, target->transform().position() - stone->transform().position(), 4.0f, 0.15)});
    ASSERT_TRUE(RunUntilTurn(2));
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        ASSERT_FALSE(Aim()->ringShown());
        ASSERT_FALSE(Aim()->arrowShown());
    }
}

}  // namespace
}  // namespace duel
