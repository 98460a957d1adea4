// The banner of a stage turn over the board, drawn by the real renderer offscreen while it holds:
// a cream card with its orange accent and a dark bold title at the top of the screen, the game
// untouched around it.
#include "game/ui/slide_menu_builder.h"
#include "support/game/shot_test.h"

namespace sftest {
namespace {

class SlideMenuShotTest : public ShotTest {};

TEST_F(SlideMenuShotTest, TheBannerHoldsAtTheTopOverTheBoard) {
    BuildGameScreen();
    eng::GameObject* hud = eng::Ui::CreateCanvas("Hud", 10);
    Common::UISlideMenu* banner = Common::BuildSlideMenu(hud);
    Frames(1);
    const eng::Image before = Grab();

    banner->Show("Chance 1");
    Seconds(0.5f);
    const eng::Image img = Shot("slide_menu_banner.png");

    // The card: 640 x 128, 96 below the top edge (x 40..680, y 96..224).
    const eng::UiRect r = banner->root->screenRect();
    EXPECT_FLOAT_EQ(r.min.x, 40.0f);
    EXPECT_FLOAT_EQ(1280 - r.max.y, 96.0f);
    ExpectColor(At(img, 640, 160), "#FFF8EC", 10, "card");
    ExpectColor(At(img, 40 + 28 + 6, 160), "#E2703A", 6, "accent");
    EXPECT_GT(InkIn(img, 200, 120, 520, 200, "#FFF8EC"), 150) << "the title";
    // It covers the counters it slid over; the board below is left as it was.
    EXPECT_GT(Luma(At(img, 200, 100)), Luma(At(before, 200, 100)) + 100);
    for (const float y : {400.0f, 700.0f, 1100.0f}) EXPECT_EQ(At(img, 115, y), At(before, 115, y)) << y;
}

}  // namespace
}  // namespace sftest
