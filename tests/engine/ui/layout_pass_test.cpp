// At most one layout pass a frame, none on a quiet one: the pointer events use the layout of the frame
// before (what the player saw), laid out again first only when the object tree changed since or a
// pointer acts; a frame where nothing the pass reads changed keeps the last places.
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

TEST_F(LayoutPassTest, AQuietFrameIsNotLaidOutAgain) {
    const UiRect where = ScreenRect(*button);
    const uint64_t before = ui.layoutCount();
    Frame(10);
    EXPECT_EQ(ui.layoutCount() - before, 0u);
    EXPECT_EQ(ScreenRect(*button), where);
}

// Each value a pass reads, changed by code between frames with nothing made or destroyed: the next frame
// lays out, and its places are the ones a pass forced afterwards gives.
TEST_F(LayoutPassTest, AnyValueThePassReadsBringsThePassBack) {
    GameObject* panel = Ui::CreateElement("Panel", canvas, Ui::Centered({320, 180}, {0, 300}));
    UiImage* inner = Box("Inner", panel, Ui::AnchoredAt({0, 0}, {10, 10}, {40, 30}));
    auto* fade = panel->AddComponent<OpacityGroup>();
    Frame(2);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"anchored position", [&] { RT(inner)->anchoredPosition += Vec2(7, 3); }},
        {"size delta",
         [&] {
             RT(inner)->sizeDelta = {55, 25};
         }},
        {"pivot",
         [&] {
             RT(inner)->pivot = {1, 1};
         }},
        {"anchors",
         [&] {
             RT(inner)->anchorMax = {1, 0.5f};
         }},
        {"parent's place", [&] { panel->GetComponent<RectTransform>()->anchoredPosition.y -= 40; }},
        {"parent's size", [&] { panel->GetComponent<RectTransform>()->sizeDelta.x = 400; }},
        {"transform moved by code", [&] { inner->transform().localPosition.x += 12; }},
        {"scale", [&] { panel->transform().localScale = Vec3(1.5f, 1.5f, 1); }},
        {"turn",
         [&] {
             inner->transform().localRotation = Rotation::Euler({0, 0, 30});
         }},
        {"canvas reference size",
         [&] {
             canvas->GetComponent<Canvas>()->referenceResolution = {360, 640};
         }},
        {"screen",
         [&] {
             ui.SetScreenSize({1080, 1920});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UiRect before = ScreenRect(*inner);
        const uint64_t passes = ui.layoutCount();
        c.change();
        Frame();
        EXPECT_GE(ui.layoutCount() - passes, 1u);
        const UiRect seen = ScreenRect(*inner);
        EXPECT_NE(seen, before);
        ui.Layout();
        EXPECT_EQ(ScreenRect(*inner), seen);
    }
    // Opacity moves nothing but is laid out into the elements below.
    const uint64_t passes = ui.layoutCount();
    fade->alpha = 0.25f;
    Frame();
    EXPECT_GE(ui.layoutCount() - passes, 1u);
    bool found = false;
    for (const UiNode& n : ui.layout().nodes())
        if (n.object == inner->gameObject()) {
            found = true;
            EXPECT_FLOAT_EQ(n.alpha, 0.25f);
        }
    EXPECT_TRUE(found);
}

TEST_F(LayoutPassTest, CanvasesChangingOrderAreLaidOutInTheNewOrder) {
    GameObject* second = MakeCanvas("Second", 5);
    Frame(2);
    ASSERT_EQ(ui.layout().canvases().size(), 2u);
    EXPECT_EQ(ui.layout().canvases()[1].canvas->gameObject(), second);
    second->GetComponent<Canvas>()->sortOrder = -5;
    Frame();
    EXPECT_EQ(ui.layout().canvases()[0].canvas->gameObject(), second);
}

TEST_F(LayoutPassTest, AFittedTextIsLaidOutEveryFrame) {
    // A size fitter reads the text's size, which the quiet check does not record: such a tree is laid
    // out on every frame, and a longer text widens its element on the next one.
    Text* t = Ui::CreateLabel("Fitted", canvas, Ui::Centered({10, 10}), {.text = "Hi", .wrap = false});
    t->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    Frame(2);
    const float narrow = RT(t)->size().x;
    const uint64_t passes = ui.layoutCount();
    Frame(3);
    EXPECT_EQ(ui.layoutCount() - passes, 3u);
    t->text = "Hello there, a longer line";
    Frame();
    EXPECT_GT(RT(t)->size().x, narrow + 50);
}

TEST_F(LayoutPassTest, SomethingNewBetweenFramesIsLaidOutBeforeItsFirstUpdate) {
    GameObject* panel = Ui::CreateElement("Panel", canvas, Ui::Centered({320, 180}));
    auto* probe = panel->AddComponent<SizeAtStart>();
    const uint64_t before = ui.layoutCount();
    Frame();
    // Once before the frame's updates; nothing moved by render time.
    EXPECT_EQ(ui.layoutCount() - before, 1u);
    EXPECT_EQ(probe->size, Vec2(320, 180));
    const uint64_t after = ui.layoutCount();
    Frame();
    EXPECT_EQ(ui.layoutCount() - after, 0u);
}

TEST_F(LayoutPassTest, APressHitsWhereThingsAreNow) {
    // Moved by code between frames, with nothing made or destroyed: the press lays out first and lands
    // on the button where it now stands, not where the last frame drew it.
    RT(button)->anchoredPosition = {500, 700};
    const uint64_t before = ui.layoutCount();
    Tap({600, 750});
    EXPECT_EQ(clicks, 1);
    // The press frame lays out before the press is handled (the button moved); the release frame finds
    // nothing changed since.
    EXPECT_GE(ui.layoutCount() - before, 1u);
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
