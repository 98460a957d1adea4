#include "game/modes/duel/duel_scene_kit.h"

#include <cmath>

#include "engine/anim/animation_events.h"
#include "engine/render/camera_component.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_image.h"
#include "game/camera/orbit_camera_rig.h"
#include "game/core/al_controller.h"
#include "game/modes/duel/duel_look.h"
#include "game/modes/duel/duel_texts.h"
#include "game/modes/duel/flick_aim.h"
#include "game/services/localization_text.h"
#include "game/ui/palette.h"
#include "game/ui/slide_menu_builder.h"

namespace Pvp {

// ---- DuelPulse ----

void DuelPulse::OnEnable() {
    t_ = 0;
    if (!hasBase_) {
        baseScale_ = transform().localScale;
        hasBase_ = true;
    }
}

void DuelPulse::Update() {
    t_ += eng::Time::deltaTime();
    const float s = 0.5f - 0.5f * std::cos(t_ / std::max(period, 0.05f) * 2 * eng::Mathf::PI);
    const float a = minAlpha + (maxAlpha - minAlpha) * s;
    if (auto* mesh = gameObject()->GetComponent<eng::MeshRenderer>()) mesh->color.a = a;
    if (auto* g = gameObject()->GetComponent<eng::Graphic>()) g->color.a = a;
    if (scaleAmount != 0) transform().localScale = baseScale_ * (1 + scaleAmount * (s - 0.5f));
}

namespace Kit {

void EnsureServiceScene() {
    const char* kContainer = "Container";
    if (!eng::SceneManager::IsRegistered(kContainer)) return;
    if (eng::SceneManager::GetSceneByName(kContainer).IsValid() || eng::SceneManager::IsLoading(kContainer))
        return;
    eng::SceneManager::LoadSceneAsync(kContainer, eng::LoadSceneMode::Additive);
}

void MakeLights() {
    Look::EnsureRenderAssets();
    // A warm lamp from above-front-left with soft shadows, a cool weaker fill from the other side.
    eng::GameObject* key = eng::GameObject::Create("Key Light");
    key->transform().SetEulerAngles({58, 35, 0});
    auto* keyLight = key->AddComponent<eng::Light>();
    keyLight->intensity = 1.05f;
    keyLight->shadowRadius = 10;
    keyLight->shadowSoftness = 2.0f;
    eng::GameObject* fill = eng::GameObject::Create("Fill Light");
    fill->transform().SetEulerAngles({42, 215, 0});
    auto* fillLight = fill->AddComponent<eng::Light>();
    fillLight->color = {0.66f, 0.78f, 1.0f, 1.0f};
    fillLight->intensity = 0.38f;
    fillLight->shadows = false;
    if (auto* rs = eng::RenderSystem::Find()) {
        // The lamp's pool covers the board; beyond it the floor falls into shadow.
        rs->settings.poolCentre = {0, 0};
        rs->settings.poolInner = 6.5f;
        rs->settings.poolOuter = 11.0f;
        rs->settings.poolFloor = 0.18f;
        // Two spread taps keep the stones' shadows soft; four cost a fifth of a software-GL frame more
        // for an edge the eye does not tell apart. (A 512 map lost the short stones' shadows.)
        rs->settings.shadowFilterTaps = 2;
        rs->settings.ambientColor = {0.25f, 0.24f, 0.25f};
        // Key, fill and ambient add up to about kLampSum on a surface facing up, which washed the boards
        // out to #FED492 (wood #D9B77E) and white stones to #FFFFFF. The exposure brings a board's top
        // back to its palette colour; the shoulder rolls the lamp's highlights off below white, so a
        // white stone keeps its shading. Guarded by the duel's picture tests.
        rs->settings.exposure = 1.0f / kLampSum;
        rs->settings.shoulder = 0.8f;
    }
}

namespace {
eng::Camera* AddMainCamera(eng::GameObject& g) {
    g.tag = "MainCamera";
    auto* camera = g.AddComponent<eng::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->clearFlags = eng::ClearMode::Gradient;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 200;
    return camera;
}
}  // namespace

eng::GameObject* MakeTopDownCamera() {
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->transform().localPosition = {0, kViewHeight, 0};
    cam->transform().localRotation = eng::Rotation::Euler(90, 0, 0);
    AddMainCamera(*cam);
    return cam;
}

MatchView MakeMatchCamera() {
    MatchView v;
    // The fly-in starts low behind side 1's end and rises to the straight-down match view.
    v.camera = Common::BuildOrbitCamera({.distance = 30, .pitch = 32, .yaw = 0, .fieldOfView = kFieldOfView});
    if (auto* camera = v.camera->GetComponent<eng::Camera>()) camera->clearFlags = eng::ClearMode::Gradient;
    v.navigator = v.camera->GetComponent<Common::MultiTouchCamera>();
    if (v.navigator) {
        // Two fingers hold the board's top; the view's middle stays over the board (its half is about 6
        // units), so panning can never push the board off the screen.
        v.navigator->m_fPanPlaneY = Look::kBoardTop;
        v.navigator->m_fPanMin = -kPanReach;
        v.navigator->m_fPanMax = kPanReach;
    }
    v.pivot = v.navigator ? v.navigator->m_Target.Get() : nullptr;
    v.target = eng::GameObject::Create("cam_Target");
    return v;
}

eng::GameObject* MakeBoard(const std::string& prefab) {
    eng::GameObject* tpl = eng::Resources::LoadPrefab(prefab);
    if (!tpl) return nullptr;
    return eng::Instantiate(*tpl, eng::Vector3::zero, eng::Rotation::identity);
}

SideTemplates MakeSideTemplates(eng::Transform& parent) {
    SideTemplates t;
    eng::GameObject* human = eng::GameObject::Create("BasePlayer", &parent);
    human->SetActive(false);
    auto* controller = human->AddComponent<AlController>();
    controller->pickingColor = Palette::kPickGlow;
    t.human = human->AddComponent<Player>();
    eng::GameObject* computer = eng::GameObject::Create("BaseComputer", &parent);
    computer->SetActive(false);
    t.computer = computer->AddComponent<ComputerPlayer>();
    return t;
}

namespace {
struct ChipStyle {
    eng::Color numeral;
    eng::Color outline;
};

ChipStyle StyleOf(int side, bool janggi) {
    if (janggi) return {side == 0 ? Palette::kJanggiBlue : Palette::kJanggiRed, eng::Color(1, 1, 1, 0.95f)};
    // A white numeral has no contrast on the cream chip: the white side counts in a stone grey.
    return side == 0 ? ChipStyle{Palette::kBlackStone, eng::Color(1, 1, 1, 0.9f)}
                     : ChipStyle{Palette::kWhiteSideInk, eng::Color(1, 1, 1, 0.9f)};
}

/// One side's chip: background (the turn indicator), marker, counter, name.
void MakeChip(Hud& hud, int side, bool janggi, std::string_view nameKey) {
    constexpr eng::Vec2 kSize{272, 128};
    constexpr float kInset = 20;
    const bool left = side == 0;
    const eng::Vec2 anchor{left ? 0.0f : 1.0f, 1.0f};
    eng::RectDesc rect = eng::Ui::AnchoredAt(anchor, {left ? kInset : -kInset, -kInset - 8}, kSize);
    eng::UiImage* bg =
        eng::Ui::CreateImage(left ? "Panel_1P" : "Panel_2P", hud.canvas, rect, eng::Color(1, 1, 1, 1),
                             Look::ChipOffSprite(), eng::ImageType::Sliced);
    auto* turn = bg->gameObject()->AddComponent<PvpUIMyTurn>();
    turn->sp_basic = Look::ChipOffSprite();
    turn->sp_enable = Look::ChipOnSprite(side, janggi);
    hud.panels[side] = turn;

    eng::GameObject* chip = bg->gameObject();
    const float markerX = left ? 20.0f : -20.0f;
    eng::UiImage* marker = eng::Ui::CreateImage(
        "Marker", chip, eng::Ui::AnchoredAt({left ? 0.0f : 1.0f, 0.5f}, {markerX, 0}, {84, 84}),
        eng::Color(1, 1, 1, 1), Look::MarkerSprite(side, janggi));
    marker->raycastTarget = false;
    marker->preserveAspect = true;

    const ChipStyle style = StyleOf(side, janggi);
    eng::Text* count = eng::Ui::CreateLabel(
        "Count", chip,
        eng::Ui::AnchoredAt({left ? 0.0f : 1.0f, 0.5f}, {left ? 112.0f : -112.0f, 10}, {140, 80}),
        {.text = "0",
         .fontSize = 62,
         .color = style.numeral,
         .alignment = left ? eng::TextAnchor::MiddleLeft : eng::TextAnchor::MiddleRight,
         .bold = true,
         .wrap = false});
    count->outlineWidth = 2.5f;
    count->outlineColor = style.outline;
    count->shadowOffset = {0, -2};
    count->shadowColor = eng::Color(0, 0, 0, 0.25f);
    count->raycastTarget = false;
    hud.counters[side] = count;

    eng::Text* name = Container::Localization::LocalizedLabel(
        "Name", chip,
        eng::Ui::AnchoredAt({left ? 0.0f : 1.0f, 0.0f}, {left ? 112.0f : -112.0f, 14}, {150, 32}), nameKey,
        {.fontSize = 23,
         .color = Palette::kMutedText,
         .alignment = left ? eng::TextAnchor::MiddleLeft : eng::TextAnchor::MiddleRight,
         .bold = true,
         .bestFit = true,
         .wrap = false});
    name->minSize = 14;
    name->maxSize = 23;
    name->raycastTarget = false;
}
}  // namespace

Hud MakeHud(bool janggi, std::string_view side2Key) {
    Look::EnsureUiSprites();
    Hud hud;
    hud.canvas = eng::Ui::CreateCanvas("DuelCanvas", 10);
    MakeChip(hud, 0, janggi, Texts::Player1);
    MakeChip(hud, 1, janggi, side2Key);

    // The menu: a round secondary button between the chips, three bars as its picture.
    eng::Button* menu = eng::Ui::CreateButton(
        "btn_Menu", hud.canvas, eng::Ui::AnchoredAt({0.5f, 1}, {0, -44}, {92, 92}),
        {.color = Palette::kSecondary, .pressedColor = Palette::kSecondaryPressed, .radius = 46});
    if (auto* label = menu->gameObject()->transform().Find("Label")) label->gameObject().SetActive(false);
    for (int i = 0; i < 3; ++i) {
        eng::UiImage* bar = eng::Ui::CreateImage(
            "Bar", menu->gameObject(), eng::Ui::Centered({40, 6}, {0, 13.0f - 13.0f * i}), Palette::kWhite,
            eng::Sprites::Rounded(3), eng::ImageType::Sliced);
        bar->raycastTarget = false;
    }
    hud.menuButton = menu->gameObject();

    // Whose turn: slides in under the chips and stays, so a glance at any moment tells.
    hud.banner = Common::BuildSlideMenu(hud.canvas, {.size = {520, 104}, .topInset = 176, .stays = true});

    // The first turn's hint, in the thumb zone below the board.
    eng::UiImage* hint =
        eng::Ui::CreateImage("FlickHint", hud.canvas, eng::Ui::Bottom({540, 84}, 150), Palette::kChipOnTable,
                             eng::Sprites::Rounded(28), eng::ImageType::Sliced);
    hint->raycastTarget = false;
    eng::Text* hintText = Container::Localization::LocalizedLabel(
        "Label", hint->gameObject(), eng::Ui::Stretch(24, 6, 24, 6), Texts::FlickHint,
        {.fontSize = 32, .color = Palette::kPanel, .bold = true, .bestFit = true, .wrap = false});
    hintText->minSize = 20;
    hintText->raycastTarget = false;
    hint->gameObject()->SetActive(false);
    hud.flickHint = hint->gameObject();

    // Back to the framed board after a pan or a pinch: a small round button in the corner, with the
    // four corners of a frame as its picture. Shown only while the view is off the frame.
    eng::Button* frame = eng::Ui::CreateButton(
        "btn_FrameView", hud.canvas, eng::Ui::AnchoredAt({1, 0}, {-24, 40}, {88, 88}),
        {.color = Palette::kSecondary, .pressedColor = Palette::kSecondaryPressed, .radius = 44});
    if (auto* label = frame->gameObject()->transform().Find("Label")) label->gameObject().SetActive(false);
    for (int corner = 0; corner < 4; ++corner) {
        const eng::Vec2 at{corner % 2 == 0 ? -14.0f : 14.0f, corner < 2 ? 14.0f : -14.0f};
        const eng::Vec2 inward{at.x < 0 ? 1.0f : -1.0f, at.y < 0 ? 1.0f : -1.0f};
        for (const bool across : {true, false}) {
            const eng::Vec2 size = across ? eng::Vec2(16, 5) : eng::Vec2(5, 16);
            const eng::Vec2 centre =
                at + (across ? eng::Vec2(inward.x * 5.5f, 0) : eng::Vec2(0, inward.y * 5.5f));
            eng::UiImage* bar =
                eng::Ui::CreateImage("Corner", frame->gameObject(), eng::Ui::Centered(size, centre),
                                     Palette::kWhite, eng::Sprites::Rounded(2), eng::ImageType::Sliced);
            bar->raycastTarget = false;
        }
    }
    frame->gameObject()->SetActive(false);
    hud.frameButton = frame->gameObject();
    return hud;
}

void Wire(PvpGameManager& manager, const MatchView& view, const SideTemplates& sides, const Hud& hud) {
    manager.cameraNavigator = eng::Handle<Common::MultiTouchCamera>(view.navigator);
    manager.cam_Target = eng::Handle<eng::GameObject>(view.target);
    manager.base_Player = eng::Handle<Player>(sides.human);
    manager.base_Computer = eng::Handle<ComputerPlayer>(sides.computer);
    manager.panel_Player = {eng::Handle<PvpUIMyTurn>(hud.panels[0]), eng::Handle<PvpUIMyTurn>(hud.panels[1])};
    manager.text_Cnt = {eng::Handle<eng::Text>(hud.counters[0]), eng::Handle<eng::Text>(hud.counters[1])};
    manager.banner_Turn = eng::Handle<Common::UISlideMenu>(hud.banner);
    manager.gbj_FlickHint = eng::Handle<eng::GameObject>(hud.flickHint);
    manager.btn_FrameView = eng::Handle<eng::GameObject>(hud.frameButton);
    eng::GameObject* aim = eng::GameObject::Create("FlickAim");
    aim->AddComponent<FlickAim>()->manager = eng::Handle<PvpGameManager>(&manager);
    eng::Handle<PvpGameManager> m(&manager);
    if (hud.menuButton)
        if (auto* b = hud.menuButton->GetComponent<eng::Button>())
            b->onClick.AddListener([m] {
                if (PvpGameManager* g = m.Get()) g->ShowMenu();
            });
    if (hud.frameButton)
        if (auto* b = hud.frameButton->GetComponent<eng::Button>())
            b->onClick.AddListener([m] {
                if (PvpGameManager* g = m.Get()) g->FrameView();
            });
}

}  // namespace Kit
}  // namespace Pvp
