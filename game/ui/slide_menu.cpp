/*
 * Switches a banner's root object on and off and sets its title; a handle with no live target is
 * skipped.
 */
#include "game/ui/slide_menu.h"

namespace Common {

void UISlideMenu::Awake() {
    if (!animator) animator = eng::Handle<eng::Animator>(gameObject()->GetComponent<eng::Animator>());
}

void UISlideMenu::Show(const std::string& text) {
    if (eng::Text* title = txt_Title.Get()) title->text = text;
    if (eng::RectTransform* r = root.Get()) r->gameObject()->SetActive(true);
}

void UISlideMenu::Hide() {
    if (eng::RectTransform* r = root.Get()) r->gameObject()->SetActive(false);
}

// Stays true after the clip has slid the card out, until the root is deactivated.
bool UISlideMenu::IsShown() const {
    const eng::RectTransform* r = root.Get();
    return r && r->gameObject()->activeSelf();
}

}  // namespace Common
