// The Line scene's screen: chooser, move panel, ranking table, banner, goal chip, menu (see
// line_scene_kit.h). Sizes are canvas units at the 720 x 1280 reference.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/modes/duel/flick_aim.h"
#include "game/modes/duel/pvp_game_manager.h"
#include "game/modes/line/line_hud_parts.h"
#include "game/modes/line/line_look.h"
#include "game/modes/line/line_scene_kit.h"
#include "game/modes/line/line_texts.h"
#include "game/modes/line/ui_line_event_receiver.h"
#include "game/modes/line/ui_line_move_button.h"
#include "game/services/localization_keys.h"
#include "game/services/localization_text.h"
#include "game/ui/palette.h"
#include "game/ui/slide_menu_builder.h"

namespace Line::Kit {

namespace {
using eng::Ui::AnchoredAt;
using eng::Ui::Centered;
using eng::Ui::Stretch;

using Container::Localization::LocalizedButton;
using Container::Localization::LocalizedLabel;
using Palette::kMutedText;
using Palette::kPrimary;
using Palette::kPrimaryPressed;
using Palette::kSecondary;
using Palette::kSecondaryPressed;
using Palette::kText;

// The label takes its text from a localization key. It is taken out of raycasting so that a tap on
// the words reaches whatever lies beneath them.
eng::Text* Localized(const std::string& name, eng::GameObject* parent, const eng::RectDesc& rect,
                     std::string_view key, eng::LabelDesc desc) {
    eng::Text* t = LocalizedLabel(name, parent, rect, key, desc);
    t->raycastTarget = false;
    return t;
}

// The counterpart for text that has no key, such as numbers and player names; it lets taps through
// in the same way.
eng::Text* Label(const std::string& name, eng::GameObject* parent, const eng::RectDesc& rect,
                 eng::LabelDesc desc) {
    eng::Text* t = eng::Ui::CreateLabel(name, parent, rect, desc);
    t->raycastTarget = false;
    return t;
}

/// A big numeral that reads over the lane: bold, with a soft outline.
void Numeral(eng::Text& t, eng::Color outline = eng::Color(1, 1, 1, 0.85f)) {
    t.outlineWidth = 2;
    t.outlineColor = outline;
}

// The tint stays white so that the sprite's own colours show unchanged. The number k counts from 1
// and is wrapped by MarkerSprite, so 7 would show the stone of player 1.
eng::UiImage* Marker(const std::string& name, eng::GameObject* parent, const eng::RectDesc& rect, int k) {
    eng::UiImage* m = eng::Ui::CreateImage(name, parent, rect, eng::Color(1, 1, 1, 1), Look::MarkerSprite(k));
    m->preserveAspect = true;
    m->raycastTarget = false;
    return m;
}

/// A round button with a picture instead of a label.
eng::Button* PictureButton(const std::string& name, eng::GameObject* parent, const eng::RectDesc& rect,
                           const std::string& sprite, eng::Vec2 pictureSize, eng::Color color,
                           eng::Color pressed, float radius) {
    eng::Button* b = eng::Ui::CreateButton(name, parent, rect,
                                           {.color = color, .pressedColor = pressed, .radius = radius});
    // A button comes with a child named "Label"; it is switched off so that no text shares the
    // space with the picture. The null check covers a button built without one.
    if (eng::Transform* label = b->transform().Find("Label")) label->gameObject().SetActive(false);
    eng::UiImage* pic =
        eng::Ui::CreateImage("Picture", b->gameObject(), Centered(pictureSize), Palette::kWhite, sprite);
    // The picture lies over the button, so it must not take the tap that is meant for the button
    // itself.
    pic->raycastTarget = false;
    pic->preserveAspect = true;
    return b;
}

// ---- the chooser ----

UILineSelectMenu* MakeChooser(eng::GameObject* canvas) {
    // The root stretches over the whole canvas, and the backdrop is created before the panel so
    // that it lies behind it and dims the scene around it.
    eng::GameObject* root = eng::Ui::CreateElement("UILineSelectMenu", canvas, Stretch());
    eng::Ui::CreateImage("Backdrop", root, Stretch(), eng::WithAlpha(Palette::kBackdrop, 0.4f));
    eng::GameObject* panel = eng::Ui::CreatePanel("Panel", root, Centered({600, 640}, {0, -40}));
    Localized("Title", panel, AnchoredAt({0.5f, 1}, {0, -40}, {520, 64}), Texts::PlayerCount,
              {.fontSize = 50, .color = kText, .bold = true, .bestFit = true, .wrap = false});
    Localized("Hint", panel, AnchoredAt({0.5f, 1}, {0, -108}, {520, 44}), Texts::PlayerCountHint,
              {.fontSize = 28, .color = kMutedText, .bestFit = true, .wrap = false});

    // Added before the markers are made, because the loop below files each marker in this
    // component's list.
    auto* menu = root->AddComponent<UILineSelectMenu>();
    // The two buttons mirror each other about the panel's centre line. At 180 from it and 116
    // wide, each spans 122 to 238, which leaves 22 units beside the number's box, whose half width
    // is 100. The radius of 58 is half the side, so they come out round.
    const eng::RectDesc minus = AnchoredAt({0.5f, 1}, {-180, -232}, {116, 116});
    const eng::RectDesc plus = AnchoredAt({0.5f, 1}, {180, -232}, {116, 116});
    eng::Button* left = eng::Ui::CreateButton(
        "btn_Minus", panel, minus,
        {.label = "-", .color = kSecondary, .pressedColor = kSecondaryPressed, .radius = 58, .fontSize = 64});
    eng::Button* right = eng::Ui::CreateButton(
        "btn_Plus", panel, plus,
        {.label = "+", .color = kSecondary, .pressedColor = kSecondaryPressed, .radius = 58, .fontSize = 64});
    eng::Text* number = Label("txt_number", panel, AnchoredAt({0.5f, 1}, {0, -232}, {200, 140}),
                              {.text = "2", .fontSize = 120, .color = kText, .bold = true, .wrap = false});
    Numeral(*number);

    // One marker per possible player, shown for the ones who will play: the stones they will flick.
    eng::GameObject* row =
        eng::Ui::CreateElement("Markers", panel, AnchoredAt({0.5f, 1}, {0, -380}, {528, 72}));
    // The row has to hold the markers of all six players: 6 x 72 plus 5 gaps of 14 is 502, within
    // the 528 given. A seventh would need 588 and a wider row or smaller markers.
    auto* rowLayout = row->AddComponent<eng::HorizontalLayoutGroup>();
    rowLayout->spacing = 14;
    rowLayout->childAlignment = eng::TextAnchor::MiddleCenter;
    for (int k = 1; k <= Look::kMaxPlayers; ++k) {
        eng::UiImage* m =
            Marker("Marker_" + std::to_string(k), row, AnchoredAt({0, 0.5f}, {0, 0}, {72, 72}), k);
        // Markers are filed in player order, so element k - 1 belongs to player k.
        menu->list_marker.emplace_back(m->gameObject());
    }
    // The start button is not stored in the menu; the listener below is its one link to it.
    eng::Button* start =
        LocalizedButton("btn_Start", panel, AnchoredAt({0.5f, 0}, {0, 48}, {380, 108}),
                        Container::Localization::Keys::ButtonStart,
                        {.color = kPrimary, .pressedColor = kPrimaryPressed, .fontSize = 40});

    menu->txt_number = eng::Handle<eng::Text>(number);
    menu->btn_left = eng::Handle<eng::Button>(left);
    menu->btn_right = eng::Handle<eng::Button>(right);
    // The listeners hold a handle, not the raw pointer, and resolve it at each click. A click that
    // arrives when the menu no longer exists finds null and does nothing.
    eng::Handle<UILineSelectMenu> h(menu);
    left->onClick.AddListener([h] {
        if (UILineSelectMenu* m = h.Get()) m->OnClicked_Left();
    });
    right->onClick.AddListener([h] {
        if (UILineSelectMenu* m = h.Get()) m->OnClicked_Right();
    });
    start->onClick.AddListener([h] {
        if (UILineSelectMenu* m = h.Get()) m->OnClicked_Start();
    });
    return menu;
}

// ---- the move panel ----

eng::GameObject* MakeMovePanel(eng::GameObject* canvas) {
    // The panel takes the full reference width of 720 along the bottom edge, so the buttons can be
    // anchored to its two corners.
    eng::GameObject* panel =
        eng::Ui::CreateElement("gbj_movePanel", canvas, AnchoredAt({0.5f, 0}, {0, 0}, {720, 160}));
    // One pass builds the left button and one the right, with anchor and inset mirrored. The left
    // button spans 28 to 184, the hint chip 188 to 532 and the right button 536 to 692, so there
    // are just 4 units between neighbours; widening one means narrowing another.
    for (bool right : {false, true}) {
        eng::Button* b =
            PictureButton(right ? "btn_MoveRight" : "btn_MoveLeft", panel,
                          AnchoredAt({right ? 1.0f : 0.0f, 0}, {right ? -28.0f : 28.0f, 28}, {156, 104}),
                          Look::ArrowSprite(right), {56, 56}, kSecondary, kSecondaryPressed, 30);
        // No click listener is added here. The UILineMoveButton component carries the direction,
        // so buttonType has to match the side on which the button stands.
        b->gameObject()->AddComponent<UILineMoveButton>()->buttonType =
            right ? LineButtonType::eRight : LineButtonType::eLeft;
    }
    eng::UiImage* chip =
        eng::Ui::CreateImage("HintChip", panel, AnchoredAt({0.5f, 0}, {0, 36}, {344, 88}),
                             Palette::kChipOnTable, eng::Sprites::Rounded(22), eng::ImageType::Sliced);
    chip->raycastTarget = false;
    eng::Text* hint = Localized("Hint", chip->gameObject(), Stretch(14, 6, 14, 6), Texts::AimHint,
                                {.fontSize = 24, .color = Palette::kPanel, .bestFit = true});
    // With bestFit the size is picked between these limits, so a long translation shrinks towards
    // 16 instead of running out of the chip.
    hint->minSize = 16;
    hint->maxSize = 25;
    hint->raycastTarget = false;
    return panel;
}

// ---- the ranking ----

constexpr float kRankWidth = 584, kRowHeight = 52;

/// The row template: position, the player's stone, name, distance and unit, the fallen chip.
UIRankItem* MakeRankTemplate(eng::GameObject* canvas) {
    // The width of 560 is the panel's 584 less the layout's padding of 12 on either side, so a row
    // fills the panel exactly. A change to that padding in MakeRanking has to be made here too.
    eng::GameObject* row = eng::Ui::CreateElement("rank_origin", canvas,
                                                  AnchoredAt({0, 1}, {0, 0}, {kRankWidth - 24, kRowHeight}));
    // Switched off before its parts are added, so the template never appears on the screen as a
    // row of its own.
    row->SetActive(false);
    eng::UiImage* back = eng::Ui::CreateImage("Back", row, Stretch(), eng::Color(1, 1, 1, 0.55f),
                                              eng::Sprites::Rounded(16), eng::ImageType::Sliced);
    back->raycastTarget = false;
    auto* item = row->AddComponent<UIRankItem>();
    // The columns are placed by hand within the 560 units: rank 12 to 60, stone 70 to 112, name
    // 124 to 344, then from the right edge the score 362 to 512 and the unit 514 to 546. Moving
    // one means checking its neighbours.
    eng::Text* rank = Label("txt_rank", row, AnchoredAt({0, 0.5f}, {12, 0}, {48, 44}),
                            {.text = "1", .fontSize = 32, .color = kPrimary, .bold = true, .wrap = false});
    eng::UiImage* marker = Marker("img_marker", row, AnchoredAt({0, 0.5f}, {70, 0}, {42, 42}), 1);
    eng::Text* name = Label("txt_name", row, AnchoredAt({0, 0.5f}, {124, 0}, {220, 44}),
                            {.text = "Player1",
                             .fontSize = 28,
                             .color = kText,
                             .alignment = eng::TextAnchor::MiddleLeft,
                             .bold = true,
                             .bestFit = true,
                             .wrap = false});
    name->minSize = 18;
    name->maxSize = 28;
    // The fallen chip spans 396 to 546 and so shares its place with the score and the unit. It
    // starts hidden, and as it is created before them it lies beneath them.
    eng::UiImage* fallen =
        eng::Ui::CreateImage("gbj_fallen", row, AnchoredAt({1, 0.5f}, {-14, 0}, {150, 40}),
                             Palette::kFallenChip, Look::FallenChipSprite(), eng::ImageType::Sliced);
    fallen->raycastTarget = false;
    fallen->gameObject()->SetActive(false);
    eng::Text* score = Label("txt_score", row, AnchoredAt({1, 0.5f}, {-48, 0}, {150, 44}),
                             {.text = "0.00",
                              .fontSize = 32,
                              .color = kText,
                              .alignment = eng::TextAnchor::MiddleRight,
                              .bold = true,
                              .bestFit = true,
                              .wrap = false});
    score->minSize = 18;
    score->maxSize = 32;
    eng::Text* unit = Label("txt_unit", row, AnchoredAt({1, 0.5f}, {-14, -2}, {32, 40}),
                            {.text = "m",
                             .fontSize = 22,
                             .color = kMutedText,
                             .alignment = eng::TextAnchor::MiddleLeft,
                             .wrap = false});
    // The row component reaches its parts through these handles, so a part that the code is to
    // change at run time must be handed over here.
    item->txt_rank = eng::Handle<eng::Text>(rank);
    item->txt_name = eng::Handle<eng::Text>(name);
    item->txt_score = eng::Handle<eng::Text>(score);
    item->img_marker = eng::Handle<eng::UiImage>(marker);
    item->txt_unit = eng::Handle<eng::Text>(unit);
    item->gbj_fallen = eng::Handle<eng::GameObject>(fallen->gameObject());
    return item;
}

// The component sits on the holder, not on the panel, because the panel starts inactive. The
// holder stays active, so the component can still run and bring the panel up.
UILineTopDisplay* MakeRanking(eng::GameObject* canvas) {
    eng::GameObject* holder = eng::Ui::CreateElement("UILineTopDisplay", canvas, Stretch());
    auto* top = holder->AddComponent<UILineTopDisplay>();
    eng::GameObject* panel =
        eng::Ui::CreateElement("root_rank", holder, AnchoredAt({0, 1}, {16, -90}, {kRankWidth, 120}));
    panel->SetActive(false);
    auto* layout = panel->AddComponent<eng::VerticalLayoutGroup>();
    layout->padding = {.left = 12, .right = 12, .top = 10, .bottom = 12};
    layout->spacing = 6;
    // The fitter sets the height from the layout, so the 120 given above is just a starting value.
    // With the header of 36 and two rows of 52 at their built heights, it comes to 10 + 36 + 6 +
    // 52 + 6 + 52 + 12 = 174.
    panel->AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::FitMode::PreferredSize;
    // The panel's look stands outside the layout.
    eng::GameObject* back =
        eng::Ui::CreatePanel("Back", panel, Stretch(), {.fill = eng::WithAlpha(Palette::kPanel, 0.9f)});
    // Without this flag the stretched background would count as one more row and push the header
    // down.
    back->AddComponent<eng::LayoutElement>()->ignoreLayout = true;
    // The header is as wide as a row so that its titles line up with the columns: the rank title's
    // box, 4 to 68, shares its centre at 36 with the rank number's box, the player title starts at
    // the stone's left edge, and the distance title ends where the unit ends.
    eng::GameObject* header =
        eng::Ui::CreateElement("Header", panel, AnchoredAt({0, 1}, {0, 0}, {kRankWidth - 24, 36}));
    const eng::LabelDesc head{
        .fontSize = 22, .color = kMutedText, .bold = true, .bestFit = true, .wrap = false};
    Localized("RankColumn", header, AnchoredAt({0, 0.5f}, {4, 0}, {64, 32}), Texts::RankColumn, head);
    // The left and right variants are copies of the shared style with the alignment changed, so a
    // new size or colour in `head` reaches all three titles.
    eng::LabelDesc left = head;
    left.alignment = eng::TextAnchor::MiddleLeft;
    Localized("PlayerColumn", header, AnchoredAt({0, 0.5f}, {70, 0}, {240, 32}), Texts::PlayerColumn, left);
    eng::LabelDesc right = head;
    right.alignment = eng::TextAnchor::MiddleRight;
    Localized("DistanceColumn", header, AnchoredAt({1, 0.5f}, {-14, 0}, {200, 32}), Texts::DistanceColumn,
              right);
    top->root_rank = eng::Handle<eng::RectTransform>(panel->GetComponent<eng::RectTransform>());
    // The template hangs from the canvas, not from the panel, so it is not itself a child that the
    // panel's layout has to place.
    top->rank_origin = eng::Handle<UIRankItem>(MakeRankTemplate(canvas));
    return top;
}

// ---- banner, goal chip, menu ----

Common::UISlideMenu* MakeBanner(eng::GameObject* canvas) {
    Common::UISlideMenu* banner =
        Common::BuildSlideMenu(canvas, {.size = {520, 112}, .topInset = 540, .holdSeconds = 1.1f});
    eng::RectTransform* root = banner->root.Get();
    // Without a root there is nothing to carry the receiver or the marker, so the banner is
    // returned as it was built.
    if (!root) return banner;
    // The clip's end starts the named player's turn.
    root->gameObject()->AddComponent<UILineEventReceiver>();
    // The event is set at each clip's own length, so it fires as the clip ends, whatever its
    // duration. The clips are taken by reference because an event added to a copy would be lost.
    // The receiver is on the same object as the animator.
    if (auto* animator = root->gameObject()->GetComponent<eng::Animator>())
        for (auto& clip : animator->clips)
            clip.Event(clip.length, Common::AnimationEventReceiver::kFinishedEvent);
    // The marker is a child of the card so that it slides along with it. Stone 1 is a starting
    // picture; LineBannerMarker replaces it when the banner is enabled.
    if (eng::Transform* card = root->transform().Find("Card")) {
        eng::UiImage* marker =
            Marker("img_marker", &card->gameObject(), AnchoredAt({1, 0.5f}, {-28, 0}, {64, 64}), 1);
        // If OnEnable runs while the component is being added, img_marker is still empty and
        // OnEnable returns early; the handle is set right after.
        card->gameObject().AddComponent<LineBannerMarker>()->img_marker = eng::Handle<eng::UiImage>(marker);
    }
    return banner;
}

void MakeGoalChip(eng::GameObject* canvas) {
    eng::GameObject* holder =
        eng::Ui::CreateElement("GoalChip", canvas, AnchoredAt({0, 1}, {16, -16}, {360, 62}));
    // LineGoalChip goes on the holder, which stays active, while the visible content is a child
    // that starts hidden. On an inactive object its Update would not run, and the chip could never
    // show itself.
    auto* chip = holder->AddComponent<LineGoalChip>();
    eng::UiImage* back = eng::Ui::CreateImage("Root", holder, Stretch(), Palette::kChipOnTable,
                                              eng::Sprites::Rounded(20), eng::ImageType::Sliced);
    back->raycastTarget = false;
    back->gameObject()->SetActive(false);
    eng::GameObject* flag = back->gameObject();
    eng::UiImage* bar =
        eng::Ui::CreateImage("GoalMark", flag, AnchoredAt({0, 0.5f}, {16, 0}, {10, 40}), Palette::kGoalRed,
                             eng::Sprites::Rounded(4), eng::ImageType::Sliced);
    bar->raycastTarget = false;
    Localized("Label", flag, AnchoredAt({0, 0.5f}, {36, 0}, {150, 44}), Texts::GoalDistance,
              {.fontSize = 24,
               .color = Palette::kPanelBorder,
               .alignment = eng::TextAnchor::MiddleLeft,
               .bestFit = true,
               .wrap = false})
        ->raycastTarget = false;
    // The starting text has the same form as the one LineGoalChip writes, two decimals and the
    // unit.
    eng::Text* number = Label("txt_distance", flag, AnchoredAt({1, 0.5f}, {-16, 0}, {160, 50}),
                              {.text = "0.00m",
                               .fontSize = 34,
                               .color = Palette::kWhite,
                               .alignment = eng::TextAnchor::MiddleRight,
                               .bold = true,
                               .wrap = false});
    // The root must be the child, not the holder: the component switches this object off, and it
    // would stop its own updates if it switched off the object it sits on.
    chip->root = eng::Handle<eng::GameObject>(flag);
    chip->txt_distance = eng::Handle<eng::Text>(number);
}

eng::GameObject* MakeMenuButton(eng::GameObject* canvas) {
    // The duel's menu button: a round secondary button with three bars.
    eng::Button* menu =
        eng::Ui::CreateButton("btn_Menu", canvas, AnchoredAt({1, 1}, {-16, -16}, {92, 92}),
                              {.color = kSecondary, .pressedColor = kSecondaryPressed, .radius = 46});
    if (eng::Transform* label = menu->transform().Find("Label")) label->gameObject().SetActive(false);
    // The bars stand at y 13, 0 and -13. Each is 6 high, so the gaps between them are 7. They are
    // kept out of raycasting so that the button gets the tap.
    for (int i = 0; i < 3; ++i) {
        eng::UiImage* bar =
            eng::Ui::CreateImage("Bar", menu->gameObject(), Centered({40, 6}, {0, 13.0f - 13.0f * i}),
                                 Palette::kWhite, eng::Sprites::Rounded(3), eng::ImageType::Sliced);
        bar->raycastTarget = false;
    }
    return menu->gameObject();
}
}  // namespace

Screen MakeScreen() {
    // Must come first, because the parts below refer to the marker, arrow and fallen-chip sprites
    // by name.
    Look::EnsureUiSprites();
    Screen s;
    s.canvas = eng::Ui::CreateCanvas("LineCanvas", 10);
    // The goal chip is the one part not kept in the Screen: its component finds the match by
    // itself, so nobody needs a pointer to it.
    MakeGoalChip(s.canvas);
    s.ranking = MakeRanking(s.canvas);
    s.movePanel = MakeMovePanel(s.canvas);
    s.banner = MakeBanner(s.canvas);
    s.menuButton = MakeMenuButton(s.canvas);
    // Last: it lies over everything else while it is up.
    s.chooser = MakeChooser(s.canvas);
    return s;
}

// Gives the manager its links to the scene objects and to the screen built by MakeScreen. The
// scene objects come as references and so must exist already; the chooser is not linked here.
void Wire(LineManager& manager, FollowCamera& camera, eng::GameObject& lane, eng::GameObject& goal,
          Player& playerTemplate, Al& stoneTemplate, eng::GameObject& playerRoot, const Screen& screen) {
    manager.Player_Origin = eng::Handle<Player>(&playerTemplate);
    manager.Al_Origin = eng::Handle<Al>(&stoneTemplate);
    manager.root_player = eng::Handle<eng::GameObject>(&playerRoot);
    manager.trans_goal = eng::Handle<eng::GameObject>(&goal);
    manager.transPlayGround = eng::Handle<eng::GameObject>(&lane);
    manager.cam_Line = eng::Handle<FollowCamera>(&camera);
    manager.gbj_movePanel = eng::Handle<eng::GameObject>(screen.movePanel);
    manager.obj_uiLineTopDisplay = eng::Handle<UILineTopDisplay>(screen.ranking);
    manager.obj_uiLineStartMenu = eng::Handle<Common::UISlideMenu>(screen.banner);
    // The duel's flick feedback (the glow under the held stone, the arrow of the shot) on the lane.
    auto* aim = eng::GameObject::Create("FlickAim")->AddComponent<Pvp::FlickAim>();
    // The aim works on the same root that the manager gets for its players, and it draws at the
    // height of the lane's top.
    aim->sides = eng::Handle<eng::GameObject>(&playerRoot);
    aim->surfaceY = Look::kLaneTop;
    if (screen.menuButton)
        if (auto* b = screen.menuButton->GetComponent<eng::Button>()) {
            // A handle again, so that a tap on the menu button with no manager left is ignored.
            eng::Handle<LineManager> m(&manager);
            b->onClick.AddListener([m] {
                if (LineManager* lm = m.Get()) lm->ShowMenu();
            });
        }
}

}  // namespace Line::Kit
