// Scroll views: drags move the content, flings coast to a stop, edges spring back.
#include "ui_test_support.h"

namespace uitest {
namespace {

class ScrollViewTest : public UiTest {
  protected:
    void SetUp() override {
        GameObject* canvas = MakeCanvas();
        // Viewport x 160..560, y 340..940; a list of 40 rows of 100 with 12 spacing and 12 padding.
        scroll = Ui::CreateScrollView("List", canvas, Ui::Centered({400, 600}));
        for (int i = 0; i < 40; ++i) {
            auto* row = Box("Row" + std::to_string(i), scroll->content->gameObject(), Ui::Centered({0, 100}));
            row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 100;
        }
        Frame();
    }
    float ContentY() const { return scroll->content->anchoredPosition.y; }
    ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, TheContentFitsItsRowsAndStartsAtTheTop) {
    EXPECT_NEAR(scroll->content->size().y, 24 + 40 * 100 + 39 * 12, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    // The first row sits 12 below the viewport's top edge.
    auto* first = scroll->content->transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
    EXPECT_NEAR(first->screenRect().max.y, 940 - 12, 0.01f);
}

TEST_F(ScrollViewTest, ADragMovesTheContentWithTheFinger) {
    Drag({360, 500}, {360, 700}, 10, 0, false);
    // The drag starts once the finger moved the threshold; from then on the content follows it.
    EXPECT_NEAR(ContentY(), 200 - 20, 0.5f);
    EXPECT_TRUE(scroll->isDragging());
    Touch(0, TouchPhase::Ended, {360, 700});
    Frame();
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollViewTest, AFlingCoastsAndComesToAStop) {
    Drag({360, 400}, {360, 700}, 5);  // 60 pixels a frame, then lifted
    const float released = ContentY();
    EXPECT_GT(scroll->velocity().y, 1000.0f);
    Seconds(1.0f);
    EXPECT_GT(ContentY(), released + 200);  // it coasted on
    const float speedAfterOne = scroll->velocity().y;
    EXPECT_LT(speedAfterOne, 400.0f);  // and slowed down (0.135 of the speed left after a second)
    Seconds(5.0f);
    EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
    const float stopped = ContentY();
    Seconds(1.0f);
    EXPECT_EQ(ContentY(), stopped);
}

TEST_F(ScrollViewTest, StopMovementZeroesTheVelocity) {
    Drag({360, 400}, {360, 700}, 5);
    ASSERT_GT(scroll->velocity().y, 1000.0f);
    scroll->StopMovement();
    EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
    const float y = ContentY();
    Frame(10);
    EXPECT_EQ(ContentY(), y);
}

TEST_F(ScrollViewTest, ATouchCatchesACoastingList) {
    Drag({360, 400}, {360, 700}, 5);
    Frame(3);
    Touch(0, TouchPhase::Began, {360, 600});
    Frame();
    EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
    const float y = ContentY();
    Frame(5);
    EXPECT_EQ(ContentY(), y);
}

TEST_F(ScrollViewTest, PulledPastTheTopItSpringsBack) {
    Drag({360, 800}, {360, 500}, 10, 0, false);  // pulling down at the top
    // Rubber band: the content moves less than the finger.
    EXPECT_LT(ContentY(), 0.0f);
    EXPECT_GT(ContentY(), -280.0f);
    Touch(0, TouchPhase::Ended, {360, 500});
    Frame();
    Seconds(1.0f);
    EXPECT_NEAR(ContentY(), 0.0f, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
    EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ClampedContentNeverPassesTheEdge) {
    scroll->movementType = MovementType::Clamped;
    Drag({360, 800}, {360, 500}, 10, 0, false);
    EXPECT_EQ(ContentY(), 0.0f);
}

TEST_F(ScrollViewTest, NormalizedPositionReadsAndSetsTheScroll) {
    std::vector<float> reported;
    scroll->onValueChanged.AddListener([&](Vec2 p) { reported.push_back(p.y); });
    const float hidden = scroll->content->size().y - 600;
    struct Case {
        float value;
        float contentY;
    };
    for (const Case c :
         {Case{0.0f, hidden}, Case{0.5f, hidden * 0.5f}, Case{1.0f, 0.0f}, Case{0.25f, hidden * 0.75f}}) {
        SCOPED_TRACE(c.value);
        scroll->SetVerticalNormalizedPosition(c.value);
        EXPECT_NEAR(ContentY(), c.contentY, 0.01f);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.value, 1e-4f);
        Frame();
        ASSERT_FALSE(reported.empty());
        EXPECT_NEAR(reported.back(), c.value, 1e-4f);
    }
    EXPECT_EQ(reported.size(), 4u);
    // The bottom row lies at the viewport's bottom (above the padding) when scrolled to 0.
    scroll->SetVerticalNormalizedPosition(0);
    Frame();
    auto* last = scroll->content->transform().GetChild(39)->gameObject().GetComponent<RectTransform>();
    EXPECT_NEAR(last->screenRect().min.y, 340 + 12, 0.05f);
}

TEST_F(ScrollViewTest, DragEventsAreReported) {
    int begins = 0, drags = 0, ends = 0;
    scroll->onBeginDrag.AddListener([&](const PointerEventData&) { ++begins; });
    scroll->onDrag.AddListener([&](const PointerEventData&) { ++drags; });
    scroll->onEndDrag.AddListener([&](const PointerEventData&) { ++ends; });
    Drag({360, 500}, {360, 600}, 4);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(drags, 4);
    EXPECT_EQ(ends, 1);
}

TEST_F(ScrollViewTest, DraggingAButtonInTheListScrollsInsteadOfClicking) {
    auto* row = scroll->content->transform().GetChild(1)->gameObject().AddComponent<Button>();
    int clicks = 0;
    row->onClick.AddListener([&] { ++clicks; });
    // Row 1 spans y 716..816 on screen.
    Drag({360, 760}, {360, 860}, 5);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(ContentY(), 50.0f);
    scroll->StopMovement();
    Frame();
    const float y = scroll->content->transform()
                        .GetChild(1)
                        ->gameObject()
                        .GetComponent<RectTransform>()
                        ->screenRect()
                        .center()
                        .y;
    Tap({360, y});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, RowsOutsideTheViewportAreClippedAway) {
    ui.BuildDrawList();
    // Viewport: a clear image (not drawn); rows under it are scissored to it; off-screen rows are dropped.
    size_t clipped = 0;
    for (const auto& cmd : ui.drawList().commands()) {
        ASSERT_TRUE(cmd.clipped);
        EXPECT_EQ(cmd.scissor, (UiScissor{160, 340, 400, 600}));
        clipped += cmd.count;
    }
    EXPECT_EQ(clipped, 6u);  // rows 0..5 reach into the viewport
}

}  // namespace
}  // namespace uitest
