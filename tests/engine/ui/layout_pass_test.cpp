// One layout pass a frame: the pointer events use the layout of the frame before (what the player saw),
// laid out again first only when the object tree changed since or a pointer acts.
#include "ui_test_support.h"

namespace uitest {
namespace {

// Notes the size its element has when it starts.
class SizeAtStart : public ComponentT<SizeAtStart> {
    SF_COMPONENT(SizeAtStart)
  public:
    Vec2 size{-1, -1};
    void Start() override { size = gameObject()->GetComponent<RectTransform>()->rect().size(); }
};

class LayoutPassTest : public UiTest {
  protected:
    void SetUp() override {
        canvas = MakeCanvas();
        button = Ui::CreateButton("Play", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}},
                                  {.label = "Play"});
        button->onClick.AddListener([this] { ++clicks; });
        Frame(2);
    }
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(LayoutPassTest, AQuietFrameLaysOutOnce) {
    const uint64_t before = ui.layoutCount();
    Frame(10);
    EXPECT_EQ(ui.layoutCount() - before, 10u);
}

TEST_F(LayoutPassTest, SomethingNewBetweenFramesIsLaidOutBeforeItsFirstUpdate) {
    GameObject* panel = Ui::CreateElement("Panel", canvas, Ui::Centered({320, 180}));
    auto* probe = panel->AddComponent<SizeAtStart>();
    const uint64_t before = ui.layoutCount();
    Frame();
    EXPECT_EQ(ui.layoutCount() - before, 2u);
    EXPECT_EQ(probe->size, Vec2(320, 180));
    const uint64_t after = ui.layoutCount();
    Frame();
    EXPECT_EQ(ui.layoutCount() - after, 1u);
}

TEST_F(LayoutPassTest, APressHitsWhereThingsAreNow) {
    // Moved by code between frames, with nothing made or destroyed: the press lays out first and lands
    // on the button where it now stands, not where the last frame drew it.
    RT(button)->anchoredPosition = {500, 700};
    const uint64_t before = ui.layoutCount();
    Tap({600, 750});
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(ui.layoutCount() - before, 3u);  // two on the press frame, one or two on the release
    Tap({200, 150});
    EXPECT_EQ(clicks, 1) << "the old place no longer takes it";
}

TEST_F(LayoutPassTest, AGraphicDestroyedWhileThePointerRestsOnItTakesNoMoreHits) {
    // The resting pointer is tested against the last layout; a graphic gone since must not be read.
    Mouse(InputEvent::MouseMove({150, 150}));
    Frame(2);
    ASSERT_TRUE(EventSystem::IsPointerOverGameObject());
    eng::Destroy(button->gameObject()->GetComponent<Graphic>());
    Frame(2);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

}  // namespace
}  // namespace uitest
