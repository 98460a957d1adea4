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
constexpr float kSide = 40;
constexpr float kButtonHeight = 104;
constexpr float kButtonInset = 44;

eng::Color Primary() { return eng::Hex("#E2703A"); }
eng::Color Secondary() { return eng::Hex("#4A6B8A"); }
eng::Color Danger() { return eng::Hex("#B5473A"); }

eng::AudioClip LoadClip(const std::string& path) {
    if (path.empty() || !eng::AudioSystem::Find()) return {};
    return eng::AudioClip::Load(path);
}

eng::GameObject* BuildButtonTemplate(eng::GameObject* root, PopupManager* manager,
                                     const PopupServiceDesc& desc) {
    eng::UiImage* bg = eng::Ui::CreateImage("PopupButton", root, eng::Ui::Centered({260, kButtonHeight}),
                                            Primary(), eng::Sprites::Rounded(22), eng::ImageType::Sliced);
    eng::GameObject* g = bg->gameObject();
    auto* button = g->AddComponent<PopupButton>();
    button->targetGraphic = eng::Handle<eng::Graphic>(bg);
    // Tints over whichever colour the table gives: darker while pressed, a touch lighter on hover.
    button->pressedColor = {0.88f, 0.85f, 0.8f, 1};
    button->highlightedColor = {0.97f, 0.97f, 0.97f, 1};
    button->obj_manager = eng::Handle<PopupManager>(manager);
    button->clip_click = LoadClip(desc.clickSound);
    eng::Text* label = eng::Ui::CreateLabel("Label", g, eng::Ui::Stretch(18, 10, 18, 10),
                                            {.text = "확인",
                                             .fontSize = 34,
                                             .color = eng::Hex("#FFFFFF"),
                                             .bold = true,
                                             .bestFit = true,
                                             .wrap = false});
    label->minSize = 20;
    label->shadowOffset = {0, -2};
    label->shadowColor = eng::Hex("#00000033");
    g->SetActive(false);
    return g;
}

// The round close button of a closable popup, in the panel's top-right corner: secondary colour, a
// white cross of two bars. A PopupButton of kind Close, so a press tells the manager like any button.
eng::GameObject* BuildCloseButton(eng::GameObject* panel, PopupManager* manager,
                                  const PopupServiceDesc& desc) {
    constexpr float kSize = 72;
    eng::UiImage* bg =
        eng::Ui::CreateImage("btn_Close", panel, eng::Ui::AnchoredAt({1, 1}, {-22, -22}, {kSize, kSize}),
                             Secondary(), eng::Sprites::Circle());
    eng::GameObject* g = bg->gameObject();
    auto* button = g->AddComponent<PopupButton>();
    button->targetGraphic = eng::Handle<eng::Graphic>(bg);
    button->pressedColor = {0.82f, 0.82f, 0.85f, 1};
    button->obj_manager = eng::Handle<PopupManager>(manager);
    button->SetType(PopupButtonType::Close);
    button->clip_click = LoadClip(desc.clickSound);
    for (const float angle : {45.0f, -45.0f}) {
        eng::UiImage* bar = eng::Ui::CreateImage("Bar", g, eng::Ui::Centered({34, 6}), eng::Hex("#FFFFFF"),
                                                 eng::Sprites::Rounded(3), eng::ImageType::Sliced);
        bar->transform().localRotation = eng::Rotation::Euler(0, 0, angle);
        bar->raycastTarget = false;
    }
    g->SetActive(false);
    return g;
}

}  // namespace

void RegisterPopupTypes() {
    eng::ComponentTypes::Register<Popup>();
    eng::ComponentTypes::Register<PopupAnimator>();
    eng::ComponentTypes::Register<PopupButton>();
    eng::ComponentTypes::Register<PopupButtonRow>();
    eng::ComponentTypes::Register<PopupDim>();
    eng::ComponentTypes::Register<PopupManager>();
}

PopupInfoDictionary DefaultButtonTable() {
    PopupInfoDictionary table;
    const auto row = [&](PopupButtonType type, std::string_view key, eng::Color color) {
        table[type] = PopupButtonInfo{std::string(key), color};
    };
    row(PopupButtonType::Yes, Keys::ButtonYes, Primary());
    row(PopupButtonType::No, Keys::ButtonNo, Secondary());
    row(PopupButtonType::Confirm, Keys::ButtonConfirm, Primary());
    row(PopupButtonType::Close, Keys::ButtonClose, Secondary());
    row(PopupButtonType::RePlay, Keys::ButtonRePlay, Primary());
    row(PopupButtonType::GoHome, Keys::ButtonGoHome, Secondary());
    row(PopupButtonType::FinishGame, Keys::ButtonFinishGame, Danger());
    row(PopupButtonType::Start, Keys::ButtonStart, Primary());
    row(PopupButtonType::Next, Keys::ButtonNext, Primary());
    row(PopupButtonType::Reward, Keys::ButtonReward, Primary());
    return table;
}

eng::GameObject* BuildPopupService(const PopupServiceDesc& desc, eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create("PopupManager", parent);
    // Built switched off, so that nothing wakes half-configured when built outside a scene load.
    root->SetActive(false);
    root->AddComponent<eng::RectTransform>();
    root->AddComponent<eng::Canvas>()->sortOrder = desc.sortOrder;

    eng::UiImage* dim =
        eng::Ui::CreateImage("Dim", root, eng::Ui::Stretch(), eng::WithAlpha(eng::Hex("#000000"), 0.55f));
    dim->gameObject()->AddComponent<eng::OpacityGroup>();
    dim->gameObject()->AddComponent<PopupDim>()->m_fFadeSeconds = desc.dimFadeSeconds;
    dim->gameObject()->SetActive(false);

    // Opaque: at the look's 96 % the screen behind ghosted through the body text.
    eng::PanelDesc look;
    look.fill = eng::Hex("#FFF8EC");
    eng::GameObject* panel = eng::Ui::CreatePanel("Popup", root, eng::Ui::Centered(kPanelSize), look);
    // The title keeps clear of the corner where a closable popup shows its close button.
    eng::Text* title = eng::Ui::CreateLabel(
        "Title", panel, eng::Ui::Top(64, 44, kSide + 60),
        {.fontSize = 48, .color = eng::Hex("#3A2E25"), .bold = true, .bestFit = true, .wrap = false});
    title->minSize = 30;
    eng::Ui::CreateImage("Divider", panel, eng::Ui::Top(2, 128, 64), eng::Hex("#E6D5B8"))->raycastTarget =
        false;
    eng::Text* content = eng::Ui::CreateLabel(
        "Content", panel, eng::Ui::Stretch(kSide + 8, kButtonInset + kButtonHeight + 28, kSide + 8, 150),
        {.fontSize = 30, .color = eng::Hex("#3A2E25"), .bestFit = true});
    content->minSize = 26;
    content->lineSpacing = 1.15f;
    eng::GameObject* buttons = eng::Ui::CreateElement(
        "Buttons", panel, eng::Ui::Bottom({kPanelSize.x - 2 * kSide, kButtonHeight}, kButtonInset));
    buttons->AddComponent<PopupButtonRow>()->spacing = 24;

    Popup* popup = Popup::AddTo(*panel);
    popup->txt_title = eng::Handle<eng::Text>(title);
    popup->txt_content = eng::Handle<eng::Text>(content);
    popup->root_button = eng::Handle<eng::RectTransform>(buttons->GetComponent<eng::RectTransform>());
    popup->dic_popupButtonInfo = DefaultButtonTable();
    auto* animator = panel->GetComponent<PopupAnimator>();
    animator->tweenType = eng::Ease::OutBack;
    animator->m_fMotionSpeed = desc.motionSeconds;
    animator->m_fStartScale = desc.startScale;
    panel->SetActive(false);

    auto* manager = root->AddComponent<PopupManager>();
    popup->basic_PopupButton = eng::Handle<eng::GameObject>(BuildButtonTemplate(root, manager, desc));
    popup->btn_Close = eng::Handle<eng::GameObject>(BuildCloseButton(panel, manager, desc));
    manager->dim = eng::Handle<eng::GameObject>(dim->gameObject());
    manager->popup = eng::Handle<Popup>(popup);
    manager->obj_Animator = eng::Handle<PopupAnimator>(animator);
    manager->clip_open = LoadClip(desc.openSound);

    root->SetActive(true);
    return root;
}

}  // namespace Container::Popup
