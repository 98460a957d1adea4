#pragma once
// A vertical list for long data sets that keeps only about one screen of row objects alive: a row that
// scrolls out at one edge is bound to the next item and moved to the other edge.
//
// Coordinates are those of the scroll view's content, whose top edge is y = 0; rows lie below it at
// negative y, anchored to the content's top. The content's anchored y grows as the list is scrolled
// towards its end.
//
//   class Rows : public eng::ComponentT<Rows, UITableViewController<Item>> { ... };   // the list
//   class Row : public eng::ComponentT<Row, UITableViewCell<Item>> {                 // one row
//       void UpdateContent(const Item& item) override { label->text = item.name; }
//   };
//   rows->tableData = items; rows->InitializeTableView();
#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace Container::UI {

/// Four whole margins, canvas units.
struct Margins {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    template <class V>
    void Fields(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

/// A band in content coordinates (canvas units): its top is y, its bottom y - height.
struct TableRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    [[nodiscard]] float top() const { return y; }
    [[nodiscard]] float bottom() const { return y - height; }
    /// bottom <= value <= top.
    [[nodiscard]] bool ContainsY(float value) const { return value >= bottom() && value <= top(); }
};

/// Base of a row that shows one item of type T. Abstract: a row type derives through
/// eng::ComponentT<Row, UITableViewCell<T>> and supplies UpdateContent.
template <class T>
class UITableViewCell : public eng::Component {
  public:
    /// The item the row shows (outside 0..count-1: the row is hidden).
    int Index = 0;

    template <class V>
    void Fields(V& v) {
        v("Index", Index);
    }

    /// Shows `itemData`.
    virtual void UpdateContent(const T& itemData) = 0;

    [[nodiscard]] eng::RectTransform* CachedRectTransform() const {
        return gameObject()->template GetComponent<eng::RectTransform>();
    }

    /// Canvas units: the height of the row's rectangle.
    [[nodiscard]] float Height() const { return eng::UiLayout::CurrentSize(*gameObject(), 1); }
    /// Sets the height, keeping the width.
    void SetHeight(float height) {
        if (eng::RectTransform* rt = CachedRectTransform()) rt->SetSizeWithCurrentAnchors(1, height);
    }
    /// The anchored position of the row's top edge.
    [[nodiscard]] eng::Vec2 Top() const { return Anchored() + eng::Vec2(0, UpperY()); }
    /// Moves the row so that its top edge lies at `top`.
    void SetTop(eng::Vec2 top) {
        if (eng::RectTransform* rt = CachedRectTransform())
            rt->anchoredPosition = top - eng::Vec2(0, UpperY());
    }
    /// The anchored position of the row's bottom edge.
    [[nodiscard]] eng::Vec2 Bottom() const { return Anchored() + eng::Vec2(0, LowerY()); }
    /// Moves the row so that its bottom edge lies at `bottom`.
    void SetBottom(eng::Vec2 bottom) {
        if (eng::RectTransform* rt = CachedRectTransform())
            rt->anchoredPosition = bottom - eng::Vec2(0, LowerY());
    }

  private:
    eng::Vec2 Anchored() const {
        eng::RectTransform* rt = CachedRectTransform();
        return rt ? rt->anchoredPosition : eng::Vec2(0, 0);
    }
    // The y of the upper and lower corners relative to the pivot, from the size now (not the last layout
    // pass), so a row moved right after a height change lands where it should.
    float UpperY() const {
        eng::RectTransform* rt = CachedRectTransform();
        return rt ? Height() * (1 - rt->pivot.y) : 0;
    }
    float LowerY() const {
        eng::RectTransform* rt = CachedRectTransform();
        return rt ? -Height() * rt->pivot.y : 0;
    }
};

/// Owns the items and the live rows of one list. Its object carries a rect transform and a scroll
/// view whose content holds the rows; `cellBase`, a row under the content, is the template. Abstract:
/// a list type derives through eng::ComponentT<List, UITableViewController<T>>.
template <class T>
class UITableViewController : public eng::Component {
  public:
    using Cell = UITableViewCell<T>;

    /// The items, in display order.
    std::vector<T> tableData;
    /// The row template (carries a UITableViewCell<T>); deactivated at start.
    eng::Handle<eng::GameObject> cellBase;
    /// Margins inside the content (top and bottom count into its height).
    Margins padding;
    /// Canvas units between rows.
    float spacingHeight = 4;
    /// How far beyond the view rows stay alive.
    Margins visibleRectPadding;
    /// The live rows, top to bottom.
    std::list<eng::Handle<Cell>> cells;
    /// The kept-alive band, in content coordinates.
    TableRect visibleRect;
    /// The scroll view's normalized position at the last scroll event.
    eng::Vec2 prevScrollPos{0, 0};

    template <class V>
    void Fields(V& v) {
        v("tableData", tableData);
        v("cellBase", cellBase);
        v("padding", padding);
        v("spacingHeight", spacingHeight);
        v("visibleRectPadding", visibleRectPadding);
    }

    [[nodiscard]] eng::RectTransform* CachedRectTransform() const {
        return gameObject()->template GetComponent<eng::RectTransform>();
    }
    [[nodiscard]] eng::ScrollView* CachedScrollRect() const {
        return gameObject()->template GetComponent<eng::ScrollView>();
    }

    /// The start step: hides the template and listens to the scroll view's position.
    void Start() override {
        if (eng::GameObject* tpl = cellBase.Get()) tpl->SetActive(false);
        eng::ScrollView* scroll = CachedScrollRect();
        if (!scroll) {
            eng::Log::Error("UITableViewController: no scroll view on '" + gameObject()->name + "'");
            return;
        }
        eng::Handle<UITableViewController> self(this);
        scrollToken_ = scroll->onValueChanged.AddListener([self](eng::Vec2 pos) {
            if (UITableViewController* c = self.Get()) c->OnScrollPosChanged(pos);
        });
        listened_ = eng::Handle<eng::ScrollView>(scroll);
    }

    void OnDestroy() override {
        if (eng::ScrollView* s = listened_.Get()) s->onValueChanged.RemoveListener(scrollToken_);
    }

    /// Canvas units: the height of the row for item `index` (default: the template's height).
    virtual float GetCellHeightAtIndex(int /*index*/) {
        eng::GameObject* tpl = cellBase.Get();
        return tpl ? eng::UiLayout::CurrentSize(*tpl, 1) : 0.0f;
    }

    /// Lays the rows out for the current tableData; call it after filling or changing the data.
    void InitializeTableView() {
        UpdateScrollViewSize();
        UpdateVisibleRect();
        Prune();
        if (cells.empty()) {
            eng::Vec2 top(0, -static_cast<float>(padding.top));
            for (int i = 0; i < Count(); ++i) {
                const eng::Vec2 bottom = top - eng::Vec2(0, GetCellHeightAtIndex(i));
                if (visibleRect.ContainsY(top.y) || visibleRect.ContainsY(bottom.y)) {
                    if (Cell* c = CreateCellForIndex(i)) c->SetTop(top);
                    break;
                }
                top = bottom - eng::Vec2(0, spacingHeight);
            }
        } else {
            Cell* prev = nullptr;
            for (auto& h : cells) {
                Cell* c = h.Get();
                if (!prev) {
                    UpdateCellForIndex(*c, c->Index);
                } else {
                    UpdateCellForIndex(*c, prev->Index + 1);
                    c->SetTop(prev->Bottom() - eng::Vec2(0, spacingHeight));
                }
                prev = c;
            }
        }
        SetFillVisibleRectWithCells();
    }

    /// The scroll view moved to `scrollPos` (normalized; y 1 = the top shown).
    void OnScrollPosChanged(eng::Vec2 scrollPos) {
        UpdateVisibleRect();
        // An unchanged position counts as a move back towards the start.
        UpdateCells(scrollPos.y < prevScrollPos.y ? 1 : -1);
        prevScrollPos = scrollPos;
    }

    /// The content's height: every row, the spacing between them and the top and bottom padding.
    void UpdateScrollViewSize() {
        eng::RectTransform* content = Content();
        if (!content) return;
        float height = static_cast<float>(padding.top + padding.bottom);
        for (int i = 0; i < Count(); ++i) height += GetCellHeightAtIndex(i) + (i > 0 ? spacingHeight : 0.0f);
        content->SetSizeWithCurrentAnchors(1, height);
    }

    /// The kept-alive band from the content's position and the view's size.
    void UpdateVisibleRect() {
        eng::RectTransform* content = Content();
        eng::RectTransform* own = CachedRectTransform();
        if (!content || !own) return;
        // Sizes come from the last layout pass: a list laid out in the frame it was built asks for one.
        if (!own->laidOut())
            if (eng::UiSystem* ui = eng::UiSystem::Find()) ui->Layout();
        const eng::Vec2 view{eng::UiLayout::CurrentSize(*own->gameObject(), 0),
                             eng::UiLayout::CurrentSize(*own->gameObject(), 1)};
        const Margins& m = visibleRectPadding;
        visibleRect.x = content->anchoredPosition.x + static_cast<float>(m.left);
        visibleRect.y = static_cast<float>(m.top) - content->anchoredPosition.y;
        visibleRect.width = view.x + static_cast<float>(m.left + m.right);
        visibleRect.height = view.y + static_cast<float>(m.top + m.bottom);
    }

    /// Binds `cell` to item `index`: shown with that item and its height, or hidden (kept) when the index
    /// lies outside the items.
    void UpdateCellForIndex(Cell& cell, int index) {
        cell.Index = index;
        if (index >= 0 && index < Count()) {
            cell.gameObject()->SetActive(true);
            cell.UpdateContent(tableData[static_cast<size_t>(index)]);
            cell.SetHeight(GetCellHeightAtIndex(index));
        } else {
            cell.gameObject()->SetActive(false);
        }
    }

    /// A new row from the template, bound to `index`, appended to `cells`; nullptr (logged) without a
    /// usable template.
    Cell* CreateCellForIndex(int index) {
        eng::Log::Info("Create : " + std::to_string(index));
        eng::GameObject* tpl = cellBase.Get();
        if (!tpl) {
            eng::Log::Error("UITableViewController: no row template (cellBase)");
            return nullptr;
        }
        // A clone under the template's parent keeps the template's local scale, size and offsets.
        eng::GameObject* g = eng::Instantiate(*tpl, tpl->transform().parent());
        g->SetActive(true);
        Cell* cell = g->template GetComponent<Cell>();
        if (!cell) {
            eng::Log::Error("UITableViewController: the row template '" + tpl->name +
                            "' has no row component");
            eng::Destroy(g);
            return nullptr;
        }
        UpdateCellForIndex(*cell, index);
        cells.push_back(eng::Handle<Cell>(cell));
        return cell;
    }

    /// Adds rows below the last one until the band is filled or the items end.
    void SetFillVisibleRectWithCells() {
        Prune();
        if (cells.empty()) return;
        for (int guard = Limit(); guard > 0; --guard) {
            Cell* last = cells.back().Get();
            const eng::Vec2 nextTop = last->Bottom() - eng::Vec2(0, spacingHeight);
            if (last->Index + 1 >= Count() || nextTop.y < visibleRect.bottom()) return;
            Cell* c = CreateCellForIndex(last->Index + 1);
            if (!c) return;
            c->SetTop(nextTop);
        }
    }

    /// Recycles rows that left the band: direction 1 (towards the end) moves rows from the top to the
    /// bottom, then fills; -1 moves rows from the bottom to the top.
    void UpdateCells(int scrollDirection) {
        Prune();
        if (cells.empty()) return;
        // Each pass moves one row by at least a row's height; the guard only stops rows of height 0
        // from circling for ever.
        if (scrollDirection == 1) {
            for (int guard = Limit(); guard > 0; --guard) {
                Cell* first = cells.front().Get();
                Cell* last = cells.back().Get();
                if (!(first->Bottom().y > visibleRect.top())) break;
                UpdateCellForIndex(*first, last->Index + 1);
                first->SetTop(last->Bottom() - eng::Vec2(0, spacingHeight));
                cells.splice(cells.end(), cells, cells.begin());
            }
            SetFillVisibleRectWithCells();
        } else {
            for (int guard = Limit(); guard > 0; --guard) {
                Cell* first = cells.front().Get();
                Cell* last = cells.back().Get();
                if (!(last->Top().y < visibleRect.bottom())) break;
                UpdateCellForIndex(*last, first->Index - 1);
                last->SetBottom(first->Top() + eng::Vec2(0, spacingHeight));
                cells.splice(cells.begin(), cells, std::prev(cells.end()));
            }
        }
    }

  protected:
    [[nodiscard]] int Count() const { return static_cast<int>(tableData.size()); }

  private:
    eng::RectTransform* Content() const {
        eng::ScrollView* scroll = CachedScrollRect();
        return scroll ? scroll->content.Get() : nullptr;
    }
    /// Rows destroyed by someone else leave the list.
    void Prune() {
        cells.remove_if([](const eng::Handle<Cell>& h) { return !h.Get(); });
    }
    [[nodiscard]] int Limit() const { return Count() + static_cast<int>(cells.size()) + 2; }

    int scrollToken_ = 0;
    eng::Handle<eng::ScrollView> listened_;
};

}  // namespace Container::UI
