// The development gallery: its keys and its legend's chips show each panel, open a popup with each
// entrance, show and hide both loading overlays; Escape closes a popup, then leaves for the lobby. The
// game's own scene list does not name it, so no screen of the game opens it.
#include "game/scenes/dev_gallery.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/ui.h"
#include "game/shell/loading_manager.h"
#include "game/shell/scene_type.h"
#include "game/ui/popup_animator.h"
#include "game/ui/table_view_sample.h"
#include "support/game/scene_test.h"

namespace {

using DevGallery::GalleryKeys;

// Each test starts in the opened gallery scene, drives it with keys and taps as a user would, and
// then reads the state of its panels, popup or overlays.
class DevGalleryTest : public sftest::SceneTest {
  protected:
    DevGalleryTest() : SceneTest("gallery_") {}

    void SetUp() override {
        SceneTest::SetUp();
        Open("DevGallery");
        keys = Find<GalleryKeys>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use this
        // pointer without checking it.
        ASSERT_NE(keys, nullptr);
    }
    // Panels count from 0 and their keys from 1, so Digit2 shows panel 1. A panel that is gone
    // counts as hidden, and so does one under an inactive parent.
    bool PanelShown(int i) const {
        eng::GameObject* p = keys->panels[static_cast<size_t>(i)].Get();
        return p && p->activeInHierarchy();
    }
    // The rectangle that the popup's entrance animates, or null while there is no popup manager or
    // animator.
    eng::RectTransform* PopupPanel() const {
        auto* a = Popups() ? Popups()->obj_Animator.Get() : nullptr;
        return a ? a->rect_Target.Get() : nullptr;
    }
    static Container::Loading::Loading* Overlay(Container::Loading::LoadingType t) {
        auto* m = Container::Loading::LoadingManager::Instance;
        return m ? m->GetLoading(t) : nullptr;
    }

    // Belongs to the scene, so it must not be used once a test has left the gallery.
    GalleryKeys* keys = nullptr;
};

TEST_F(DevGalleryTest, KeysAndLegendChipsShowEachPanel) {
    EXPECT_TRUE(PanelShown(0));
    auto* table = Find<Container::UI::UITableViewControllerSample>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->tableData.size(), 1000u);
    // The table makes cells only for the rows in view, so their number must not grow with the
    // data.
    EXPECT_LE(table->cells.size(), 12u) << "a screen of rows for a thousand items";

    PressKey(eng::Key::Digit2);
    EXPECT_TRUE(PanelShown(1));
    EXPECT_FALSE(PanelShown(0));
    EXPECT_NE(Object("SwapDistance"), nullptr);
    EXPECT_NE(Object("LockOverlap"), nullptr);
    PressKey(eng::Key::Digit3);
    EXPECT_TRUE(PanelShown(2));
    EXPECT_FALSE(PanelShown(1));
    // The legend's chip does what its key does.
    TapUi("Key_1");
    EXPECT_TRUE(PanelShown(0));
    EXPECT_FALSE(PanelShown(2));
}

// The first four frames of thought matter less than the moment of looking: each entrance is
// checked just after it starts, then given time to end before Escape is pressed.
TEST_F(DevGalleryTest, EachPopupKeyOpensItsEntranceAndEscapeClosesIt) {
    struct Case {
        eng::Key key;
        const char* title;
        const char* check;
    };
    // The third field chooses the check in the loop as well as describing it. A text that matches
    // no branch falls through to the last one, which expects the panel above its place.
    const Case cases[] = {{eng::Key::Digit4, "팝업: 그대로", "at rest at once"},
                          {eng::Key::Digit5, "팝업: 페이드", "faded"},
                          {eng::Key::Digit6, "팝업: 확대", "small"},
                          {eng::Key::Digit7, "팝업: 왼쪽에서", "left"},
                          {eng::Key::Digit8, "팝업: 위에서", "above"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The press is scripted half a frame ahead and only two frames are run, so the popup is
        // seen while its entrance is still under way. Once at rest, the panel would fail the
        // checks for faded, small, left and above.
        eng::InputSystem::Find()->SetScript({sftest::KeyPressEvent(Now() + kDt * 0.5, c.key)});
        Frames(2);
        ASSERT_TRUE(PopupOpen());
        EXPECT_EQ(PopupTitle(), c.title);
        eng::RectTransform* panel = PopupPanel();
        ASSERT_NE(panel, nullptr);
        // Made a string so that == compares the text and not two pointers.
        const std::string check = c.check;
        auto* group = panel->gameObject()->GetComponent<eng::OpacityGroup>();
        if (check == "at rest at once") {
            EXPECT_EQ(panel->anchoredPosition, eng::Vec2(0, 0));
            EXPECT_FLOAT_EQ(panel->transform().localScale.x, 1);
        } else if (check == "faded") {
            ASSERT_NE(group, nullptr);
            EXPECT_LT(group->alpha, 1);
        } else if (check == "small") {
            EXPECT_LT(panel->transform().localScale.x, 1);
        } else if (check == "left") {
            // The resting place is (0, 0), as the first case shows, so a negative x means the
            // panel is still coming in from the left; in the last case a positive y means it is
            // still above.
            EXPECT_LT(panel->anchoredPosition.x, -10);
        } else {
            EXPECT_GT(panel->anchoredPosition.y, 10);
        }
        Seconds(1);
        PressKey(eng::Key::Escape);
        EXPECT_FALSE(PopupOpen());
        // The gallery has to stay loaded here, as the next case presses its key in the same scene.
        EXPECT_TRUE(IsLoaded("DevGallery")) << "Escape closed the popup only";
    }
    // With no popup open, Escape leaves for the lobby.
    PressKey(eng::Key::Escape);
    EXPECT_TRUE(SettleOn("AlPvP_Robby"));
    EXPECT_FALSE(IsLoaded("DevGallery"));
}

TEST_F(DevGalleryTest, TheLoadingKeysShowEachOverlayAndHideItAgain) {
    using Container::Loading::LoadingType;
    ASSERT_NE(Overlay(LoadingType::Common), nullptr);
    PressKey(eng::Key::L);
    EXPECT_TRUE(Overlay(LoadingType::Common)->IsShown());
    // No second key is pressed: the common overlay goes away by itself within this time.
    Seconds(2.2f);
    EXPECT_FALSE(Overlay(LoadingType::Common)->IsShown());

    PressKey(eng::Key::P);
    EXPECT_TRUE(Overlay(LoadingType::Scene)->IsShown());
    Seconds(1.5f);
    // Still shown after 1.5 s and gone within 3 s more; the second wait polls, so the exact length
    // of the fake load does not matter.
    EXPECT_TRUE(Overlay(LoadingType::Scene)->IsShown()) << "it follows the fake load";
    ASSERT_TRUE(RunUntil([&] { return !Overlay(LoadingType::Scene)->IsShown(); }, 3))
        << "it hides when the load is done";
}

TEST_F(DevGalleryTest, NoScreenOfTheGameNamesTheGallery) {
    namespace S = Container::SceneManageMent;
    // The fixture has just opened the scene by its name, so a scene can be opened without being on
    // this list.
    EXPECT_EQ(std::find(S::kSceneNames.begin(), S::kSceneNames.end(), "DevGallery"), S::kSceneNames.end());
}

}  // namespace
