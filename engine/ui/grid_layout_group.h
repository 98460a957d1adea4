#pragma once
// Children in a grid of equal cells.
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_component.h"

namespace eng {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint {
    Flexible,          ///< as many columns as fit the width
    FixedColumnCount,  ///< constraintCount columns
    FixedRowCount,     ///< constraintCount rows
};

class GridLayoutGroup : public UiComponentT<GridLayoutGroup, LayoutGroup> {
    SF_COMPONENT(GridLayoutGroup)
  public:
    /// Size of every cell (canvas units).
    Vec2 cellSize{100, 100};
    /// Gap between cells (canvas units).
    Vec2 spacing{0, 0};
    /// Where the first child goes.
    GridCorner startCorner = GridCorner::UpperLeft;
    /// Horizontal: fill a row, then the next one.
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    /// Columns or rows for the fixed constraints, >= 1.
    int constraintCount = 2;

    template <class V>
    void Fields(V& v) {
        GroupFields(v);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("startCorner", startCorner);
        v("startAxis", startAxis);
        v("constraint", constraint);
        v("constraintCount", constraintCount);
    }

    void Arrange(UiLayout& layout, const UiRect& rect) override;
    float PreferredSize(UiLayout& layout, int axis) override;
    /// Columns and rows for `count` children in a group `innerWidth` wide (inside the padding).
    [[nodiscard]] glm::ivec2 GridShape(int count, float innerWidth, float innerHeight) const;
};

}  // namespace eng
