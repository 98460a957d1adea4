/*
 * Places children in equal cells and reports the size such a grid needs. Arrange and PreferredSize
 * both take the columns and rows from GridShape, so they agree for the same inner size. Arrange
 * then turns each child's index into a cell and passes its offset from the left and top to
 * PlaceChild.
 */
#include "engine/ui/grid_layout_group.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"

namespace eng {
namespace {

// Start of a block of `used` units inside `available` units (from the left or top), for an alignment
// fraction (0 = start, 0.5 = middle, 1 = end).
float AlignedStart(float start, float available, float used, float fraction) {
    return start + (available - used) * fraction;
}

}  // namespace

glm::ivec2 GridLayoutGroup::GridShape(int count, float innerWidth, float innerHeight) const {
    if (count <= 0) return {0, 0};
    const int k = std::max(1, constraintCount);
    int cols = 1, rows = 1;
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            cols = k;
            // Division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
            rows = (count + cols - 1) / cols;
            break;
        case GridConstraint::FixedRowCount:
            rows = k;
            cols = (count + rows - 1) / rows;
            break;
        case GridConstraint::Flexible:
            if (startAxis == GridAxis::Horizontal) {
                // n cells have only n - 1 gaps, so one gap is added before dividing: width 320
                // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding
                // errors from losing a column that fits exactly, and one column remains when none
                // fits.
                cols = std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x + 0.001f) /
                                                               (cellSize.x + spacing.x))));
                rows = (count + cols - 1) / cols;
            } else {
                rows = std::max(1, static_cast<int>(std::floor((innerHeight + spacing.y + 0.001f) /
                                                               (cellSize.y + spacing.y))));
                cols = (count + rows - 1) / rows;
            }
            break;
    }
    return {cols, rows};
}

void GridLayoutGroup::Arrange(UiLayout&, const UiRect& rect) {
    const auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    // GridShape gives 0 by 0 for no children, and the shape is a divisor below.
    if (n == 0) return;
    const Vec2 inner = rect.size() - Vec2(padding.horizontal(), padding.vertical());
    const glm::ivec2 shape = GridShape(n, inner.x, inner.y);
    // The cells actually used along each axis, for alignment of a partly filled grid.
    const int usedCols = startAxis == GridAxis::Horizontal ? std::min(shape.x, n) : shape.x;
    const int usedRows = startAxis == GridAxis::Vertical ? std::min(shape.y, n) : shape.y;
    const Vec2 used{static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x,
                    static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y};
    const Vec2 origin{AlignedStart(padding.left, inner.x, used.x, HorizontalFraction(childAlignment)),
                      AlignedStart(padding.top, inner.y, used.y, VerticalFraction(childAlignment))};
    const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // Filling rows of 3, child 5 lands in column 2, row 1; filling columns of 3, it lands in
        // column 1, row 2.
        int col = startAxis == GridAxis::Horizontal ? i % shape.x : i / shape.y;
        int row = startAxis == GridAxis::Horizontal ? i / shape.x : i % shape.y;
        // Mirrors within the used cells, so the corner changes the order of the children but not
        // the block's position.
        if (fromRight) col = usedCols - 1 - col;
        if (fromBottom) row = usedRows - 1 - row;
        PlaceChild(*children[static_cast<size_t>(i)], 0,
                   origin.x + static_cast<float>(col) * (cellSize.x + spacing.x), cellSize.x);
        PlaceChild(*children[static_cast<size_t>(i)], 1,
                   origin.y + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.y);
    }
}

float GridLayoutGroup::PreferredSize(UiLayout&, int axis) {
    const int n = static_cast<int>(LayoutChildren().size());
    const auto* rt = gameObject()->GetComponent<RectTransform>();
    // The wish of a Flexible grid depends on the element's current size, so it can change after a
    // resize.
    const Vec2 inner = (rt ? rt->rect().size() : Vec2(0)) - Vec2(padding.horizontal(), padding.vertical());
    const glm::ivec2 shape = GridShape(n, inner.x, inner.y);
    const int cells = axis == 0 ? shape.x : shape.y;
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    // Without cells, the gap count below would be -1.
    if (cells == 0) return pad;
    return pad + static_cast<float>(cells) * cellSize[axis] + static_cast<float>(cells - 1) * spacing[axis];
}

}  // namespace eng
