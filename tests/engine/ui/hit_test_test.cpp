// Which element the pointer is over: the top-most one that takes hits.
#include "ui_test_support.h"

namespace uitest {
namespace {

class HitTest : public UiTest {
  protected:
    GameObject* Hit(Vec2 p) {
        ui.Layout();
        return ui.events().Raycast(p);
    }
};

TEST_F(HitTest, TheLastDrawnElementUnderThePointerWins) {
    GameObject* canvas = MakeCanvas();
    auto* back = Box("Back", canvas, Ui::Centered({400, 400}));
    auto* front = Box("Front", canvas, Ui::Centered({200, 200}));
    auto* child = Box("Child", back->gameObject(), Ui::Centered({100, 100}, {-150, 0}));
    EXPECT_EQ(Hit({360, 640}), front->gameObject());  // front is a later sibling than back
    EXPECT_EQ(Hit({210, 640}), child->gameObject());  // a child draws over its parent
    EXPECT_EQ(Hit({360, 820}), back->gameObject());
    EXPECT_EQ(Hit({10, 10}), nullptr);
    // Moving the back panel last brings it (and its child) to the front.
    back->transform().SetAsLastSibling();
    EXPECT_EQ(Hit({360, 640}), back->gameObject());
}

TEST_F(HitTest, CanvasesWithAHigherSortOrderAreOnTop) {
    GameObject* popup = MakeCanvas("Popup", 10);
    GameObject* hud = MakeCanvas("Hud", 0);
    auto* a = Box("PopupBox", popup, Ui::Centered({100, 100}));
    Box("HudBox", hud, Ui::Centered({100, 100}));
    EXPECT_EQ(Hit({360, 640}), a->gameObject());
    popup->GetComponent<Canvas>()->sortOrder = -1;
    EXPECT_EQ(Hit({360, 640})->name, "HudBox");
}

TEST_F(HitTest, HitsPassThroughWhatDoesNotTakeThem) {
    GameObject* canvas = MakeCanvas();
    auto* under = Box("Under", canvas, Ui::Centered({300, 300}));
    auto* label = Box("NoTarget", canvas, Ui::Centered({300, 300}));
    label->raycastTarget = false;
    EXPECT_EQ(Hit({360, 640}), under->gameObject());

    // A group that does not block hits lets them through to what lies beneath, children included.
    GameObject* overlay = Ui::CreateElement("Overlay", canvas, Ui::Stretch());
    auto* group = overlay->AddComponent<OpacityGroup>();
    Box("Cover", overlay, Ui::Stretch());
    EXPECT_EQ(Hit({360, 640})->name, "Cover");
    group->blocksHits = false;
    EXPECT_EQ(Hit({360, 640}), under->gameObject());
    // An invisible group still blocks while blocksHits holds.
    group->blocksHits = true;
    group->alpha = 0;
    EXPECT_EQ(Hit({360, 640})->name, "Cover");
    // A disabled graphic takes no hits.
    overlay->SetActive(false);
    under->SetEnabled(false);
    EXPECT_EQ(Hit({360, 640}), nullptr);
}

TEST_F(HitTest, ClippedPartsTakeNoHits) {
    GameObject* canvas = MakeCanvas();
    auto* view = Box("View", canvas, Ui::Centered({200, 200}));
    view->gameObject()->AddComponent<RectMask>();
    auto* item = Box("Item", view->gameObject(), Ui::Centered({100, 600}));
    EXPECT_EQ(Hit({360, 700}), item->gameObject());
    // Outside the viewport the item is cut away: the point hits nothing.
    EXPECT_EQ(Hit({360, 900}), nullptr);
}

TEST_F(HitTest, TurnedAndScaledElementsAreHitWhereTheyAppear) {
    GameObject* canvas = MakeCanvas();
    auto* bar = Box("Bar", canvas, Ui::Centered({400, 40}));
    EXPECT_EQ(Hit({360 + 150, 640}), bar->gameObject());
    bar->transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(Hit({360 + 150, 640}), nullptr);
    EXPECT_EQ(Hit({360, 640 + 150}), bar->gameObject());
    bar->transform().localScale = {0.5f, 0.5f, 1};
    EXPECT_EQ(Hit({360, 640 + 150}), nullptr);
    EXPECT_EQ(Hit({360, 640 + 90}), bar->gameObject());
}

TEST_F(HitTest, PointerOverUiForTheMouseAndForEachFinger) {
    GameObject* canvas = MakeCanvas();
    Box("Button", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
    Mouse(InputEvent::MouseMove({100, 100}));
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Mouse(InputEvent::MouseMove({500, 900}));
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

    Touch(0, TouchPhase::Began, {600, 1000});  // over nothing
    Touch(1, TouchPhase::Began, {50, 50});     // over the button
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(2));  // no such finger
    // The first finger is also the mouse.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    Touch(0, TouchPhase::Moved, {40, 40});
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // Still true in the frame a finger lifts, gone the frame after.
    Touch(1, TouchPhase::Ended, {50, 50});
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
}

}  // namespace
}  // namespace uitest
