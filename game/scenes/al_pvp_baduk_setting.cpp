/*
 * Builds the placement screen and hands its parts to one PvPPositionSetter. The setter is created
 * before the marks and the canvas parts, because the functions that make them store handles in it
 * and bind buttons to its methods. On the canvas the count chooser, the title and the home button
 * start visible; the chips, touch hints and start row, like the glow on the board, are built
 * inactive and reached later through those handles. The marks on the board are flat quads stacked
 * in small height steps around kSurface.
 */
#include "game/scenes/al_pvp_baduk_setting.h"

#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/core/enum_manager.h"
#include "game/modes/duel/duel_look.h"
#include "game/modes/duel/duel_scene_kit.h"
#include "game/modes/duel/duel_texts.h"
#include "game/modes/duel/pvp_position_setter.h"
#include "game/services/localization_keys.h"
#include "game/services/localization_text.h"
#include "game/ui/palette.h"

namespace {
using namespace Pvp;
namespace Look = Pvp::Look;
namespace Keys = Container::Localization::Keys;
using Container::Localization::LocalizedButton;
using Container::Localization::LocalizedLabel;

// The placement halves: inside the computer's own rectangle's mirror and its twin, clear of the edges.
constexpr float kAreaHalfX = 4.5f, kAreaNearZ = 0.5f, kAreaFarZ = 4.5f;
// Base height of the marks, 0.004 above the board top so that they don't fight with it for depth.
// Over it lie the tint at +0.001, the shade at +0.002, the centre line at +0.004 and the glow at
// +0.006; they overlap, so keep the heights distinct.
constexpr float kSurface = Look::kBoardTop + 0.004f;

/// A tagged, invisible tap target lying on one half of the board, with a faint tint that shows it.
eng::GameObject* MakeArea(const char* tag, float zSign, bool shown) {
    eng::GameObject* area = eng::GameObject::Create(tag);
    area->tag = tag;
    const float depth = kAreaFarZ - kAreaNearZ;
    // The box runs from kAreaNearZ to kAreaFarZ on its half: the depth is 4, so the centre lies at
    // 0.5 + 2 = 2.5, and zSign turns that into -2.5 for side 1.
    area->transform().localPosition = {0, kSurface - 0.002f, zSign * (kAreaNearZ + depth * 0.5f)};
    auto* box = area->AddComponent<eng::BoxCollider>();
    box->size = {kAreaHalfX * 2, 0.004f, depth};
    // A trigger is no solid surface, so nothing on the board rests on it or is pushed by it.
    box->isTrigger = true;
    // Only the tint depends on `shown`; the collider and the tag are there either way.
    if (shown) {
        eng::GameObject* tint = eng::GameObject::Create("Tint", &area->transform());
        tint->transform().localPosition = {0, 0.003f, 0};
        // 9.8 by 4.8 against the box's 9 by 4. With a decal mesh one unit wide the tint goes 0.4
        // past the tap limits, yet stops 0.1 short of the centre line.
        tint->transform().localScale = {kAreaHalfX * 2 + 0.8f, 1, depth + 0.8f};
        auto* mr = tint->AddComponent<eng::MeshRenderer>();
        mr->meshName = Look::kDecalMesh;
        mr->materialName = Look::kLineMaterial;
        mr->color = eng::Color(1.0f, 0.98f, 0.92f, 0.24f);
        mr->castShadows = false;
    }
    return area;
}

eng::GameObject* MakeQuad(const char* name, eng::Transform* parent, eng::Vec3 at, eng::Vec3 scale,
                          const char* material, eng::Color color) {
    eng::GameObject* g = eng::GameObject::Create(name, parent);
    g->transform().localPosition = at;
    g->transform().localScale = scale;
    auto* mr = g->AddComponent<eng::MeshRenderer>();
    mr->meshName = Look::kDecalMesh;
    mr->materialName = material;
    mr->color = color;
    mr->castShadows = false;
    return g;
}

template <class F>
void OnClick(eng::Button* b, PvPPositionSetter* setter, F method) {
    // The listener holds a Handle instead of the raw pointer, so a click that comes after the
    // setter is gone does nothing.
    eng::Handle<PvPPositionSetter> h(setter);
    b->onClick.AddListener([h, method] {
        if (PvPPositionSetter* s = h.Get()) (s->*method)();
    });
}

const eng::ButtonDesc kSecondary{
    .color = Palette::kSecondary, .pressedColor = Palette::kSecondaryPressed, .fontSize = 28};
const eng::ButtonDesc kPrimary{.fontSize = 40};

/// A side's "stones left" chip.
eng::GameObject* MakeRemainingChip(const char* name, eng::GameObject* canvas, eng::Vec2 anchor, eng::Vec2 at,
                                   int side, eng::Text** number) {
    // The chip is the return value, while its count label goes back through `number`, because the
    // setter needs a handle to each.
    eng::UiImage* bg =
        eng::Ui::CreateImage(name, canvas, eng::Ui::AnchoredAt(anchor, at, {330, 96}), eng::Color(1, 1, 1, 1),
                             Look::ChipOnSprite(side, false), eng::ImageType::Sliced);
    eng::GameObject* chip = bg->gameObject();
    eng::UiImage* marker =
        eng::Ui::CreateImage("Marker", chip, eng::Ui::AnchoredAt({0, 0.5f}, {16, 0}, {68, 68}),
                             eng::Color(1, 1, 1, 1), Look::MarkerSprite(side, false));
    marker->raycastTarget = false;
    LocalizedLabel("Label", chip, eng::Ui::AnchoredAt({0, 0.5f}, {96, 0}, {130, 60}), Texts::StonesLeft,
                   {.fontSize = 28,
                    .color = Palette::kText,
                    .alignment = eng::TextAnchor::MiddleLeft,
                    .bold = true,
                    .bestFit = true,
                    .wrap = false});
    eng::Text* n = eng::Ui::CreateLabel("Count", chip, eng::Ui::AnchoredAt({1, 0.5f}, {-22, 2}, {100, 80}),
                                        {.text = "0",
                                         .fontSize = 56,
                                         .color = side == 0 ? Palette::kBlackStone : Palette::kText,
                                         .alignment = eng::TextAnchor::MiddleRight,
                                         .bold = true,
                                         .wrap = false});
    n->outlineWidth = 2;
    n->outlineColor = eng::Color(1, 1, 1, 0.9f);
    *number = n;
    chip->SetActive(false);
    return chip;
}

/// A blinking ring that shows where to tap.
eng::GameObject* MakeHint(const char* name, eng::GameObject* canvas) {
    // One root carries both parts, so they show and move together: the 130-high ring at the top
    // and the 50-high label at the bottom fit its height of 190.
    eng::GameObject* hint = eng::Ui::CreateElement(name, canvas, eng::Ui::Centered({150, 190}));
    eng::UiImage* ring =
        eng::Ui::CreateImage("Ring", hint, eng::Ui::AnchoredAt({0.5f, 1}, {0, 0}, {130, 130}),
                             Palette::kHintRing, Look::HintRingSprite());
    // The hint lies over the spot to tap, so neither the ring nor the label may catch the tap
    // meant for the board.
    ring->raycastTarget = false;
    auto* pulse = ring->gameObject()->AddComponent<DuelPulse>();
    pulse->period = 1.0f;
    pulse->minAlpha = 0.55f;
    pulse->maxAlpha = 1.0f;
    pulse->scaleAmount = 0.18f;
    eng::Text* label =
        LocalizedLabel("Label", hint, eng::Ui::AnchoredAt({0.5f, 0}, {0, 0}, {220, 50}), Texts::Tap,
                       {.fontSize = 30, .color = Palette::kPanel, .bold = true, .wrap = false});
    label->outlineWidth = 2;
    label->outlineColor = eng::Color(0, 0, 0, 0.6f);
    label->raycastTarget = false;
    hint->SetActive(false);
    return hint;
}

/// The tap areas, the centre line, the glow over the computer's half and the markers' root.
void MakeBoardMarks(PvPPositionSetter& setter, bool twoPeople) {
    MakeArea("MyArea", -1, true);
    // Side 2's area is made against the computer too, only without its tint.
    MakeArea("2PArea", 1, twoPeople);
    const float lineWidth = Look::kGoBoardSize - 1.2f;
    eng::GameObject* line = MakeQuad("Line", nullptr, {0, kSurface + 0.004f, 0}, {lineWidth, 1, 0.07f},
                                     Look::kLineMaterial, eng::Color(0, 0, 0, 1));
    // The computer's half dims and the border glows until side 1's stones are all placed.
    eng::GameObject* fx = eng::GameObject::Create("fx_Line");
    // With its centre a quarter of the board away and a depth of half the board, the shade covers
    // z from 0 to the far edge, which is side 2's half.
    MakeQuad("Shade", &fx->transform(), {0, kSurface + 0.002f, Look::kGoBoardSize * 0.25f},
             {Look::kGoBoardSize, 1, Look::kGoBoardSize * 0.5f}, Look::kLineMaterial,
             eng::Color(0.05f, 0.04f, 0.06f, 0.28f));
    eng::GameObject* glow =
        MakeQuad("Glow", &fx->transform(), {0, kSurface + 0.006f, 0}, {lineWidth, 1, 0.45f},
                 Look::kGlowMaterial, eng::Color(1.0f, 0.62f, 0.3f, 0.8f));
    glow->AddComponent<DuelPulse>();
    fx->SetActive(false);
    setter.root_Al = eng::Handle<eng::GameObject>(eng::GameObject::Create("Markers"));
    setter.Line = eng::Handle<eng::GameObject>(line);
    setter.fx_Line = eng::Handle<eng::GameObject>(fx);
    // Indexed by side: 0 is black, 1 is white.
    setter.al_mat = {{Look::kStoneMaterial, Palette::kBlackStone},
                     {Look::kStoneMaterial, Palette::kWhiteStone}};
}

/// The home button, the title, each side's chip and touch hint.
void MakeSideParts(eng::GameObject* canvas, PvPPositionSetter& setter) {
    eng::Button* home = LocalizedButton("btn_Home", canvas, eng::Ui::AnchoredAt({0, 1}, {24, -28}, {170, 84}),
                                        Keys::ButtonGoHome, kSecondary);
    OnClick(home, &setter, &PvPPositionSetter::GoHome);
    eng::Text* title = LocalizedLabel(
        "Title", canvas, eng::Ui::AnchoredAt({0.5f, 1}, {0, -150}, {640, 60}), Texts::PlaceHint,
        {.fontSize = 34, .color = Palette::kPanel, .bold = true, .bestFit = true, .wrap = false});
    // With bestFit on, a longer translation shrinks from 34 down to 20 at the least to stay on its
    // single line.
    title->minSize = 20;
    title->maxSize = 34;
    title->shadowOffset = {0, -2};
    title->raycastTarget = false;

    // Filled in by MakeRemainingChip, so the text handles can only be made after both chips.
    eng::Text* n1 = nullptr;
    eng::Text* n2 = nullptr;
    setter.panel_1ps =
        eng::Handle<eng::GameObject>(MakeRemainingChip("panel_1ps", canvas, {0.5f, 0}, {0, 214}, 0, &n1));
    setter.panel_2ps =
        eng::Handle<eng::GameObject>(MakeRemainingChip("panel_2ps", canvas, {0.5f, 1}, {0, -250}, 1, &n2));
    setter.text_1psNum = eng::Handle<eng::Text>(n1);
    setter.text_2psNum = eng::Handle<eng::Text>(n2);
    // Index 0 is side 1's hint. Both are made at the canvas centre; the spots they point at are
    // not set here.
    setter.info_Touch = {eng::Handle<eng::GameObject>(MakeHint("info_Touch_1P", canvas)),
                         eng::Handle<eng::GameObject>(MakeHint("info_Touch_2P", canvas))};
}

/// The start row appears once every stone is placed: start (primary) and place again (secondary).
void MakeStartRow(eng::GameObject* canvas, PvPPositionSetter& setter) {
    // Buttons of 220 and 350 at the two ends of a row 600 wide leave 30 between them.
    eng::GameObject* row =
        eng::Ui::CreateElement("btn_Start", canvas, eng::Ui::AnchoredAt({0.5f, 0}, {0, 56}, {600, 112}));
    eng::Button* again =
        LocalizedButton("btn_RePosition", row, eng::Ui::AnchoredAt({0, 0.5f}, {0, 0}, {220, 100}),
                        Texts::PlaceAgain, kSecondary);
    eng::Button* start =
        LocalizedButton("btn_GameStart", row, eng::Ui::AnchoredAt({1, 0.5f}, {0, 0}, {350, 112}),
                        Keys::ButtonStart, kPrimary);
    row->SetActive(false);
    OnClick(start, &setter, &PvPPositionSetter::StartGame);
    OnClick(again, &setter, &PvPPositionSetter::RePosition);
    // btn_Start is the whole row, not the start button, so switching it shows or hides both
    // buttons at once.
    setter.btn_Start = eng::Handle<eng::GameObject>(row);
}

/// A round arrow of the count chooser.
eng::Button* ArrowButton(const char* name, eng::GameObject* panel, float x, const char* glyph) {
    // The radius of 56 is half the side of 112, which makes the button a circle; a new size needs
    // a new radius.
    return eng::Ui::CreateButton(name, panel, eng::Ui::Centered({112, 112}, {x, 20}),
                                 {.label = glyph,
                                  .color = Palette::kSecondary,
                                  .pressedColor = Palette::kSecondaryPressed,
                                  .radius = 56,
                                  .fontSize = 40});
}

/// The count chooser over a dimmed board.
void MakeCountChooser(eng::GameObject* canvas, PvPPositionSetter& setter) {
    // This root holds both the dim layer and the panel, and it is what the setter gets as
    // panel_AlCnt, so hiding it clears both.
    eng::GameObject* chooser = eng::Ui::CreateElement("panel_AlCnt", canvas, eng::Ui::Stretch());
    eng::Ui::CreateImage("Dim", chooser, eng::Ui::Stretch(), eng::Color(0, 0, 0, 0.55f));
    eng::GameObject* panel = eng::Ui::CreatePanel("Panel", chooser, eng::Ui::Centered({600, 520}, {0, -40}));
    LocalizedLabel("Title", panel, eng::Ui::Top(64, 40, 40), Texts::StoneCount,
                   {.fontSize = 50, .color = Palette::kText, .bold = true, .wrap = false});
    LocalizedLabel("Body", panel, eng::Ui::Top(44, 118, 40), Texts::StoneCountBody,
                   {.fontSize = 28, .color = Palette::kMutedText, .bestFit = true, .wrap = false});
    OnClick(ArrowButton("btn_Left", panel, -190, "◀"), &setter, &PvPPositionSetter::OnClicked_Left);
    OnClick(ArrowButton("btn_Right", panel, 190, "▶"), &setter, &PvPPositionSetter::OnClicked_Right);
    // "8" stands until other text is written through text_AlNum, so keep it equal to the count the
    // setter starts from.
    eng::Text* count = eng::Ui::CreateLabel(
        "text_AlNum", panel, eng::Ui::Centered({200, 130}, {0, 20}),
        {.text = "8", .fontSize = 110, .color = Palette::kText, .bold = true, .wrap = false});
    count->outlineWidth = 2;
    count->outlineColor = eng::Color(1, 1, 1, 0.8f);
    eng::Button* ok =
        LocalizedButton("btn_Ok", panel, eng::Ui::Bottom({320, 100}, 36), Keys::ButtonConfirm, kPrimary);
    OnClick(ok, &setter, &PvPPositionSetter::OnClicked_Ok);
    setter.panel_AlCnt = eng::Handle<eng::GameObject>(chooser);
    setter.text_AlNum = eng::Handle<eng::Text>(count);
}
}  // namespace

void BuildAlPvPBadukSetting(eng::Scene&) {
    Kit::EnsureServiceScene();
    Kit::MakeLights();
    // Runs ahead of the canvas parts, whose chips and hint rings name sprites from Look.
    Look::EnsureUiSprites();
    Kit::MakeTopDownCamera();
    Kit::MakeBoard("MapParts/DuelBadukBoard");
    auto* setter = eng::GameObject::Create("PvPPositionSetter")->AddComponent<PvPPositionSetter>();
    // The mode is read once here, so it has to be set before the scene opens.
    MakeBoardMarks(*setter, EnumManager::playerMode == EnumManager::PlayerMode::ePvsP);
    eng::GameObject* canvas = eng::Ui::CreateCanvas("SettingCanvas", 10);
    MakeSideParts(canvas, *setter);
    MakeStartRow(canvas, *setter);
    MakeCountChooser(canvas, *setter);
    // Keeps the prefab itself; no marker stands in the scene yet.
    setter->al = eng::Handle<eng::GameObject>(eng::Resources::LoadPrefab("MapParts/DuelMarkerStone"));
}

void RegisterAlPvPBadukSettingScene() {
    eng::SceneManager::Register("AlPvP_Baduk_Setting", BuildAlPvPBadukSetting);
}
