/*
 * Builds the lobby in code: a pager of four map cards, the options under it, the start button, and
 * a how-to-play panel that starts hidden. BuildRobbyScene creates the manager components first,
 * then passes them to helpers that make the widgets, store handles to them in the managers and
 * attach listeners that call back. UIPlayMode is filled by two helpers, and UIGameMode is linked
 * last because it needs the pager, the dots and the play mode. Card and star pictures are made at
 * build time and kept in the UI's sprite store by name, so a later build reuses them.
 */
#include "game/scenes/robby_scene.h"

#include <cmath>

#include "engine/render/camera_component.h"
#include "engine/render/image.h"
#include "engine/ui/ui.h"
#include "game/services/localization_keys.h"
#include "game/services/localization_text.h"
#include "game/services/video_manager.h"
#include "game/shell/pvp_robby_manager.h"
#include "game/shell/settings_screen.h"
#include "game/shell/settings_texts.h"
#include "game/shell/shell_texts.h"
#include "game/shell/tips_ticker.h"
#include "game/shell/ui_game_mode.h"
#include "game/shell/ui_play_mode.h"
#include "game/ui/pager_page_control.h"
#include "game/ui/pager_peek.h"
#include "game/ui/pager_view_controller.h"
#include "game/ui/palette.h"

namespace {
using namespace eng;
namespace T = Container::Shell::Texts;
using Container::Localization::LocalizedButton;
using Container::Localization::LocalizedLabel;
using Container::Localization::LocalizedToggle;
using Container::UI::UIPageControl;
using Container::UI::UIPagingViewController;

// Look (LOOK.md, colours in game/ui/palette.h): warm panels on the dark table, the primary action in
// orange in the thumb zone.
constexpr Vec2 kCardSize{520, 580};
constexpr float kCardSpacing = 24;
// Sits 20 units below the card's top edge and leaves 20 at each side of the 520-wide card.
// PreviewSprite also divides by this width to turn picture pixels into UI units.
constexpr Vec2 kPreviewSize{480, 336};
constexpr int kStars = 5;

// ---- generated pictures -----------------------------------------------------------------------------

/// A five-pointed star, anti-aliased by 4 x 4 supersampling.
Image StarImage(int size) {
    // Starts as transparent white, not transparent black, so blending at the soft edges can't pull
    // in a dark fringe.
    Image img(size, size, {255, 255, 255, 0});
    Vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, starting straight up and alternating between outer and
        // inner radius. The sine is subtracted because image rows run downwards. At size 96 the
        // top tip lies at y = 50.9 - 48 = 2.9 and the lower tips at about 89.7; the centre at 0.53
        // instead of 0.5 moves the star nearer the middle of the square.
        const float a = Mathf::PI * 0.5f + static_cast<float>(i) * Mathf::PI / 5.0f;
        const float r = (i % 2 == 0 ? 0.5f : 0.2f) * static_cast<float>(size);
        pts[i] = {size * 0.5f + r * std::cos(a), size * 0.53f - r * std::sin(a)};
    }
    // Even-odd test: counts how often a ray going right from p crosses an edge, and an odd count
    // means inside. j trails i and starts at 9, which closes the outline. The first condition
    // requires the two ends to lie on different sides of p.y, so the division below never has a
    // zero divisor.
    auto inside = [&](Vec2 p) {
        bool in = false;
        for (int i = 0, j = 9; i < 10; j = i++)
            if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
        return in;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Tests 16 points per pixel, at offsets 0.125, 0.375, 0.625 and 0.875 on both axes.
            // The hits become alpha: 8 of 16 gives 8 * 255 / 16 = 127, and 16 gives 255.
            // Multiplying before the integer division keeps the steps between.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside({x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4});
            img.Set(x, y, {255, 255, 255, static_cast<uint8_t>(hits * 255 / 16)});
        }
    return img;
}

std::string StarSprite(UiSystem& ui) {
    const std::string name = "Robby/Star";
    // The name is the cache key, so the star is drawn once and later calls just return the name.
    // The ratio sets 96 image pixels against 56 UI units, the same 56 that LevelPanel uses as the
    // step between stars.
    if (!ui.sprites().Find(name)) ui.sprites().Add(name, StarImage(96), {}, 96.0f / 56.0f);
    return name;
}

/// A card preview from resources with rounded corners; empty when the picture is missing.
std::string PreviewSprite(UiSystem& ui, const char* resource, float radius) {
    // The key holds the resource name but not the radius, so a second call for the same resource
    // gets the picture with the corners it was first given.
    const std::string name = std::string("Robby/") + resource;
    if (ui.sprites().Find(name)) return name;
    const std::string path = Resources::Resolve(resource);
    if (path.empty()) {
        Log::Warning(std::string("Lobby: card preview '") + resource + "' is missing; drawing a plain board");
        return {};
    }
    // A file that can't be decoded gives the same empty result as a missing one. Neither failure
    // is stored, so the next build of the lobby tries again.
    auto img = LoadImageFile(path);
    if (!img) return {};
    // Round the corners here, so the picture sits in the card like the card sits on the table.
    const float rpx = radius * static_cast<float>(img->width) / kPreviewSize.x;
    // rpx is the radius in picture pixels: with radius 20, a picture 960 wide gets 20 * 960 / 480
    // = 40, so the corners look the same at whatever resolution the file has.
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
            // Clamping the pixel centre to the rectangle inset by rpx finds the nearest point from
            // which the rounding is measured. With rpx 40, the corner pixel is about 55.9 away and
            // gets cover 0, while a pixel halfway along an edge is 39.5 away and gets 1. The added
            // 0.5 makes a one-pixel soft rim. std::clamp needs its low bound not above the high
            // one, so both picture sides must be at least 2 * rpx.
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, rpx, img->width - rpx);
            const float cy = std::clamp(static_cast<float>(y) + 0.5f, rpx, img->height - rpx);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float cover = std::clamp(rpx - d + 0.5f, 0.0f, 1.0f);
            auto px = img->At(x, y);
            // Scales the alpha that is already there, so transparent parts of the source picture
            // stay transparent.
            px.a = static_cast<uint8_t>(px.a * cover);
            img->Set(x, y, px);
        }
    ui.sprites().Add(name, *img, {}, static_cast<float>(img->width) / kPreviewSize.x);
    return name;
}

// ---- pieces of the screen ---------------------------------------------------------------------------

void TableCamera() {
    GameObject* g = GameObject::Create("RobbyCamera");
    auto* cam = g->AddComponent<Camera>();
    cam->clearFlags = ClearMode::Gradient;
    // No scene object is drawn by this camera; it is here to clear the screen to the gradient
    // behind the UI.
    cam->cullingMask = 0;
    cam->depth = -100;
}

/// A round icon button in a header corner with a small caption under it.
Button* IconButton(const std::string& name, GameObject* parent, Vec2 anchor, float x, const char* glyph,
                   std::string_view caption) {
    GameObject* root = Ui::CreateElement(name, parent, Ui::AnchoredAt(anchor, {x, -36}, {120, 130}));
    // Radius 44 is half of 88, which makes the button a circle. The button hangs from the top of
    // the 130-high root and the 36-high caption stands on its bottom, leaving 6 units between
    // them.
    Button* b = Ui::CreateButton("Button", root, Ui::AnchoredAt({0.5f, 1}, {0, 0}, {88, 88}),
                                 {.label = glyph,
                                  .color = Palette::kSecondary,
                                  .pressedColor = Palette::kSecondaryPressed,
                                  .radius = 44,
                                  .fontSize = 44});
    LocalizedLabel("Caption", root, Ui::AnchoredAt({0.5f, 0}, {0, 0}, {120, 36}), caption,
                   {.fontSize = 22, .color = Palette::kPanelBorder, .bestFit = true, .wrap = false});
    // Returned so the caller can attach its own click listener; none is added here.
    return b;
}

/// A drawing of a board, for a card whose picture is missing.
void PlainBoard(GameObject* preview, Color wood, Color lines, int n) {
    Ui::CreateImage("Wood", preview, Ui::Stretch(), wood, Sprites::Rounded(20), ImageType::Sliced);
    for (int i = 1; i < n; ++i) {
        // Places line i at the fraction i / n of the board, so n counts cells, not lines: n = 4
        // draws lines at 0.25, 0.5 and 0.75 each way, and n below 2 draws none. The anchors span 8
        // to 92 percent of the board, and the size adds the 2-unit thickness.
        const float f = static_cast<float>(i) / static_cast<float>(n);
        Ui::CreateImage("Line", preview, {{0.08f, f}, {0.92f, f}, {0.5f, 0.5f}, {0, 0}, {0, 2}}, lines)
            ->raycastTarget = false;
        Ui::CreateImage("Line", preview, {{f, 0.08f}, {f, 0.92f}, {0.5f, 0.5f}, {0, 0}, {2, 0}}, lines)
            ->raycastTarget = false;
    }
}

// What MapCard needs for one card. The title and info are localization keys, while players is
// shown as written. The two colours and gridLines come into play when the preview picture can't be
// loaded, and gridLines is the n of PlainBoard. The text members don't own their characters, so
// they must point at storage that outlives the descriptor.
struct CardDesc {
    const char* name;
    std::string_view title;
    std::string_view info;
    const char* players;
    const char* preview;
    Color wood;
    Color lines;
    int gridLines;
};

GameObject* MapCard(UiSystem& ui, GameObject* content, const CardDesc& d) {
    GameObject* card = Ui::CreatePanel(d.name, content, Ui::Centered(kCardSize));
    GameObject* preview =
        Ui::CreateElement("Preview", card, Ui::AnchoredAt({0.5f, 1}, {0, -20}, kPreviewSize));
    // An empty name means there is no usable picture, and the card then gets the drawn board.
    // Either way the preview takes no pointer hits, apart from the board's wood, whose setting is
    // left as created.
    const std::string sprite = PreviewSprite(ui, d.preview, 20);
    if (!sprite.empty())
        Ui::CreateImage("Picture", preview, Ui::Stretch(), {1, 1, 1, 1}, sprite)->raycastTarget = false;
    else
        PlainBoard(preview, d.wood, d.lines, d.gridLines);
    // The card's words in one group, which fades while the card only peeks in at the pager's side.
    GameObject* words = Ui::CreateElement("Words", card, Ui::Stretch());
    // The group covers the entire card, so it must not block hits, or it would come between the
    // pointer and what lies beneath.
    words->AddComponent<OpacityGroup>()->blocksHits = false;
    GameObject* chip = Ui::CreateElement("Players", words, Ui::AnchoredAt({0, 1}, {36, -36}, {132, 48}));
    Ui::CreateImage("Chip", chip, Ui::Stretch(), Palette::kChipOnTable, Sprites::Rounded(16),
                    ImageType::Sliced)
        ->raycastTarget = false;
    Ui::CreateLabel("Label", chip, Ui::Stretch(8, 2, 8, 2),
                    {.text = d.players,
                     .fontSize = 24,
                     .color = Palette::kPanel,
                     .bold = true,
                     .bestFit = true,
                     .wrap = false});
    // Measured from the card's bottom edge, the title fills 122 to 186 and the info 36 to 116. The
    // preview ends at 580 - 20 - 336 = 224, so the three don't overlap; a change to kCardSize or
    // kPreviewSize has to keep it so.
    LocalizedLabel("Title", words, Ui::AnchoredAt({0.5f, 0}, {0, 122}, {470, 64}), d.title,
                   {.fontSize = 42, .color = Palette::kText, .bold = true, .bestFit = true, .wrap = false});
    LocalizedLabel("Info", words, Ui::AnchoredAt({0.5f, 0}, {0, 36}, {460, 80}), d.info,
                   {.fontSize = 26, .color = Palette::kMutedText, .bestFit = true});
    return card;
}

UIPagingViewController* MapPager(UiSystem& ui, GameObject* canvas, UIPageControl* dots) {
    GameObject* root = Ui::CreateElement("MapPager", canvas, Ui::Top(600, 196));
    auto* scroll = root->AddComponent<ScrollView>();
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->movementType = MovementType::Elastic;
    // Zero alpha makes the viewport invisible, but its raycastTarget isn't switched off as on the
    // decorative images, so a drag that starts between two cards can still land on it. RectMask
    // clips the row of cards to this area.
    UiImage* viewport = Ui::CreateImage("Viewport", root, Ui::Stretch(), {1, 1, 1, 0});
    viewport->gameObject()->AddComponent<RectMask>();
    // Anchored to the viewport's left edge with full height and no width of its own. The size
    // fitter sets the width from the grid: four cards take 4 * 520 + 3 * 24 = 2152. The pivot at
    // the left makes that width grow to the right, so the first card stays at the start.
    GameObject* content =
        Ui::CreateElement("Content", viewport->gameObject(), {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = kCardSize;
    grid->spacing = {kCardSpacing, 0};
    grid->constraint = GridConstraint::FixedRowCount;
    grid->constraintCount = 1;
    content->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    scroll->viewport = Handle<RectTransform>(viewport->gameObject()->GetComponent<RectTransform>());
    scroll->content = Handle<RectTransform>(content->GetComponent<RectTransform>());

    // Page order is map order: Go board, Janggi board, Line, Stage.
    const CardDesc cards[] = {
        {"Card_Baduk", T::BadukName, T::BadukInfo, "1P · 2P", Robby::kCardPreviews[0], Palette::kGoWood,
         Palette::kGoLines, 9},
        {"Card_Janggi", T::JanggiName, T::JanggiInfo, "1P · 2P", Robby::kCardPreviews[1],
         Palette::kJanggiWood, Palette::kJanggiLines, 8},
        {"Card_Line", T::LineName, T::LineInfo, "2-6P", Robby::kCardPreviews[2], Palette::kGoGrain,
         Palette::kPanel, 2},
        {"Card_Stage", T::StageName, T::StageInfo, "1P", Robby::kCardPreviews[3], Palette::kGoWood,
         Palette::kDanger, 4},
    };
    // The cards become children of the content in array order, and the single-row grid lays them
    // out in that order. Moving an entry therefore moves its page, and its preview index has to
    // travel with it.
    for (const auto& c : cards) MapCard(ui, content, c);

    auto* pager = root->AddComponent<UIPagingViewController>();
    // The pager and the peek component get the same content root and so work on the same cards;
    // the cards are already in place when both are added.
    pager->gbj_ContentRoot = Handle<GameObject>(content);
    auto* peek = root->AddComponent<Container::UI::UIPagerPeek>();
    peek->viewport = Handle<RectTransform>(viewport->gameObject()->GetComponent<RectTransform>());
    peek->gbj_ContentRoot = Handle<GameObject>(content);
    pager->pageControl = Handle<UIPageControl>(dots);
    return pager;
}

UIPageControl* PageDots(GameObject* canvas) {
    GameObject* row = Ui::CreateElement("PageDots", canvas, Ui::Top(24, 812));
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 16;
    layout->childAlignment = TextAnchor::MiddleCenter;
    auto* group = row->AddComponent<ToggleGroup>();
    // One dot is built here and handed to the page control as toggle_Base. The row's layout group
    // centres the dots it holds and keeps them 16 units apart.
    UiImage* dot = Ui::CreateImage("Dot", row, Ui::Centered({20, 20}), Palette::kGlassDot, Sprites::Circle());
    auto* toggle = dot->gameObject()->AddComponent<Toggle>();
    toggle->interactable = false;  // the dots only show where the pager is
    UiImage* on =
        Ui::CreateImage("On", dot->gameObject(), Ui::Stretch(), Palette::kPrimary, Sprites::Circle());
    on->raycastTarget = false;
    toggle->graphic = Handle<Graphic>(on);
    toggle->targetGraphic = Handle<Graphic>(dot);
    toggle->SetGroup(group);
    // Placed under the canvas and not in the row, where the layout group would give it a slot like
    // a dot.
    auto* control = GameObject::Create("PageControl", &canvas->transform())->AddComponent<UIPageControl>();
    control->toggle_Base = Handle<Toggle>(toggle);
    return control;
}

ToggleDesc ModeToggle(bool on, ToggleGroup* group) {
    return {.isOn = on,
            .group = group,
            .offColor = Palette::kToggleOffOnTable,
            .onColor = Palette::kSecondary,
            .offTextColor = Palette::kPanelBorder,
            .onTextColor = Palette::kWhite,
            .radius = 22,
            .fontSize = 30};
}

/// The option groups: play mode for the duels, a note for Line, the next level for Stage.
void OptionGroups(GameObject* canvas, Pvp::UIPlayMode* mode) {
    // The three groups share this one rectangle and would cover each other if shown together. They
    // go into mode->toggles at the end, through which UIPlayMode can reach them.
    const RectDesc area = Ui::Top(96, 856, 60);
    GameObject* duel = Ui::CreateElement("DuelOptions", canvas, area);
    Ui::CreateImage("Back", duel, Ui::Stretch(), Palette::kGlassFaint, Sprites::Rounded(28),
                    ImageType::Sliced);
    auto* group = duel->AddComponent<ToggleGroup>();
    // Each toggle takes one half of the box, shrunk by 12 and shifted 2 towards the middle. That
    // leaves 6 + 2 = 8 units at the outer side and 6 - 2 = 4 at the inner, so the gap between the
    // two is also 8.
    Toggle* com =
        LocalizedToggle("Toggle_1PvsCom", duel, {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {2, 0}, {-12, -12}},
                        T::VsComputer, ModeToggle(true, group));
    Toggle* two =
        LocalizedToggle("Toggle_1Pvs2P", duel, {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {-2, 0}, {-12, -12}},
                        T::TwoPlayers, ModeToggle(false, group));
    mode->toggle_1pvsCom = Handle<Toggle>(com);
    mode->toggle_1pvs2p = Handle<Toggle>(two);
    Handle<Pvp::UIPlayMode> h(mode);
    // Changing the choice fires both toggles, one going off and one going on. Reacting to the one
    // going on gives a single mode change per switch.
    com->onValueChanged.AddListener([h](bool on) {
        if (on && h) h->OnToggleValueChanged(static_cast<int>(EnumManager::PlayerMode::ePvsCom));
    });
    two->onValueChanged.AddListener([h](bool on) {
        if (on && h) h->OnToggleValueChanged(static_cast<int>(EnumManager::PlayerMode::ePvsP));
    });

    GameObject* line = Ui::CreateElement("LineOptions", canvas, area);
    Ui::CreateImage("Back", line, Ui::Stretch(), Palette::kGlassFaint, Sprites::Rounded(28),
                    ImageType::Sliced);
    LocalizedLabel("Note", line, Ui::Stretch(24, 8, 24, 8), T::LinePlayers,
                   {.fontSize = 30, .color = Palette::kPanelBorder, .bestFit = true, .wrap = false});

    GameObject* stage = Ui::CreateElement("StageOptions", canvas, area);
    Ui::CreateImage("Back", stage, Ui::Stretch(), Palette::kGlassFaint, Sprites::Rounded(28),
                    ImageType::Sliced);
    LocalizedLabel("Note", stage, Ui::Centered({360, 64}, {-54, 0}), T::StageNext,
                   {.fontSize = 30,
                    .color = Palette::kPanelBorder,
                    .alignment = TextAnchor::MiddleRight,
                    .bestFit = true,
                    .wrap = false});
    // The note spans -234 to 126 around the middle and this bubble 142 to 230, so the pair reads
    // as one line with a gap of 16, close to centred.
    GameObject* bubble = Ui::CreateElement("Number", stage, Ui::Centered({88, 64}, {186, 0}));
    Ui::CreateImage("Back", bubble, Ui::Stretch(), Palette::kPrimary, Sprites::Rounded(22),
                    ImageType::Sliced);
    // Read once, while the scene is built. No saved value shows 1, and the max turns a saved zero
    // or negative number into 1 as well.
    Ui::CreateLabel("Label", bubble, Ui::Stretch(),
                    {.text = std::to_string(std::max(1, Prefs::GetInt("STAGE_NUMBER", 1))),
                     .fontSize = 34,
                     .color = Palette::kWhite,
                     .bold = true,
                     .wrap = false});

    // The list carries no names, so its order is the contract with UIPlayMode: duel, line, stage.
    // The two duel boards share the first entry, which is why four cards need three groups.
    mode->toggles = {Handle<GameObject>(duel), Handle<GameObject>(line), Handle<GameObject>(stage)};
}

void LevelPanel(UiSystem& ui, GameObject* canvas, Pvp::UIPlayMode* mode) {
    GameObject* panel = Ui::CreateElement("LevelPanel", canvas, Ui::Top(72, 968, 60));
    Ui::CreateImage("Back", panel, Ui::Stretch(), Palette::kGlassFaint, Sprites::Rounded(28),
                    ImageType::Sliced);
    // From the left the caption fills 22 to 172 and the master toggle 180 to 292; the stars are
    // placed from the right edge.
    mode->text_ComLevel =
        Handle<Text>(Ui::CreateLabel("Caption", panel, {{0, 0}, {0, 1}, {0, 0.5f}, {22, 0}, {150, 0}},
                                     {.text = "AI Level : 3",
                                      .fontSize = 30,
                                      .color = Palette::kPanel,
                                      .alignment = TextAnchor::MiddleLeft,
                                      .bold = true,
                                      .bestFit = true,
                                      .wrap = false}));
    const std::string star = StarSprite(ui);
    Handle<Pvp::UIPlayMode> h(mode);
    // Beside the stars, the thinking computer instead of a level.
    Toggle* master =
        LocalizedToggle("Toggle_Master", panel, Ui::AnchoredAt({0, 0.5f}, {180, 0}, {112, 50}), T::Master,
                        {.offColor = Palette::kToggleOffOnTable,
                         .onColor = Palette::kPrimary,
                         .offTextColor = Palette::kPanelBorder,
                         .onTextColor = Palette::kWhite,
                         .radius = 18,
                         .fontSize = 26});
    // Skips the call when the mode already has this state, so setting the toggle to match the mode
    // doesn't call back into it.
    master->onValueChanged.AddListener([h](bool on) {
        if (h && h->IsMaster() != on) h->MasterCheck(on);
    });
    mode->toggle_Master = Handle<Toggle>(master);
    for (int i = 0; i < kStars; ++i) {
        // Counts back from the right edge so that the last star ends 22 units inside it: star 1
        // sits at -22 - 4 * 56 = -246 and star 5 at -22. Slots of 52 on a step of 56 leave gaps of
        // 4.
        const Vec2 at{-22 - (kStars - 1 - i) * 56.0f, 0};
        GameObject* slot = Ui::CreateElement("StarSlot" + std::to_string(i + 1), panel,
                                             Ui::AnchoredAt({1, 0.5f}, at, {52, 52}));
        // The same star shape at full slot size, behind a star inset by 5 on each side, shows as a
        // rim. It ignores the pointer so that the star in front, which carries the button, gets
        // the click.
        Ui::CreateImage("Rim", slot, Ui::Stretch(), Palette::kGoGrain, star)->raycastTarget = false;
        UiImage* img = Ui::CreateImage("Star", slot, Ui::Stretch(5, 5, 5, 5), {1, 1, 1, 1}, star);
        auto* b = img->gameObject()->AddComponent<Button>();
        b->targetGraphic = Handle<Graphic>(img);
        // Levels count from 1. The value is copied into the listener, which runs long after the
        // loop has ended.
        const int level = i + 1;
        b->onClick.AddListener([h, level] {
            if (h) h->OnClickedStar(level);
        });
        // Appended in level order, so index 0 holds the star for level 1.
        mode->comLevel.push_back(Handle<GameObject>(img->gameObject()));
    }
    // The star images are white, in pixels and in tint, so a colour set on them shows unchanged.
    // The filled colour is handed to the mode here rather than set on the images.
    mode->color_star = Palette::kPrimary;
    mode->gbj_level = Handle<GameObject>(panel);
}

/// The how-to-play panel (the video service's root), hidden until asked for.
void HowToPlayPanel(Container::Video::VideoManager* video) {
    // Uses a canvas of its own with order 50, against 0 for the lobby's, so the panel covers the
    // lobby. Hiding works on the root inside it, and the canvas itself stays active.
    GameObject* canvas = Ui::CreateCanvas("HowToPlayCanvas", 50);
    GameObject* root = Ui::CreateElement("HowToPlayPanel", canvas, Ui::Stretch());
    Ui::CreateImage("Dim", root, Ui::Stretch(-2000, -2000, -2000, -2000), Palette::kBackdrop);
    // Opaque: the lobby behind must not show through the film.
    GameObject* panel =
        Ui::CreatePanel("Panel", root, Ui::Centered({648, 700}, {0, 20}), {.fill = Palette::kPanel});
    LocalizedLabel("Title", panel, Ui::Top(64, 36, 40), T::HowToPlay,
                   {.fontSize = 46, .color = Palette::kText, .bold = true});
    // 592 by 333 is 16:9. In the 700-high panel the frame ends 124 + 333 = 457 from the top and
    // the hint begins at 700 - 228 = 472, so a taller frame would run into the hint.
    GameObject* frame = Ui::CreateElement("Frame", panel, Ui::AnchoredAt({0.5f, 1}, {0, -124}, {592, 333}));
    Ui::CreateImage("Back", frame, Ui::Stretch(), Palette::kTableBottom, Sprites::Rounded(18),
                    ImageType::Sliced);
    auto* screen = Ui::CreateElement("Screen", frame, Ui::Stretch(8, 8, 8, 8))->AddComponent<RawImage>();
    screen->raycastTarget = false;
    // Created after the screen, so it lies over the film area. It starts hidden, and its handle
    // goes to the video manager below.
    Text* message = Ui::CreateLabel("Message", frame, Ui::Stretch(32, 24, 32, 24),
                                    {.text = std::string(Container::Localization::Keys::VideoMissing),
                                     .fontSize = 30,
                                     .color = Palette::kPanelBorder});
    message->gameObject()->SetActive(false);
    LocalizedLabel("Hint", panel, Ui::AnchoredAt({0.5f, 0}, {0, 152}, {560, 76}), T::HowToPlayHint,
                   {.fontSize = 28, .color = Palette::kMutedText, .bestFit = true});
    Button* close = LocalizedButton(
        "CloseButton", panel, Ui::Bottom({300, 96}, 32), Container::Localization::Keys::ButtonClose,
        {.color = Palette::kSecondary, .pressedColor = Palette::kSecondaryPressed});
    Handle<Container::Video::VideoManager> h(video);
    // Stops before hiding: the clip is set to loop, so it has no end of its own to rely on once
    // the panel is gone from view.
    close->onClick.AddListener([h] {
        if (!h) return;
        h->StopVideo();
        h->Hide();
    });
    root->SetActive(false);

    video->root = Handle<GameObject>(root);
    video->mScreen = Handle<RawImage>(screen);
    video->txt_Message = Handle<Text>(message);
}
}  // namespace

void BuildRobbyScene(Scene&) {
    // Checked before the first object is created, so a failed build leaves no half-made lobby
    // behind.
    UiSystem* ui = UiSystem::Find();
    if (!ui) {
        Log::Error("Lobby: the UI is not installed");
        return;
    }
    TableCamera();
    auto* manager = GameObject::Create("PvpRobbyManager")->AddComponent<Pvp::PvpRobbyManager>();
    manager->alNum = 5;
    auto* mode = GameObject::Create("UIPlayMode")->AddComponent<Pvp::UIPlayMode>();
    auto* gameMode = GameObject::Create("UIGameMode")->AddComponent<Pvp::UIGameMode>();

    GameObject* canvas = Ui::CreateCanvas("RobbyCanvas", 0);
    // The title keeps clear of the three round buttons beside it; the tagline runs under their captions.
    Ui::CreateLabel("Title", canvas, Ui::Top(84, 44, 204),
                    {.text = "Stoneflick",
                     .fontSize = 58,
                     .color = Palette::kPanel,
                     .bold = true,
                     .bestFit = true,
                     .wrap = false});
    LocalizedLabel("Tagline", canvas, Ui::Top(32, 164, 60), T::Tagline,
                   {.fontSize = 24, .color = Palette::kPanelBorder, .bestFit = true, .wrap = false});
    // One handle is copied into the how-to-play, rate and start listeners. Each tests it when
    // clicked and does nothing if the manager is gone.
    Handle<Pvp::PvpRobbyManager> hm(manager);
    IconButton("HowToPlay", canvas, {0, 1}, 20, "?", T::HowToPlay)->onClick.AddListener([hm] {
        if (hm) hm->OnClicked_HowToPlay();
    });
    IconButton("Rate", canvas, {1, 1}, -104, "★", T::Rate)->onClick.AddListener([hm] {
        if (hm) hm->OnClicked_GoPlayStore();
    });
    Container::Shell::SettingsScreen* settings = Container::Shell::BuildSettingsScreen();
    Button* gear = Container::Shell::GearButton(canvas);
    gear->onClick.AddListener([hs = Handle<Container::Shell::SettingsScreen>(settings)] {
        if (hs) hs->Open();
    });

    // The dots come before the pager because MapPager stores the page control in it. The same
    // control and pager are given to UIGameMode further down.
    UIPageControl* dots = PageDots(canvas);
    UIPagingViewController* pager = MapPager(*ui, canvas, dots);
    OptionGroups(canvas, mode);
    LevelPanel(*ui, canvas, mode);

    // Created before the button so that it is drawn behind it. It reaches 20 units past the button
    // at the sides and top and 18 below, and with raycastTarget off that margin doesn't take
    // clicks.
    UiImage* glow = Ui::CreateImage("StartShadow", canvas, Ui::Bottom({600, 150}, 70), Palette::kShadowCard,
                                    Sprites::Shadow(22, 18), ImageType::Sliced);
    glow->raycastTarget = false;
    Button* start = LocalizedButton(
        "StartButton", canvas, Ui::Bottom({560, 112}, 88), T::Play,
        {.color = Palette::kPrimary, .pressedColor = Palette::kPrimaryPressed, .radius = 22, .fontSize = 42});
    start->onClick.AddListener([hm] {
        if (hm) hm->OnClicked_Start();
    });
    Container::Shell::BuildTipsTicker(canvas);

    gameMode->viewController = Handle<UIPagingViewController>(pager);
    gameMode->pageController = Handle<UIPageControl>(dots);
    gameMode->uiPlayMode = Handle<Pvp::UIPlayMode>(mode);

    GameObject* videoObj = GameObject::Create("VideoManager");
    auto* player = videoObj->AddComponent<Container::Video::VideoClipPlayer>();
    player->clip = Robby::kHowToPlayVideo;
    player->isLooping = true;
    auto* video = videoObj->AddComponent<Container::Video::VideoManager>();
    video->mVideoPlayer = Handle<Container::Video::VideoClipPlayer>(player);
    // Comes last because it fills in the manager's root, screen and message, and its close button
    // needs the manager to exist.
    HowToPlayPanel(video);
}

void RegisterRobbyScene() { SceneManager::Register("AlPvP_Robby", BuildRobbyScene); }
