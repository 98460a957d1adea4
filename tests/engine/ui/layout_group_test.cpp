// Grid, row and column layouts and content size fitting.
#include "ui_test_support.h"

namespace uitest {
namespace {

// Checks where grid, column and row groups put their children, and how a size fitter resizes the
// group itself. The tests add a group component to a 400 x 400 element, fill it with boxes, run a
// layout pass by hand and compare the result with sums worked out from cell sizes, spacing and
// padding. A changed setting shows only after the next ui.Layout(), so that call has to come
// before a rect is read. Screen y grows upwards, so tops are counted down from 1280.
class LayoutGroupTest : public UiTest {
  protected:
    void SetUp() override { canvas = MakeCanvas(); }
    // A 400 x 400 group at the canvas's top-left corner: x 0..400, y 880..1280 on screen.
    GameObject* Group() {
        return Ui::CreateElement("Group", canvas, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 400}});
    }
    // The boxes start out centred on the parent, all on one spot, so any spread seen later comes
    // from the group. The order of the vector is the order of creation, which the tests take as
    // the layout order.
    std::vector<UiImage*> Children(GameObject* parent, int n, Vec2 size = {50, 50}) {
        std::vector<UiImage*> out;
        for (int i = 0; i < n; ++i) out.push_back(Box("C" + std::to_string(i), parent, Ui::Centered(size)));
        return out;
    }
    GameObject* canvas = nullptr;
};

struct GridCase {
    const char* name;
    TextAnchor alignment;
    Vec2 firstCellTopLeft;  // in the group, from its top-left corner (x right, y down)
};

class GridTest : public LayoutGroupTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTest, ThreeColumnsWithSpacingAndPadding) {
    GameObject* g = Group();
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->cellSize = {100, 80};
    grid->spacing = {10, 20};
    grid->padding = {.left = 15, .right = 5, .top = 25, .bottom = 5};
    grid->childAlignment = GetParam().alignment;
    // Seven children in three columns leave the last row with one cell, yet alignment still moves
    // the full block of three rows. For LowerRight the spare 60 x 90 goes before the block: 15 +
    // 60 = 75 and 25 + 90 = 115.
    auto kids = Children(g, 7);
    ui.Layout();
    const Vec2 o = GetParam().firstCellTopLeft;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const int col = i % 3, row = i / 3;
        // The steps are cell plus spacing: 100 + 10 across, 80 + 20 down. Child 5 of UpperLeft is
        // in column 2, row 1: left 15 + 220 = 235, top 1280 - 25 - 100 = 1155.
        const float left = o.x + static_cast<float>(col) * 110,
                    top = 1280 - o.y - static_cast<float>(row) * 100;
        const UiRect r = ScreenRect(*kids[static_cast<size_t>(i)]);
        EXPECT_NEAR(r.min.x, left, 0.01f);
        EXPECT_NEAR(r.max.x, left + 100, 0.01f);
        EXPECT_NEAR(r.max.y, top, 0.01f);
        EXPECT_NEAR(r.min.y, top - 80, 0.01f);
    }
}

// Used block: 320 x 280 inside an inner area of 380 x 370.
INSTANTIATE_TEST_SUITE_P(Alignments, GridTest,
                         ::testing::Values(GridCase{"UpperLeft", TextAnchor::UpperLeft, {15, 25}},
                                           GridCase{"MiddleCenter", TextAnchor::MiddleCenter, {45, 70}},
                                           GridCase{"LowerRight", TextAnchor::LowerRight, {75, 115}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutGroupTest, AFitterSizesAGridToItsCells) {
    GameObject* g = Group();
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->cellSize = {100, 80};
    grid->spacing = {10, 20};
    grid->padding = {.left = 15, .right = 5, .top = 25, .bottom = 5};
    auto* fit = g->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = FitMode::PreferredSize;
    fit->verticalFit = FitMode::PreferredSize;
    Children(g, 7);
    ui.Layout();
    // The group has to shrink from 400 x 400 to 340 x 310. The height counts three rows because
    // the seventh child opens a new one.
    EXPECT_NEAR(g->GetComponent<RectTransform>()->size().x, 15 + 5 + 3 * 100 + 2 * 10, 0.01f);
    EXPECT_NEAR(g->GetComponent<RectTransform>()->size().y, 25 + 5 + 3 * 80 + 2 * 20, 0.01f);
}

TEST_F(LayoutGroupTest, AFlexibleGridFitsAsManyColumnsAsTheWidthAllows) {
    GameObject* g = Group();
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->cellSize = {120, 50};
    grid->spacing = {20, 0};
    auto kids = Children(g, 5);
    ui.Layout();
    // (400 + 20) / 140 = 3 columns.
    EXPECT_NEAR(ScreenRect(*kids[2]).min.x, 280, 0.01f);
    // The fourth child wraps to the left edge, one cell height down, since the vertical spacing is
    // 0.
    EXPECT_NEAR(ScreenRect(*kids[3]).min.x, 0, 0.01f);
    EXPECT_NEAR(ScreenRect(*kids[3]).max.y, 1280 - 50, 0.01f);
}

TEST_F(LayoutGroupTest, AColumnStacksItsChildrenAndAFitterSizesIt) {
    GameObject* g = Group();
    auto* col = g->AddComponent<VerticalLayoutGroup>();
    col->spacing = 10;
    col->padding = {.left = 20, .right = 20, .top = 30, .bottom = 40};
    col->childControlWidth = true;
    col->childForceExpandWidth = true;
    g->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    auto kids = Children(g, 3, {50, 60});
    // Only the width is controlled here, so each child's own height counts and a taller middle one
    // shows that the stacking is not by equal steps.
    RT(kids[1])->sizeDelta.y = 100;
    ui.Layout();
    EXPECT_NEAR(g->GetComponent<RectTransform>()->size().y, 30 + 60 + 10 + 100 + 10 + 60 + 40, 0.01f);
    float top = 1280 - 30;
    for (int i = 0; i < 3; ++i) {
        const UiRect r = ScreenRect(*kids[static_cast<size_t>(i)]);
        EXPECT_NEAR(r.min.x, 20, 0.01f);
        EXPECT_NEAR(r.max.x, 380, 0.01f);  // stretched to the inner width
        EXPECT_NEAR(r.max.y, top, 0.01f);
        // The next top follows from the measured bottom less the spacing: 1250, then 1180, then
        // 1070 after the child that is 100 high.
        top = r.min.y - 10;
    }
    // A child that leaves the layout keeps its own place.
    kids[0]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    ui.Layout();
    EXPECT_NEAR(ScreenRect(*kids[1]).max.y, 1280 - 30, 0.01f);
}

TEST_F(LayoutGroupTest, ARowAlignsItsBlockAndCanShareOutTheSpace) {
    GameObject* g = Group();
    auto* row = g->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 20;
    row->childAlignment = TextAnchor::MiddleCenter;
    auto kids = Children(g, 3, {60, 40});
    ui.Layout();
    // Block of 60 * 3 + 40 = 220 centred in 400: starts at 90; vertically centred at 1080.
    EXPECT_NEAR(ScreenRect(*kids[0]).min.x, 90, 0.01f);
    EXPECT_NEAR(ScreenRect(*kids[2]).max.x, 310, 0.01f);
    EXPECT_NEAR(ScreenRect(*kids[1]).center().y, 1080, 0.01f);
    // Controlled and expanded: each child takes a third of what is left after the spacing.
    row->childControlWidth = true;
    row->childForceExpandWidth = true;
    ui.Layout();
    // Each is 120 wide, and three of them with two gaps of 20 fill the 400 exactly.
    EXPECT_NEAR(ScreenRect(*kids[0]).width(), (400 - 40) / 3.0f, 0.01f);
    EXPECT_NEAR(ScreenRect(*kids[2]).max.x, 400, 0.01f);
    // Reversed: the last child comes first.
    row->reverseArrangement = true;
    ui.Layout();
    EXPECT_NEAR(ScreenRect(*kids[2]).min.x, 0, 0.01f);
}

// The preferred widths add up to 150 of the 400. The spare 250 goes to the second child alone, as
// it is the one given a flexible share.
TEST_F(LayoutGroupTest, LayoutElementsPreferredSizesAndFlexibleShares) {
    GameObject* g = Group();
    auto* row = g->AddComponent<HorizontalLayoutGroup>();
    row->childControlWidth = true;
    auto kids = Children(g, 2);
    auto* a = kids[0]->gameObject()->AddComponent<LayoutElement>();
    a->preferredWidth = 100;
    auto* b = kids[1]->gameObject()->AddComponent<LayoutElement>();
    b->preferredWidth = 50;
    b->flexibleWidth = 1;
    ui.Layout();
    EXPECT_NEAR(ScreenRect(*kids[0]).width(), 100, 0.01f);
    EXPECT_NEAR(ScreenRect(*kids[1]).width(), 300, 0.01f);  // 50 + all 250 left over
}

}  // namespace
}  // namespace uitest
