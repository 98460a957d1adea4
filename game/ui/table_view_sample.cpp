/*
 * Builds a sample list of numbered rows. BuildTableViewFrame makes the scroll view and one row
 * template, SetSampleLayout gives that template and the margins to the list, and the controller's
 * Start fills tableData and then initialises the table. A press goes from the row's button
 * listener up through the parents to the controller, which finds the item by the row's Index.
 * itemCount is read once, in Start, so it has to be set before then.
 */
#include "game/ui/table_view_sample.h"

#include <array>

#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_image.h"
#include "game/ui/palette.h"

namespace Container::UI {

// Works from the highest place down and cuts n to the remainder after each step: 1234 adds "one
// thousand", 234 adds "two hundred", 34 adds "thirty-four", which gives "One thousand two hundred
// thirty-four".
std::string NumberName(int n) {
    static constexpr std::array<const char*, 20> kSmall = {
        "zero",     "one",     "two",     "three",     "four",     "five",    "six",
        "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    // Indexed directly by the tens digit, so kTens[4] is "forty". The two empty entries only fill
    // places 0 and 1, which the n >= 20 test keeps from being read.
    static constexpr std::array<const char*, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                                          "fifty", "sixty", "seventy", "eighty", "ninety"};
    // Zero has to leave here: no branch below adds a word for it, and out[0] would then be written
    // on an empty string. The upper limit keeps n / 1000 a single digit.
    if (n < 1 || n > 9999) return std::to_string(n);
    std::string out;
    auto add = [&out](const std::string& word) { out += (out.empty() ? "" : " ") + word; };
    if (n >= 1000) {
        add(std::string(kSmall[static_cast<size_t>(n / 1000)]) + " thousand");
        n %= 1000;
    }
    if (n >= 100) {
        add(std::string(kSmall[static_cast<size_t>(n / 100)]) + " hundred");
        n %= 100;
    }
    // Numbers below 20 have a word of their own, so 15 is one lookup, while 42 becomes "forty-two"
    // and 40 stays "forty". A remainder of 0, as in 300, adds nothing.
    if (n >= 20) {
        std::string tens = kTens[static_cast<size_t>(n / 10)];
        if (n % 10) tens += std::string("-") + kSmall[static_cast<size_t>(n % 10)];
        add(tens);
    } else if (n > 0) {
        add(kSmall[static_cast<size_t>(n)]);
    }
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

// ---- the row ----

void UITableViewCellSample::Awake() {
    if (eng::Button* b = btn_Cell.Get()) {
        // The listener keeps a handle instead of `this`, so a press that arrives after the row is
        // gone finds null and stops.
        eng::Handle<UITableViewCellSample> self(this);
        b->onClick.AddListener([self] {
            UITableViewCellSample* cell = self.Get();
            if (!cell) return;
            eng::Log::Info(std::to_string(cell->Number()));
            // The list is searched for at press time, so the row stores no link to its owner. A
            // row outside such a list just logs its number.
            if (auto* list = cell->gameObject()->GetComponentInParent<UITableViewControllerSample>())
                list->OnPressCell(cell);
        });
    }
}

// Index must be up to date before this call, since the third label is taken from it and not from
// the item. Index counts from 0 and the items from 1: the fifth item shows "5", "Five" and "#4".
void UITableViewCellSample::UpdateContent(const UICellSampleData& itemData) {
    number_ = itemData.index;
    if (eng::Text* t = nIndex.Get()) t->text = std::to_string(itemData.index);
    if (eng::Text* t = txtName.Get()) t->text = itemData.name;
    if (eng::Text* t = nParentIndex.Get()) t->text = "#" + std::to_string(Index);
}

// ---- the list ----

void UITableViewControllerSample::Start() {
    UITableViewController::Start();
    // Drops whatever the list held, so it ends with exactly itemCount items, or none when
    // itemCount is zero or negative.
    tableData.clear();
    for (int i = 1; i <= itemCount; ++i) tableData.push_back({i, NumberName(i)});
    InitializeTableView();
}

void UITableViewControllerSample::OnPressCell(UITableViewCellSample* cell) {
    // The range test comes before the subscript: a row with a negative Index, or one at or past
    // Count(), is ignored.
    if (!cell || cell->Index < 0 || cell->Index >= Count()) return;
    eng::Log::Info("Cell Click " + tableData[static_cast<size_t>(cell->Index)].name);
}

eng::GameObject* BuildTableViewFrame(eng::GameObject* parent, const eng::RectDesc& rect,
                                     eng::GameObject*& cellBase) {
    using namespace eng;
    GameObject* root = Ui::CreateElement("TableView", parent, rect);
    auto* scroll = root->AddComponent<ScrollView>();
    scroll->vertical = true;
    scroll->horizontal = false;
    // A clear image takes the drags that land between rows.
    UiImage* view = Ui::CreateImage("Viewport", root, Ui::Stretch(), {1, 1, 1, 0});
    view->gameObject()->AddComponent<RectMask>();
    GameObject* content =
        Ui::CreateElement("Content", view->gameObject(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    scroll->viewport = Handle<RectTransform>(view->gameObject()->GetComponent<RectTransform>());
    scroll->content = Handle<RectTransform>(content->GetComponent<RectTransform>());

    // The row template: across the content's width, 100 units tall, its pivot on its top edge.
    GameObject* row = Ui::CreateElement("Cell", content, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-16, 100}});
    Button* button =
        Ui::CreateButton("Button", row, Ui::Stretch(),
                         {.color = Palette::kPanel, .pressedColor = Palette::kTrack, .radius = 22});
    // The row has its own texts, so the button's label, if there is one, is switched off.
    if (Transform* label = button->transform().Find("Label")) label->gameObject().SetActive(false);
    button->pressScale = 0.98f;
    UiImage* chip = Ui::CreateImage("Chip", row, Ui::AnchoredAt({0, 0.5f}, {18, 0}, {72, 72}),
                                    Palette::kPrimary, Sprites::Circle());
    // The chip and the labels let the pointer through, so that a press on them still reaches the
    // button that fills the row.
    chip->raycastTarget = false;
    auto label = [](const std::string& name, GameObject* p, const RectDesc& r, LabelDesc d) {
        Text* t = Ui::CreateLabel(name, p, r, d);
        t->raycastTarget = false;
        return t;
    };
    Text* number =
        label("nIndex", chip->gameObject(), Ui::Stretch(),
              {.fontSize = 30, .color = Palette::kWhite, .bold = true, .bestFit = true, .wrap = false});
    number->minSize = 14;
    number->maxSize = 30;
    // Pivot and position are on the left edge: it starts 110 units in and is 250 narrower than the
    // row, so in a row 600 wide it runs from 110 to 460.
    Text* name = label("txtName", row, {{0, 0}, {1, 1}, {0, 0.5f}, {110, 0}, {-250, 0}},
                       {.fontSize = 32,
                        .color = Palette::kText,
                        .alignment = TextAnchor::MiddleLeft,
                        .bold = true,
                        .bestFit = true,
                        .wrap = false});
    name->minSize = 18;
    name->maxSize = 32;
    Text* rowIndex = label(
        "nParentIndex", row, Ui::AnchoredAt({1, 0.5f}, {-24, 0}, {120, 60}),
        {.fontSize = 26, .color = Palette::kMutedText, .alignment = TextAnchor::MiddleRight, .wrap = false});

    // These handles tie the component to the parts built above. UpdateContent skips a label whose
    // handle is empty.
    auto* cell = row->AddComponent<UITableViewCellSample>();
    cell->nIndex = Handle<Text>(number);
    cell->txtName = Handle<Text>(name);
    cell->nParentIndex = Handle<Text>(rowIndex);
    cell->btn_Cell = Handle<Button>(button);

    cellBase = row;
    return root;
}

// If rows keep the template's height of 100, ten of them need 12 + 10 * 100 + 9 * 12 + 12 = 1132
// units.
void SetSampleLayout(UITableViewController<UICellSampleData>& list, eng::GameObject* cellBase) {
    list.cellBase = eng::Handle<eng::GameObject>(cellBase);
    list.padding = {.left = 0, .right = 0, .top = 12, .bottom = 12};
    list.spacingHeight = 12;
    list.visibleRectPadding = {.left = 0, .right = 0, .top = 40, .bottom = 40};
}

void RegisterTableViewTypes() {
    eng::ComponentTypes::Register<UITableViewCellSample>();
    eng::ComponentTypes::Register<UITableViewControllerSample>();
}

}  // namespace Container::UI
