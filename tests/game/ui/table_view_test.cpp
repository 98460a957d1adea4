// The table view: only about a screen of rows lives while a long list scrolls (drags, flings, jumps),
// every live row shows its own item at its own place, rows past either end are hidden but kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "game/game.h"
#include "game/ui/table_view_sample.h"
#include "support/runtime_test.h"

namespace {

using Container::UI::NumberName;
using Container::UI::UICellSampleData;
using Container::UI::UITableViewCellSample;
using Container::UI::UITableViewController;
using Container::UI::UITableViewControllerSample;

/// Rows of three heights in turn, to check the layout with rows that differ.
class MixedRows : public eng::ComponentT<MixedRows, UITableViewControllerSample> {
    SF_COMPONENT(MixedRows)
  public:
    float GetCellHeightAtIndex(int index) override { return 100.0f + static_cast<float>(index % 3) * 40.0f; }
};

class TableViewTest : public sftest::RuntimeTest {
  protected:
    TableViewTest() : RuntimeTest("table_") {}

    // The list covers the screen but 140 units at the top and the bottom: a view 1000 units tall.
    static constexpr float kViewHeight = 1000;

    void SetUp() override {
        RuntimeTest::SetUp();
        game::RegisterGameTypes();
        canvas = eng::Ui::CreateCanvas("Canvas");
    }

    /// The sample over the middle of the screen with `count` items (or MixedRows), started and laid out.
    template <class List = UITableViewControllerSample>
    List* Make(int count, const std::function<void(List&)>& configure = nullptr) {
        List* list = Container::UI::BuildTableViewSample<List>(canvas, eng::Ui::Stretch(40, 140, 40, 140));
        list->itemCount = count;
        if (configure) configure(*list);
        scroll = list->CachedScrollRect();
        content = scroll->content.Get();
        Frames(2);
        return list;
    }

    /// Content y of the top of row `index`.
    static float ExpectedTop(UITableViewController<UICellSampleData>& list, int index) {
        float y = -static_cast<float>(list.padding.top);
        for (int i = 0; i < index; ++i) y -= list.GetCellHeightAtIndex(i) + list.spacingHeight;
        return y;
    }

    /// What must hold after every frame: few rows, each showing its own item at its own place, and every
    /// item that shows in the view has its row.
    void CheckRows(UITableViewControllerSample& list, const char* when) {
        SCOPED_TRACE(when);
        const int count = static_cast<int>(list.tableData.size());
        // About a screen: the view plus the band's margins, in rows of the smallest height, and one more
        // at each end.
        float smallest = 1e9f;
        for (int i = 0; i < std::min(count, 3); ++i)
            smallest = std::min(smallest, list.GetCellHeightAtIndex(i));
        const float band =
            kViewHeight + static_cast<float>(list.visibleRectPadding.top + list.visibleRectPadding.bottom);
        ASSERT_LE(static_cast<int>(list.cells.size()),
                  static_cast<int>(band / (smallest + list.spacingHeight)) + 3);

        std::map<int, UITableViewCellSample*> shown;
        for (const auto& h : list.cells) {
            auto* cell = dynamic_cast<UITableViewCellSample*>(h.Get());
            ASSERT_NE(cell, nullptr);
            const bool inRange = cell->Index >= 0 && cell->Index < count;
            ASSERT_EQ(cell->gameObject()->activeSelf(), inRange) << "row " << cell->Index;
            if (!inRange) continue;
            ASSERT_TRUE(shown.emplace(cell->Index, cell).second) << "two rows show item " << cell->Index;
            const UICellSampleData& item = list.tableData[static_cast<size_t>(cell->Index)];
            ASSERT_EQ(cell->Number(), item.index);
            ASSERT_EQ(cell->nIndex->text, std::to_string(item.index));
            ASSERT_EQ(cell->txtName->text, item.name);
            ASSERT_EQ(cell->nParentIndex->text, "#" + std::to_string(cell->Index));
            ASSERT_NEAR(cell->Top().y, ExpectedTop(list, cell->Index), 1e-2f) << "row " << cell->Index;
            ASSERT_NEAR(cell->Height(), list.GetCellHeightAtIndex(cell->Index), 1e-3f);
        }
        // Rows in the list run top to bottom with consecutive items.
        int previous = -1000000;
        for (const auto& h : list.cells) {
            ASSERT_GT(h->Index, previous);
            if (previous > -1000000) ASSERT_EQ(h->Index, previous + 1);
            previous = h->Index;
        }
        // Every item that reaches into the view has its row.
        const float viewTop = -content->anchoredPosition.y;
        const float viewBottom = viewTop - kViewHeight;
        float top = -static_cast<float>(list.padding.top);
        for (int i = 0; i < count && top > viewBottom; ++i) {
            const float bottom = top - list.GetCellHeightAtIndex(i);
            if (bottom < viewTop) ASSERT_TRUE(shown.count(i)) << "item " << i << " shows without a row";
            top = bottom - list.spacingHeight;
        }
    }

    /// Runs frames, checking the rows after each.
    void Run(UITableViewControllerSample& list, int frames, const char* when) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            CheckRows(list, when);
            if (HasFatalFailure()) return;
        }
    }

    eng::GameObject* canvas = nullptr;
    eng::ScrollView* scroll = nullptr;
    eng::RectTransform* content = nullptr;
};

TEST(NumberNameTest, SpellsTheSampleNamesAndLongerNumbers) {
    const std::pair<int, const char*> cases[] = {{1, "One"},
                                                 {7, "Seven"},
                                                 {10, "Ten"},
                                                 {13, "Thirteen"},
                                                 {40, "Forty"},
                                                 {42, "Forty-two"},
                                                 {100, "One hundred"},
                                                 {537, "Five hundred thirty-seven"},
                                                 {1000, "One thousand"},
                                                 {0, "0"}};
    for (const auto& [n, name] : cases) EXPECT_EQ(NumberName(n), name) << n;
}

TEST_F(TableViewTest, TheSampleListsTenNumberedNamesAndTheContentFitsThem) {
    auto* list = Make(10);
    ASSERT_EQ(list->tableData.size(), 10u);
    EXPECT_EQ(list->tableData[0].name, "One");
    EXPECT_EQ(list->tableData[9].name, "Ten");
    EXPECT_EQ(list->tableData[9].index, 10);
    EXPECT_FALSE(list->cellBase->activeSelf()) << "the template is hidden at start";
    // Ten rows of 112 (100 + 12 spacing) fit the 1000-unit view with the band: all ten live, made once.
    EXPECT_EQ(list->cells.size(), 10u);
    EXPECT_EQ(eng::Log::Count("Create : "), 10);
    CheckRows(*list, "at start");
    EXPECT_FLOAT_EQ(eng::UiLayout::CurrentSize(*content->gameObject(), 1), 10 * 100 + 9 * 12 + 12 + 12);

    // A new layout re-binds the rows it has, from the first row's place down.
    list->tableData[3].name = "Changed";
    list->InitializeTableView();
    CheckRows(*list, "re-laid out");
    EXPECT_EQ(eng::Log::Count("Create : "), 10);
}

TEST_F(TableViewTest, TheContentHeightCountsRowsSpacingAndPadding) {
    // Ten items of 100 with spacing 4 and no padding: 10 x 100 + 9 x 4.
    auto* list = Make<UITableViewControllerSample>(10, [](UITableViewControllerSample& l) {
        l.padding = {};
        l.spacingHeight = 4;
    });
    EXPECT_FLOAT_EQ(eng::UiLayout::CurrentSize(*content->gameObject(), 1), 10 * 100 + 9 * 4);
    CheckRows(*list, "no padding");
}

TEST_F(TableViewTest, AnEmptyListMakesNoRows) {
    auto* list = Make(0);
    EXPECT_TRUE(list->cells.empty());
    EXPECT_EQ(eng::Log::Count("Create : "), 0);
    list->InitializeTableView();
    EXPECT_TRUE(list->cells.empty());
}

TEST_F(TableViewTest, AThousandItemsScrollWithAboutAScreenOfRowsBoundToTheRightItems) {
    auto* list = Make(1000);
    CheckRows(*list, "at start");
    // A screen's worth: the 1080-unit band holds 10 rows of 112 at rest, 11 when scrolled between rows.
    EXPECT_EQ(eng::Log::Count("Create : "), 10);

    // Flings of growing speed towards the end (a fast one moves many rows a frame), then back.
    for (float speed : {800.0f, 4000.0f, 30000.0f}) {
        scroll->SetVelocity({0, speed});
        Run(*list, 40, "fling towards the end");
    }
    EXPECT_GT(content->anchoredPosition.y, 10000);
    scroll->SetVelocity({0, -30000});
    Run(*list, 30, "fling back");

    // Jumps: to the very end (rows past the last item are hidden but kept), to the middle, to the top.
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(0);
    Run(*list, 30, "at the end");
    EXPECT_EQ(list->cells.back()->Index >= 999, true);
    bool lastShown = false;
    for (const auto& h : list->cells)
        lastShown = lastShown || (h->Index == 999 && h->gameObject()->activeSelf());
    EXPECT_TRUE(lastShown);
    scroll->SetVerticalNormalizedPosition(0.5f);
    Run(*list, 10, "in the middle");
    scroll->SetVerticalNormalizedPosition(1);
    Run(*list, 10, "back at the top");
    EXPECT_LE(list->cells.front()->Index, 0) << "rows above the first item are hidden but kept";

    // A finger drag up the list, released with speed.
    auto& queue = eng::InputSystem::Find()->queue();
    eng::Vec2 at{360, 300};
    queue.Push(eng::InputEvent::TouchAt(0, eng::TouchPhase::Began, at));
    Run(*list, 1, "press");
    for (int i = 0; i < 20; ++i) {
        at.y += 40;
        queue.Push(eng::InputEvent::TouchAt(0, eng::TouchPhase::Moved, at));
        Run(*list, 1, "drag");
    }
    queue.Push(eng::InputEvent::TouchAt(0, eng::TouchPhase::Ended, at));
    Run(*list, 90, "coasting");
    EXPECT_GT(content->anchoredPosition.y, 700);

    EXPECT_LE(eng::Log::Count("Create : "), 11) << "scrolling a thousand items reuses a screen of rows";
}

TEST_F(TableViewTest, RowsOfDifferentHeightsScrollToTheirPlaces) {
    auto* list = Make<MixedRows>(300);
    CheckRows(*list, "at start");
    for (float speed : {3000.0f, 20000.0f, -25000.0f, 9000.0f}) {
        scroll->SetVelocity({0, speed});
        Run(*list, 40, "fling");
    }
}

TEST_F(TableViewTest, PressingARowLogsItsNumberAndTheListTellsItsName) {
    auto* list = Make(10);
    const auto& first = *list->cells.begin();
    auto* cell = dynamic_cast<UITableViewCellSample*>(first.Get());
    ASSERT_NE(cell, nullptr);
    const auto r = cell->btn_Cell->gameObject()->GetComponent<eng::RectTransform>()->screenRect();
    const eng::Vec2 at = (r.min + r.max) * 0.5f;
    auto& queue = eng::InputSystem::Find()->queue();
    queue.Push(eng::InputEvent::TouchAt(0, eng::TouchPhase::Began, at));
    Frames(1);
    queue.Push(eng::InputEvent::TouchAt(0, eng::TouchPhase::Ended, at));
    Frames(2);
    EXPECT_TRUE(eng::Log::Contains("Cell Click One"));
    bool number = false;
    for (const auto& line : eng::Log::Lines()) number = number || line.text == "1";
    EXPECT_TRUE(number) << "the row logs its number";
}

}  // namespace
