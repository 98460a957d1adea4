/*
 * Lets a cloned popup button be relabelled and recoloured through the toolkit parts found on its
 * own object, and passes its click on to the popup manager. Label and image are looked up on every
 * call, not cached; when one is missing, the setter does nothing and the getter returns its
 * fallback.
 */
#include "game/ui/popup_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/ui/popup_manager.h"

namespace Container::Popup {

std::string PopupButton::Name() const {
    const eng::Text* label = gameObject()->GetComponentInChildren<eng::Text>(true);
    return label ? label->text : std::string();
}

void PopupButton::SetName(const std::string& name) {
    if (eng::Text* label = gameObject()->GetComponentInChildren<eng::Text>(true)) label->text = name;
}

eng::Color PopupButton::Color() const {
    const eng::UiImage* image = gameObject()->GetComponent<eng::UiImage>();
    return image ? image->color : eng::Color(1, 1, 1, 1);
}

void PopupButton::SetColor(const eng::Color& color) {
    if (eng::UiImage* image = gameObject()->GetComponent<eng::UiImage>()) image->color = color;
}

// Only an empty handle is filled; a manager set beforehand, as the popup service does, is kept.
void PopupButton::Start() {
    if (!obj_manager)
        obj_manager = eng::Handle<PopupManager>(gameObject()->GetComponentInParent<PopupManager>());
}

void PopupButton::OnClicked() {
    eng::Button::OnClicked();
    // Copies first: OnClosePopup destroys the buttons of the row, this one included.
    const PopupButtonType type = enm_type;
    // Without a manager the click ends here and the popup stays open.
    if (PopupManager* manager = obj_manager.Get()) manager->OnClosePopup(type);
}

}  // namespace Container::Popup
