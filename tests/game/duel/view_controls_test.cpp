// The duel's view under a person's hands: two fingers (or a desktop right-drag) pan the board with the
// board point under them staying there, the view never leaves the board, and the frame button brings
// the framed board back.
#include "duel_fixture.h"
#include "engine/input/finger_ids.h"
#include "engine/input/gesture_emulator.h"
#include "game/modes/duel/duel_scene_kit.h"

namespace duel {
namespace {

class ViewControls : public DuelTest {
  protected:
    Common::MultiTouchCamera* Cam() const { return Manager()->cameraNavigator.Get(); }
    eng::Vec3 PivotAt() const { return Cam()->m_Target->transform().position(); }
    bool FrameButtonShown() const {
        eng::GameObject* b = Manager()->btn_FrameView.Get();
        return b && b->activeInHierarchy();
    }
    /// Where a board point shows now, in pixels.
    static eng::Vec2 OnScreen(const eng::Vec3& p) { return Pixel(p); }

    /// Two fingers 120 px apart around `from`, moved together by `by` over `frames` frames, then lifted.
    void TwoFingerPan(eng::Vec2 from, eng::Vec2 by, int frames) {
        const eng::Vec2 a = from - eng::Vec2(60, 0), b = from + eng::Vec2(60, 0);
        std::vector<eng::ScriptEvent> ev{sftest::TouchEvent(0, 0, eng::TouchPhase::Began, a),
                                         sftest::TouchEvent(0, 1, eng::TouchPhase::Began, b)};
        for (int i = 1; i <= frames; ++i) {
            const eng::Vec2 off = by * (static_cast<float>(i) / frames);
            ev.push_back(sftest::TouchEvent(i * kDt, 0, eng::TouchPhase::Moved, a + off));
            ev.push_back(sftest::TouchEvent(i * kDt, 1, eng::TouchPhase::Moved, b + off));
        }
        ev.push_back(sftest::TouchEvent((frames + 1) * kDt, 0, eng::TouchPhase::Ended, a + by));
        ev.push_back(sftest::TouchEvent((frames + 1) * kDt, 1, eng::TouchPhase::Ended, b + by));
        Play(ev);
    }
};

TEST_F(ViewControls, APanHoldsTheBoardUnderTheFingersAndTheFrameButtonBringsTheBoardBack) {
    StorePlacements({{-2, -2}, {2, -2}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    EXPECT_FALSE(FrameButtonShown()) << "the fly-in is the game's own move";
    ASSERT_TRUE(RunUntilTurn(1, 8));
    EXPECT_FALSE(FrameButtonShown());

    // A board point under the fingers' middle follows them 160 px right and 120 px up.
    const eng::Vec2 mid{360, 520};
    const std::optional<eng::Vec3> held = Cam()->PanSurfacePoint(mid);
    ASSERT_TRUE(held);
    EXPECT_NEAR(held->y, Pvp::Look::kBoardTop, 1e-4f) << "the fingers hold the board's top";
    TwoFingerPan(mid, {160, 120}, 12);
    const eng::Vec2 shown = OnScreen(*held);
    EXPECT_NEAR(shown.x, mid.x + 160, 1.0f);
    EXPECT_NEAR(shown.y, mid.y + 120, 1.0f);
    EXPECT_TRUE(FrameButtonShown());
    EXPECT_EQ(Side(0)->GetCurrentPlayerState(), PlayerState::Play) << "the turn goes on";

    // However far the fingers go, the view's middle stays over the board.
    TwoFingerPan(mid, {700, 900}, 20);
    EXPECT_LE(std::abs(PivotAt().x), Pvp::Kit::kPanReach + 1e-3f);
    EXPECT_LE(std::abs(PivotAt().z), Pvp::Kit::kPanReach + 1e-3f);

    TapUi("btn_FrameView");
    Seconds(Pvp::PvpGameManager::kFrameViewSeconds + 1.0f);
    const eng::Vec3 home = Manager()->cam_Target->transform().position();
    EXPECT_LT(eng::Vector3::Distance(PivotAt(), home), 0.01f);
    EXPECT_NEAR(Cam()->m_fDistance, Pvp::PvpGameManager::kIntroDistance, 0.01f);
    EXPECT_TRUE(Manager()->IsViewFramed());
    EXPECT_FALSE(FrameButtonShown());
    Seconds(1);
    EXPECT_LT(eng::Vector3::Distance(PivotAt(), home), 0.01f) << "and stays framed";
}

// On a desktop the right button drags the view: the desktop backend makes two fingers of it, and the
// board point under the cursor stays under the cursor (it moved three to five times as far before).
TEST_F(ViewControls, ARightDragKeepsTheBoardPointUnderTheCursor) {
    StorePlacements({{-2, -2}, {2, -2}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    ASSERT_TRUE(RunUntilTurn(1, 8));
    eng::InputQueue& queue = eng::InputSystem::Find()->queue();
    eng::GestureEmulator gestures;
    eng::FingerIds ids;
    eng::Vec2 cursor{300, 500};
    const std::optional<eng::Vec3> held = Cam()->PanSurfacePoint(cursor);
    ASSERT_TRUE(held);
    gestures.OnButton(1, true, false, cursor, ids, queue);
    Frames(1);
    for (int i = 0; i < 15; ++i) {
        cursor += eng::Vec2(9, -6);
        gestures.OnMove(cursor, queue);
        Frames(1);
    }
    gestures.OnButton(1, false, false, cursor, ids, queue);
    Frames(2);
    const eng::Vec2 shown = OnScreen(*held);
    EXPECT_NEAR(shown.x, cursor.x, 1.0f);
    EXPECT_NEAR(shown.y, cursor.y, 1.0f);
}

}  // namespace
}  // namespace duel
