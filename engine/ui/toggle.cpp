/*
 * Keeps a toggle's value, its group membership and its graphic in step. Clicks go through SetIsOn,
 * which may refuse to switch off the last active toggle of a group.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace eng {

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn == on) return;
    ToggleGroup* g = group.Get();
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        // The group's last toggle stays on, unless another one is on already.
        bool another = false;
        for (Toggle* t : g->ActiveToggles()) another = another || t != this;
        if (!another) return;
    }
    // Value and graphic change before the group and listeners are called, so they see the new
    // state, and a nested call with the same value returns at once.
    isOn = on;
    ShowGraphic();
    if (on && g) g->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::SetGroup(ToggleGroup* g) {
    // registeredIn_ holds the group actually joined, even if group was changed since.
    if (ToggleGroup* old = registeredIn_.Get()) old->Unregister(*this);
    registeredIn_.Reset();
    group = Handle<ToggleGroup>(g);
    // An inactive toggle just stores the group; OnEnable registers it.
    if (g && isActiveAndEnabled()) {
        g->Register(*this);
        registeredIn_ = group;
        if (isOn) g->NotifyToggleOn(*this);
    }
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.Get()) {
        g->Register(*this);
        registeredIn_ = group;
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = registeredIn_.Get()) g->Unregister(*this);
    registeredIn_.Reset();
}

void Toggle::LateUpdate() {
    ApplyState();
    ShowGraphic();
}

void Toggle::OnClicked() {
    Handle<Toggle> self(this);
    SetIsOn(!isOn);
    if (self) onClick.Invoke();  // a value listener may have destroyed the toggle
}

void Toggle::ShowGraphic() {
    Graphic* g = graphic.Get();
    if (!g) return;
    // On a shared object only the graphic is disabled, since deactivating the object would switch
    // off the toggle too.
    if (g->gameObject() == gameObject())
        g->SetEnabled(isOn);
    else if (g->gameObject()->activeSelf() != isOn)
        g->gameObject()->SetActive(isOn);
}

}  // namespace eng
