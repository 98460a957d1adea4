/*
 * Combines pointer flags with interactability into one state, which picks the tint of the target
 * graphic. The pointer handlers update the flags, raise events and tint at once; LateUpdate tints
 * again, which picks up changes to interactable or to opacity groups that do not call in here.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/ui_system.h"

namespace eng {

void Selectable::Awake() {
    RequireRectTransform(*this);
    if (!targetGraphic) targetGraphic = Handle<Graphic>(gameObject()->GetComponent<Graphic>());
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Walks from this object up to the root. A group that ignores its parents ends the walk, but
    // only after its own flag has been checked.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (auto* g : t->gameObject().GetComponents<OpacityGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

SelectionState Selectable::state() const {
    // The order sets the priority. Leaving does not clear down_, so a held element stays Pressed
    // with the pointer outside.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (down_) return SelectionState::Pressed;
    if (inside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    switch (state()) {
        case SelectionState::Normal:
            g->SetTint(normalColor);
            break;
        case SelectionState::Highlighted:
            g->SetTint(highlightedColor);
            break;
        case SelectionState::Pressed:
            g->SetTint(pressedColor);
            break;
        case SelectionState::Disabled:
            g->SetTint(disabledColor);
            break;
    }
}

void Selectable::LateUpdate() { ApplyState(); }

void Selectable::OnDisable() {
    // Gives subclasses the end of a press they saw begin; onPointerUp is not raised.
    if (down_) OnPressChanged(false);
    inside_ = down_ = false;
    if (Graphic* g = targetGraphic.Get()) g->SetTint(Color(1));
}

void Selectable::OnPointerEnter(PointerEventData& e) {
    // Recorded even when not interactable, so the highlight is right once interaction returns.
    inside_ = true;
    if (IsInteractable()) onPointerEnter.Invoke(e);
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData& e) {
    inside_ = false;
    if (IsInteractable()) onPointerExit.Invoke(e);
    ApplyState();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    down_ = true;
    onPointerDown.Invoke(e);
    OnPressChanged(true);
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // Tests the flag, not interactability, so a press still ends if the element was disabled
    // meanwhile.
    if (!down_) return;
    down_ = false;
    onPointerUp.Invoke(e);
    OnPressChanged(false);
    ApplyState();
}

void Selectable::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    AnnounceClick();
    OnClicked();
}

void Selectable::AnnounceClick() {
    if (UiSystem* ui = UiSystem::Find()) ui->clicked.Invoke();
}

}  // namespace eng
