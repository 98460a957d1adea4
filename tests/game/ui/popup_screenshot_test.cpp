// The result popup of a duel over the board, drawn by the real renderer offscreen in Korean and in
// English, and checked on its pixels: the backdrop darkens the game, the panel and both buttons
// show their colours, and the labels are drawn inside their buttons.
#include "game/services/sound_service.h"
#include "game/ui/popup_button.h"
#include "game/ui/popup_manager.h"
#include "game/ui/popup_service.h"
#include "support/game/shot_test.h"

namespace sftest {
namespace {

using namespace Container::Popup;

class PopupShotTest : public ShotTest {
  protected:
    void ResultPopup(const char* language, const char* file) {
        StartLocalization(language);
        BuildGameScreen();
        BuildPopupService();
        Frames(1);
        const eng::Image before = Grab();

        auto* loc = Container::Localization::LocalizationManager::Instance();
        PopupManager* m = PopupManager::Instance;
        m->ShowPopup(PopupInfo::Builder()
                         .SetTitle(loc->GetText("게임 종료"))
                         .SetContent(loc->GetText("게임이 종료되었습니다.") + "\n" +
                                     loc->GetText("1등 플레이어 :") + " Player 2")
                         .SetButtons({PopupButtonType::RePlay, PopupButtonType::GoHome})
                         .SetAnimation(PopupAnimationType::Scale)
                         .Build());
        Seconds(0.5f);
        const eng::Image img = Shot(file);

        // Backdrop: the board outside the panel is about 45 % as bright as before.
        const float boardBefore = Luma(At(before, 115, 940)), boardAfter = Luma(At(img, 115, 940));
        EXPECT_GT(boardBefore, 150.0f);
        EXPECT_NEAR(boardAfter / boardBefore, 0.45f, 0.05f);
        // The dark table above the board gets darker too.
        EXPECT_LT(Luma(At(img, 360, 160)), Luma(At(before, 360, 160)));

        // Panel: the warm cream, away from the texts (600 x 540, centred: x 60..660, y 370..910).
        ExpectColor(At(img, 90, 400), "#FFF8EC", 3, "panel");
        ExpectColor(At(img, 630, 560), "#FFF8EC", 3, "panel, right");
        // Its border and the divider under the title.
        ExpectColor(At(img, 360, 370 + 129, 0), "#E6D5B8", 12, "divider");

        // Buttons in the bottom of the panel, primary then secondary, each with its label inside.
        const auto buttons = m->popup->root_button->gameObject()->GetComponentsInChildren<PopupButton>();
        ASSERT_EQ(buttons.size(), 2u);
        const char* colours[] = {"#E2703A", "#4A6B8A"};
        for (size_t i = 0; i < 2; ++i) {
            const eng::UiRect r = buttons[i]->gameObject()->GetComponent<eng::RectTransform>()->screenRect();
            const float top = 1280 - r.max.y, bottom = 1280 - r.min.y;
            ExpectColor(At(img, r.min.x + 20, (top + bottom) / 2), colours[i], 4, "button fill");
            EXPECT_GT(InkIn(img, r.min.x + 20, top + 12, r.max.x - 20, bottom - 12, colours[i]), 60)
                << "label " << i;
            // The label fits: nothing of it touches the button's ends.
            EXPECT_EQ(InkIn(img, r.min.x + 2, top + 30, r.min.x + 16, bottom - 30, colours[i]), 0)
                << "label " << i;
            EXPECT_EQ(InkIn(img, r.max.x - 16, top + 30, r.max.x - 2, bottom - 30, colours[i]), 0)
                << "label " << i;
        }
        // The title is drawn in dark ink on the panel.
        EXPECT_GT(InkIn(img, 100, 414, 620, 478, "#FFF8EC"), 150);
    }
};

TEST_F(PopupShotTest, AResultPopupWithTwoButtonsInKorean) {
    ResultPopup("Korean", "popup_two_buttons_ko.png");
}

TEST_F(PopupShotTest, AResultPopupWithTwoButtonsInEnglish) {
    ResultPopup("English", "popup_two_buttons_en.png");
}

}  // namespace
}  // namespace sftest
