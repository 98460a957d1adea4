/*
 * Builds the popup service's object tree in code and wires its parts together. The root carries
 * the canvas and the manager; below it sit the backdrop, the panel with its labels, button row and
 * close button, and the button template. Everything is put together under a switched-off root, and
 * the last step switches it on, so the manager wakes with its handles already set. Backdrop,
 * panel, template and close button keep their own off state until they are needed.
 */
#include "game/ui/popup_service.h"

#include "engine/audio/audio_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_factory.h"
#include "game/services/localization_keys.h"
#include "game/ui/palette.h"
#include "game/ui/popup.h"
#include "game/ui/popup_animator.h"
#include "game/ui/popup_button.h"
#include "game/ui/popup_button_row.h"
#include "game/ui/popup_dim.h"
#include "game/ui/popup_manager.h"

namespace Container::Popup {
namespace {

namespace Keys = Localization::Keys;

// The game's look: panel 600 x 540 at the 720 x 1280 reference, buttons 104 tall and 24 apart.
constexpr eng::Vec2 kPanelSize{600, 540};
// Side margin of the panel's contents: the button row is 600 - 2 * 40 = 520 wide.
constexpr float kSide = 40;
constexpr float kButtonHeight = 104;
// Gap between the panel's bottom edge and the button row; the body text's lower edge is derived
// from it too.
constexpr float kButtonInset = 44;

// An empty path or a missing audio system gives an empty clip, and ShowPopup then opens the popup
// silently.
eng::AudioClip LoadClip(const std::string& path) {
    if (path.empty() || !eng::AudioSystem::Find()) return {};
    return eng::AudioClip::Load(path);
}

// The template hangs under the root, not in the button row, because the state dump gathers every
// PopupButton below the row, inactive ones included, and would list it as a button of the popup.
eng::GameObject* BuildButtonTemplate(eng::GameObject* root, PopupManager* manager) {
    eng::UiImage* bg =
        eng::Ui::CreateImage("PopupButton", root, eng::Ui::Centered({260, kButtonHeight}), Palette::kPrimary,
                             eng::Sprites::Rounded(22), eng::ImageType::Sliced);
    eng::GameObject* g = bg->gameObject();
    auto* button = g->AddComponent<PopupButton>();
    button->targetGraphic = eng::Handle<eng::Graphic>(bg);
    // Tints over whichever colour the table gives: darker while pressed, a touch lighter on hover.
    button->pressedColor = {0.88f, 0.85f, 0.8f, 1};
    button->highlightedColor = {0.97f, 0.97f, 0.97f, 1};
    // Set here so that a button made from the template has no need to search its parents for the
    // manager in Start.
    button->obj_manager = eng::Handle<PopupManager>(manager);
    eng::Text* label = eng::Ui::CreateLabel("Label", g, eng::Ui::Stretch(18, 10, 18, 10),
                                            {.text = std::string(Keys::ButtonConfirm),
                                             .fontSize = 34,
                                             .color = Palette::kWhite,
                                             .bold = true,
                                             .bestFit = true,
                                             .wrap = false});
    label->minSize = 20;
    label->shadowOffset = {0, -2};
    label->shadowColor = Palette::kShadowLabel;
    g->SetActive(false);
    return g;
}

// The round close button of a closable popup, in the panel's top-right corner: secondary colour, a
// white cross of two bars. A PopupButton of kind Close, so a press tells the manager like any button.
eng::GameObject* BuildCloseButton(eng::GameObject* panel, PopupManager* manager) {
    // The offset of 22 plus the size of 72 reaches at most 94 units in from the panel's side,
    // within the 100 the title keeps free. A larger button needs a wider title margin.
    constexpr float kSize = 72;
    eng::UiImage* bg =
        eng::Ui::CreateImage("btn_Close", panel, eng::Ui::AnchoredAt({1, 1}, {-22, -22}, {kSize, kSize}),
                             Palette::kSecondary, eng::Sprites::Circle());
    eng::GameObject* g = bg->gameObject();
    auto* button = g->AddComponent<PopupButton>();
    button->targetGraphic = eng::Handle<eng::Graphic>(bg);
    button->pressedColor = {0.82f, 0.82f, 0.85f, 1};
    button->obj_manager = eng::Handle<PopupManager>(manager);
    // Gives a press on this button the same result as Dismiss: the listener hears Close.
    button->SetType(PopupButtonType::Close);
    for (const float angle : {45.0f, -45.0f}) {
        eng::UiImage* bar = eng::Ui::CreateImage("Bar", g, eng::Ui::Centered({34, 6}), Palette::kWhite,
                                                 eng::Sprites::Rounded(3), eng::ImageType::Sliced);
        bar->transform().localRotation = eng::Rotation::Euler(0, 0, angle);
        // The bars lie on top of the circle and must not catch the press meant for it.
        bar->raycastTarget = false;
    }
    g->SetActive(false);
    return g;
}

}  // namespace

// Covers the component types of this folder that BuildPopupService puts on its objects, the
// animator included.
void RegisterPopupTypes() {
    eng::ComponentTypes::Register<Popup>();
    eng::ComponentTypes::Register<PopupAnimator>();
    eng::ComponentTypes::Register<PopupButton>();
    eng::ComponentTypes::Register<PopupButtonRow>();
    eng::ComponentTypes::Register<PopupDim>();
    eng::ComponentTypes::Register<PopupManager>();
}

// Gives each button kind its label and colour. The label is a localization key, not the finished
// text. None has no row, so code that looks a kind up has to cope with a missing entry.
PopupInfoDictionary DefaultButtonTable() {
    PopupInfoDictionary table;
    // A second row for the same kind would replace the first.
    const auto row = [&](PopupButtonType type, std::string_view key, eng::Color color) {
        table[type] = PopupButtonInfo{std::string(key), color};
    };
    row(PopupButtonType::Yes, Keys::ButtonYes, Palette::kPrimary);
    row(PopupButtonType::No, Keys::ButtonNo, Palette::kSecondary);
    row(PopupButtonType::Confirm, Keys::ButtonConfirm, Palette::kPrimary);
    row(PopupButtonType::Close, Keys::ButtonClose, Palette::kSecondary);
    row(PopupButtonType::RePlay, Keys::ButtonRePlay, Palette::kPrimary);
    row(PopupButtonType::GoHome, Keys::ButtonGoHome, Palette::kSecondary);
    row(PopupButtonType::FinishGame, Keys::ButtonFinishGame, Palette::kDanger);
    row(PopupButtonType::Start, Keys::ButtonStart, Palette::kPrimary);
    row(PopupButtonType::Next, Keys::ButtonNext, Palette::kPrimary);
    row(PopupButtonType::Reward, Keys::ButtonReward, Palette::kPrimary);
    return table;
}

// Returns the root, already active, with no popup open. The order matters: the panel comes before
// the manager, which points to it, and the manager before the two buttons, which report to it.
eng::GameObject* BuildPopupService(const PopupServiceDesc& desc, eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create("PopupManager", parent);
    // Built switched off, so that nothing wakes half-configured when built outside a scene load.
    root->SetActive(false);
    root->AddComponent<eng::RectTransform>();
    root->AddComponent<eng::Canvas>()->sortOrder = desc.sortOrder;

    eng::UiImage* dim = eng::Ui::CreateImage("Dim", root, eng::Ui::Stretch(), Palette::kBackdrop);
    dim->gameObject()->AddComponent<eng::OpacityGroup>();
    // PopupDim starts its fade in OnEnable. The backdrop is left switched off below, so the fade
    // begins when ShowPopup switches it on.
    dim->gameObject()->AddComponent<PopupDim>()->m_fFadeSeconds = desc.dimFadeSeconds;
    dim->gameObject()->SetActive(false);

    // Opaque: at the look's 96 % the screen behind ghosted through the body text.
    eng::PanelDesc look;
    look.fill = Palette::kPanel;
    eng::GameObject* panel = eng::Ui::CreatePanel("Popup", root, eng::Ui::Centered(kPanelSize), look);
    // The title keeps clear of the corner where a closable popup shows its close button.
    eng::Text* title = eng::Ui::CreateLabel(
        "Title", panel, eng::Ui::Top(64, 44, kSide + 60),
        {.fontSize = 48, .color = Palette::kText, .bold = true, .bestFit = true, .wrap = false});
    title->minSize = 30;
    eng::Ui::CreateImage("Divider", panel, eng::Ui::Top(2, 128, 64), Palette::kPanelBorder)->raycastTarget =
        false;
    // The lower edge is 44 + 104 + 28 = 176, which leaves 28 units above the button row; the upper
    // edge at 150 clears the divider, which ends at 130. In the 540 tall panel the body gets 214
    // units of height.
    eng::Text* content = eng::Ui::CreateLabel(
        "Content", panel, eng::Ui::Stretch(kSide + 8, kButtonInset + kButtonHeight + 28, kSide + 8, 150),
        {.fontSize = 30, .color = Palette::kText, .bestFit = true});
    content->minSize = 26;
    content->lineSpacing = 1.15f;
    eng::GameObject* buttons = eng::Ui::CreateElement(
        "Buttons", panel, eng::Ui::Bottom({kPanelSize.x - 2 * kSide, kButtonHeight}, kButtonInset));
    // The row sets the width and place of its buttons itself, so the template's width of 260 does
    // not decide how wide they appear.
    buttons->AddComponent<PopupButtonRow>()->spacing = 24;

    Popup* popup = Popup::AddTo(*panel);
    popup->txt_title = eng::Handle<eng::Text>(title);
    popup->txt_content = eng::Handle<eng::Text>(content);
    popup->root_button = eng::Handle<eng::RectTransform>(buttons->GetComponent<eng::RectTransform>());
    popup->dic_popupButtonInfo = DefaultButtonTable();
    // Used without a check: Popup::AddTo has to have put an animator on the panel by now.
    auto* animator = panel->GetComponent<PopupAnimator>();
    animator->tweenType = eng::Ease::OutBack;
    animator->m_fMotionSpeed = desc.motionSeconds;
    animator->m_fStartScale = desc.startScale;
    // The panel's own flag keeps it hidden when the root is switched on at the end.
    panel->SetActive(false);

    auto* manager = root->AddComponent<PopupManager>();
    popup->basic_PopupButton = eng::Handle<eng::GameObject>(BuildButtonTemplate(root, manager));
    popup->btn_Close = eng::Handle<eng::GameObject>(BuildCloseButton(panel, manager));
    manager->dim = eng::Handle<eng::GameObject>(dim->gameObject());
    manager->popup = eng::Handle<Popup>(popup);
    // The same animator that the manager's Awake takes from the panel's object, so the settings
    // made above stay in force.
    manager->obj_Animator = eng::Handle<PopupAnimator>(animator);
    manager->clip_open = LoadClip(desc.openSound);

    // Wakes the manager, whose Awake registers Instance and the dump section. Handles filled after
    // this point would come too late for it.
    root->SetActive(true);
    return root;
}

}  // namespace Container::Popup
