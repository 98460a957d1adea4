// The debug view over a duel: off unless switched on; on, it draws the held stone's flick segment and
// where the pointer's ray hits, and the computer's aim from its chosen stone to its target. Its key works
// only where the development keys are allowed.
#include "game/modes/duel/debug_rays.h"

#include <gtest/gtest.h>

#include "duel_fixture.h"
#include "game/core/al_controller.h"
#include "game/core/computer_ai.h"
#include "game/shell/shell_debug_keys.h"

namespace duel {
namespace {

using Pvp::DebugRays;
using Pvp::DebugRayView;

class DebugRaysTest : public DuelTest {
  protected:
    void TearDown() override {
        DebugRays() = {};
        Container::Shell::ResetDevelopmentKeys();
        DuelTest::TearDown();
    }
    DebugRayView* View() const { return Find<DebugRayView>(); }
    /// Presses side 1's first stone and drags towards the far end, without letting go.
    void HoldAndDrag() {
        Al* stone = Stones(Side(0)).at(0);
        const eng::Vec3 c = stone->transform().position() + eng::Vec3(0, 0.1f, 0);
        const eng::Vec2 from = Pixel(c), to = Pixel(c + eng::Vec3(0.5f, 0, 3));
        std::vector<eng::ScriptEvent> ev{sftest::TouchEvent(0, 0, eng::TouchPhase::Began, from)};
        for (int i = 1; i <= 10; ++i)
            ev.push_back(
                sftest::TouchEvent(i * kDt, 0, eng::TouchPhase::Moved, from + (to - from) * (i / 10.0f)));
        Play(ev, 1);
    }
};

TEST_F(DebugRaysTest, OffItDrawsNothing) {
    StorePlacements({{-2, -3}, {2, -3}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    ASSERT_TRUE(RunUntilTurn(1));
    ASSERT_NE(View(), nullptr);
    HoldAndDrag();
    EXPECT_FALSE(View()->drawn().flick);
    EXPECT_EQ(Object("DebugRays"), nullptr) << "nothing is built while it is off";
}

TEST_F(DebugRaysTest, ItDrawsTheFlicksRayAndTheComputersAim) {
    DebugRays().shown = true;
    StorePlacements({{-2, -3}, {2, -3}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    ASSERT_TRUE(RunUntilTurn(1));
    HoldAndDrag();
    const AlController* c = Side(0)->gameObject()->GetComponent<AlController>();
    ASSERT_TRUE(c->curAl.IsValid());
    const DebugRayView::Drawn& d = View()->drawn();
    ASSERT_TRUE(d.flick);
    EXPECT_EQ(d.flickFrom, c->prevPos);
    EXPECT_EQ(d.flickTo, c->endPos);
    EXPECT_GT(eng::Vector3::Distance(d.flickFrom, d.flickTo), 2) << "the drag's end went with the finger";
    EXPECT_TRUE(d.pointerHit);
    EXPECT_LT(glm::length(eng::Vec2(d.hitPoint.x - c->endPos.x, d.hitPoint.z - c->endPos.z)), 0.3f)
        << "the pointer's ray hits where the drag is";
    eng::GameObject* canvas = Object("DebugRays");
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->activeInHierarchy());
    int lines = 0;
    for (const eng::GameObject* g : engine->SceneObjects())
        lines +=
            g->name == "Line" && g->activeInHierarchy() && g->transform().parent() == &canvas->transform();
    EXPECT_EQ(lines, 1);

    // Let go: the shot flies, the computer's turn comes, and its aim shows while it waits to shoot.
    Play({sftest::TouchEvent(0, 0, eng::TouchPhase::Ended, Pixel(c->endPos))});
    ComputerAI* ai = Side(1)->gameObject()->GetComponent<ComputerAI>();
    ASSERT_NE(ai, nullptr);
    ASSERT_TRUE(RunUntil([&] { return ai->IsPlaying && ai->playAl && ai->targetAl; }, 20));
    Frames(1);
    ASSERT_TRUE(View()->drawn().aim);
    EXPECT_EQ(View()->drawn().aimFrom, ai->playAl->transform().position());
    EXPECT_EQ(View()->drawn().aimTo, ai->targetAl->transform().position());
    EXPECT_FALSE(View()->drawn().flick);
}

TEST_F(DebugRaysTest, ItsKeyWorksOnlyWithTheDevelopmentKeysOn) {
    StorePlacements({{-2, -3}, {2, -3}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    Container::Shell::SetDevelopmentKeys(false);
    PressKey(DebugRayView::kToggleKey);
    EXPECT_FALSE(DebugRays().shown);
    Container::Shell::SetDevelopmentKeys(true);
    PressKey(DebugRayView::kToggleKey);
    EXPECT_TRUE(DebugRays().shown);
    PressKey(DebugRayView::kToggleKey);
    EXPECT_FALSE(DebugRays().shown);
}

}  // namespace
}  // namespace duel
