/*
 * Turns one click into calls by method name on scene objects, followed by a call to the code
 * listener. Since any of these calls may destroy the button, it works from copies and finds itself
 * again through a handle before it reads its members.
 */
#include "game/ui/ui_button.h"

#include "engine/anim/animation_events.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_image.h"

namespace Container::UI {

void UIButton::Awake() {
    if (!gameObject()->GetComponent<eng::UiImage>()) gameObject()->AddComponent<eng::UiImage>();
    eng::Selectable::Awake();
}

void UIButton::AddClickListener(ClickAction clickAction) { btnAction = std::move(clickAction); }

void UIButton::RemoveClickListener() { btnAction = nullptr; }

void UIButton::OnPointerClick(eng::PointerEventData&) {
    AnnounceClick();
    // Copies and a handle: an action may destroy this button (a screen change) or edit its lists.
    const eng::Handle<UIButton> self(this);
    const std::vector<UIButtonAction> actions = btnEvent;
    const std::string name = gameObject()->name;
    for (const UIButtonAction& a : actions) {
        eng::GameObject* target = a.target.Get();
        if (!target) {
            // A lost target costs only its own action; the rest still run.
            eng::Log::Warning("UIButton '" + name + "': the target of action '" + a.method + "' is gone");
            continue;
        }
        if (eng::AnimationEvents::Dispatch(*target, a.method) == 0)
            eng::Log::Warning("UIButton '" + name + "': nothing on '" + target->name + "' takes '" +
                              a.method + "'");
    }
    UIButton* still = self.Get();
    if (!still || !still->btnAction) return;
    // Copied so that a listener which removes or replaces itself does not destroy the function
    // being run.
    const ClickAction action = still->btnAction;
    action();
}

}  // namespace Container::UI
