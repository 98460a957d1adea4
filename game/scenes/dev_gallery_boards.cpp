// The gallery's two hand-made panels: the drag-and-drop board and the pager.
#include <string>

#include "engine/ui/ui.h"
#include "game/scenes/dev_gallery.h"
#include "game/scenes/gallery_texts.h"
#include "game/services/localization_text.h"
#include "game/ui/pager_page_control.h"
#include "game/ui/pager_view_controller.h"
#include "game/ui/palette.h"
#include "game/ui/ui_drag_behaviour.h"
#include "game/ui/ui_dropzone.h"

namespace DevGallery {

namespace {
using namespace eng;
using Container::Localization::LocalizedLabel;
using Container::UI::DropCheckType;
using Container::UI::DropZoneType;
using Container::UI::UIDragBehaviour;
using Container::UI::UIDropzone;

// Zone rows sit 215 apart, at y = 175 and -40, so zones 160 high leave 55 between them. The label
// hangs up to 36 below its zone and still fits in that gap; enlarging the zone eats into it.
constexpr Vec2 kZone{160, 160};
constexpr Vec2 kStone{96, 96};

// Builds one drop zone: a rounded slot, a ring if it tests by distance, a caption below, and the
// component that carries the rules. The slot object itself holds the component, so the position
// and size seen on screen are those of the zone.
UIDropzone* MakeZone(GameObject* board, const std::string& name, Vec2 at, std::string_view label,
                     DropZoneType type, DropCheckType check, float distance) {
    UiImage* slot = Ui::CreateImage(name, board, Ui::Centered(kZone, at), Palette::kGlass,
                                    Sprites::Rounded(28), ImageType::Sliced);
    // A distance zone takes a stone whose centre lands on the ring; an overlap zone, one that touches it.
    if (check == DropCheckType::Distance) {
        // The distance is a radius in world units, so it is doubled and scaled to canvas units to
        // get the ring's side. For a distance of 6 the ring is 12 units across, and an outline
        // radius of half its side makes it round.
        const float ring = 2 * distance * UIDropzone::kCanvasUnitsPerUnit;
        UiImage* target =
            Ui::CreateImage("Ring", slot->gameObject(), Ui::Centered({ring, ring}), Palette::kGlassRing,
                            Sprites::Outline(ring * 0.5f, 3), ImageType::Sliced);
        // The ring is a marker and must not catch the pointer, which could otherwise keep a drag
        // from starting on what lies beneath.
        target->raycastTarget = false;
    }
    Text* t =
        LocalizedLabel("Label", slot->gameObject(), Ui::AnchoredAt({0.5f, 0}, {0, -36}, {220, 32}), label,
                       {.fontSize = 22, .color = Palette::kPanelBorder, .bestFit = true, .wrap = false});
    t->raycastTarget = false;
    auto* zone = slot->gameObject()->AddComponent<UIDropzone>();
    zone->obj_DropZoneType = type;
    zone->obj_checkType = check;
    // Set for both kinds of check, though the ring is drawn just for the distance kind; the
    // overlap zones pass 1.
    zone->fCheckDistance = distance;
    return zone;
}

// Makes a round draggable item. Its letter ignores the pointer, so a press on it reaches the
// circle that carries the drag component.
UIDragBehaviour* MakeStone(GameObject* board, const std::string& name, Vec2 at, Color color, Color text) {
    UiImage* img = Ui::CreateImage(name, board, Ui::Centered(kStone, at), color, Sprites::Circle());
    Ui::CreateLabel("Label", img->gameObject(), Ui::Stretch(),
                    {.text = name, .fontSize = 40, .color = text, .bold = true, .wrap = false})
        ->raycastTarget = false;
    return img->gameObject()->AddComponent<UIDragBehaviour>();
}
}  // namespace

GameObject* BuildDragDropBoard(GameObject* parent) {
    GameObject* board = Ui::CreateElement("DragDropBoard", parent, Ui::Stretch());
    Ui::CreateImage("Back", board, Ui::Stretch(), Palette::kGlassFaint, Sprites::Rounded(28),
                    ImageType::Sliced)
        ->raycastTarget = false;
    LocalizedLabel("Hint", board, Ui::Top(40, 20, 20), Texts::DragHint,
                   {.fontSize = 26, .color = Palette::kPanelBorder, .bestFit = true, .wrap = false})
        ->raycastTarget = false;
    // Items and zones share the board as parent, so the overlap test compares like with like.
    UIDropzone* zones[4] = {
        MakeZone(board, "SwapDistance", {-150, 175}, Texts::ZoneSwapDistance, DropZoneType::Replaceable,
                 DropCheckType::Distance, 6),
        MakeZone(board, "SwapOverlap", {150, 175}, Texts::ZoneSwapOverlap, DropZoneType::Replaceable,
                 DropCheckType::Overlap, 1),
        MakeZone(board, "LockDistance", {-150, -40}, Texts::ZoneLockDistance, DropZoneType::NotReplaceable,
                 DropCheckType::Distance, 6),
        MakeZone(board, "LockOverlap", {150, -40}, Texts::ZoneLockOverlap, DropZoneType::NotReplaceable,
                 DropCheckType::Overlap, 1),
    };
    // Placed along the board's bottom edge, below the row where the stones start.
    UiImage* bin = Ui::CreateImage("Bin", board, Ui::AnchoredAt({0.5f, 0}, {0, 14}, {600, 50}),
                                   Palette::kShadowSoft, Sprites::Rounded(22), ImageType::Sliced);
    LocalizedLabel("Label", bin->gameObject(), Ui::Stretch(16, 4, 16, 4), Texts::ZoneBin,
                   {.fontSize = 22, .color = Palette::kMutedText, .bestFit = true, .wrap = false})
        ->raycastTarget = false;
    auto* binZone = bin->gameObject()->AddComponent<UIDropzone>();
    // Just the check type is set; the zone's kind and distance keep their defaults.
    binZone->obj_checkType = DropCheckType::Overlap;

    // The colours, text colours and names below are parallel arrays: entry i of each belongs to
    // the same stone, and the white one gets dark text so that its letter can be read.
    const Color colors[4] = {Palette::kBlackStone, Palette::kWhiteStone, Palette::kJanggiRed,
                             Palette::kJanggiBlue};
    const Color texts[4] = {Palette::kWhite, Palette::kText, Palette::kWhite, Palette::kWhite};
    const char* names[4] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        // Stones start 150 apart, at x = -225, -75, 75 and 225, in a row centred on the board; at
        // 96 wide they leave 54 between neighbours.
        UIDragBehaviour* stone =
            MakeStone(board, names[i], {-225.0f + 150.0f * i, -235}, colors[i], texts[i]);
        // The stones hold the links to the zones, not the reverse: each one accepts all four zones
        // as places to settle and has the bin as its fail zone. A further zone must be added to
        // this array to take stones.
        for (UIDropzone* z : zones) stone->AddSuccessDropZone(z);
        stone->arr_failZones.push_back(Handle<UIDropzone>(binZone));
        // A string of its own for each stone, captured by value, because the callbacks run after
        // this loop has ended.
        const std::string name = names[i];
        stone->obj_success.push_back([name](UIDropzone* z) {
            Log::Info("DevGallery: " + name + " settled in " + z->gameObject()->name);
        });
        // The zone may be null here, so it is tested before its name is read; the message then
        // ends at "went home".
        stone->obj_fail.push_back([name](UIDropzone* z) {
            Log::Info("DevGallery: " + name + " went home" + (z ? " from " + z->gameObject()->name : ""));
        });
    }
    return board;
}

GameObject* BuildPagerPanel(GameObject* parent) {
    GameObject* panel = Ui::CreateElement("PagerPanel", parent, Ui::Stretch());
    // Leaves 80 free at the bottom for the dots, which take up 36 to 60 there.
    GameObject* root = Ui::CreateElement("Pager", panel, Ui::Stretch(0, 80, 0, 40));
    auto* scroll = root->AddComponent<ScrollView>();
    scroll->horizontal = true;
    scroll->vertical = false;
    // Fully transparent: the object is there to carry the mask that cuts off cards lying outside
    // the visible page.
    UiImage* viewport = Ui::CreateImage("Viewport", root, Ui::Stretch(), {1, 1, 1, 0});
    viewport->gameObject()->AddComponent<RectMask>();
    // Tied to the left edge at full height and with no width of its own. The size fitter widens it
    // to the grid's preferred width, here 5 * 440 + 4 * 24 = 2296, and the left pivot makes it
    // grow to the right.
    GameObject* content =
        Ui::CreateElement("Content", viewport->gameObject(), {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {440, 480};
    grid->spacing = {24, 0};
    // One fixed row keeps the cards side by side, so neighbouring pages start 440 + 24 = 464
    // apart.
    grid->constraint = GridConstraint::FixedRowCount;
    grid->constraintCount = 1;
    content->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    scroll->viewport = Handle<RectTransform>(viewport->gameObject()->GetComponent<RectTransform>());
    scroll->content = Handle<RectTransform>(content->GetComponent<RectTransform>());
    const Color woods[5] = {Palette::kGoWood, Palette::kJanggiWood, Palette::kGoGrain, Palette::kPanel,
                            Palette::kTrack};
    for (int i = 0; i < 5; ++i) {
        // The grid places and sizes the cards by its cell size; the size given here matches it, so
        // the two should be changed together.
        GameObject* card = Ui::CreatePanel("Page" + std::to_string(i + 1), content, Ui::Centered({440, 480}),
                                           {.fill = woods[i]});
        Ui::CreateLabel(
            "Number", card, Ui::Stretch(),
            {.text = std::to_string(i + 1), .fontSize = 160, .color = Palette::kText, .bold = true})
            ->raycastTarget = false;
    }

    GameObject* row = Ui::CreateElement("PageDots", panel, Ui::AnchoredAt({0.5f, 0}, {0, 36}, {300, 24}));
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 16;
    layout->childAlignment = TextAnchor::MiddleCenter;
    auto* group = row->AddComponent<ToggleGroup>();
    // A single dot is built by hand and handed to the page control as its base toggle, so its look
    // is set here for the whole row.
    UiImage* dot = Ui::CreateImage("Dot", row, Ui::Centered({20, 20}), Palette::kGlassDot, Sprites::Circle());
    auto* toggle = dot->gameObject()->AddComponent<Toggle>();
    // The dots show the page and do not react to taps.
    toggle->interactable = false;
    UiImage* on =
        Ui::CreateImage("On", dot->gameObject(), Ui::Stretch(), Palette::kPrimary, Sprites::Circle());
    on->raycastTarget = false;
    // The filled circle appears when the toggle is on, over the faint dot that stays visible. The
    // group lets one dot be lit at a time.
    toggle->graphic = Handle<Graphic>(on);
    toggle->targetGraphic = Handle<Graphic>(dot);
    toggle->SetGroup(group);
    // Sits on an object of its own beside the row, so the layout group does not treat it as
    // another dot.
    auto* control =
        GameObject::Create("PageControl", &panel->transform())->AddComponent<Container::UI::UIPageControl>();
    control->toggle_Base = Handle<Toggle>(toggle);

    // Goes on the same object as the ScrollView, and gets the card container and the dots by
    // handle.
    auto* pager = root->AddComponent<Container::UI::UIPagingViewController>();
    pager->gbj_ContentRoot = Handle<GameObject>(content);
    pager->pageControl = Handle<Container::UI::UIPageControl>(control);
    return panel;
}

}  // namespace DevGallery
