#pragma once
// The table view's sample: items with a number and a name ("One" to "Ten" by default), rows that show
// the number, the name and the row's index and log their number when pressed.
//   auto* list = Container::UI::BuildTableViewSample(canvas, eng::Ui::Stretch(40, 200, 40, 200));
//   list->itemCount = 1000;   // before its start: a long list for the development gallery
#include <string>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/ui/table_view.h"

namespace Container::UI {

struct UICellSampleData {
    int index = 0;
    std::string name;

    template <class V>
    void Fields(V& v) {
        v("index", index);
        v("name", name);
    }
};

/// "One", "Two", ... "Nine hundred ninety-nine", "One thousand": English words for 1 to 9999 (other
/// numbers as digits).
std::string NumberName(int n);

class UITableViewCellSample
    : public eng::ComponentT<UITableViewCellSample, UITableViewCell<UICellSampleData>> {
    SF_COMPONENT(UITableViewCellSample)
  public:
    /// The item's number, its name and the row's index.
    eng::Handle<eng::Text> nIndex;
    eng::Handle<eng::Text> txtName;
    eng::Handle<eng::Text> nParentIndex;
    /// Pressing it logs the number and tells the list.
    eng::Handle<eng::Button> btn_Cell;

    template <class V>
    void Fields(V& v) {
        UITableViewCell::Fields(v);
        v("nIndex", nIndex);
        v("txtName", txtName);
        v("nParentIndex", nParentIndex);
        v("btn_Cell", btn_Cell);
    }

    /// The number the row shows (that of its item).
    [[nodiscard]] int Number() const { return number_; }

    void UpdateContent(const UICellSampleData& itemData) override;
    void Awake() override;

  private:
    int number_ = 0;
};

class UITableViewControllerSample
    : public eng::ComponentT<UITableViewControllerSample, UITableViewController<UICellSampleData>> {
    SF_COMPONENT(UITableViewControllerSample)
  public:
    /// Items the sample lists when it starts, numbered from 1.
    int itemCount = 10;

    template <class V>
    void Fields(V& v) {
        UITableViewController::Fields(v);
        v("itemCount", itemCount);
    }

    /// A row was pressed: logs "Cell Click" with the item's name.
    void OnPressCell(UITableViewCellSample* cell);

    void Start() override;
};

/// The sample's scroll view over `rect` (a clipping viewport, a content anchored to its top) with the
/// row template under the content (100 units tall); returns the scroll view's object.
eng::GameObject* BuildTableViewFrame(eng::GameObject* parent, const eng::RectDesc& rect,
                                     eng::GameObject*& cellBase);
/// The sample's template, margins and spacing on a list.
void SetSampleLayout(UITableViewController<UICellSampleData>& list, eng::GameObject* cellBase);

/// The sample list as a scene lays it out (List: the sample or a list derived from it).
template <class List = UITableViewControllerSample>
List* BuildTableViewSample(eng::GameObject* parent, const eng::RectDesc& rect) {
    eng::GameObject* cellBase = nullptr;
    eng::GameObject* root = BuildTableViewFrame(parent, rect, cellBase);
    auto* list = root->AddComponent<List>();
    SetSampleLayout(*list, cellBase);
    return list;
}

/// Registers the table view sample's component types under their names. Safe to call again.
void RegisterTableViewTypes();

}  // namespace Container::UI
