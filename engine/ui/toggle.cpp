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
    isOn = on;
    ShowGraphic();
    if (on && g) g->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = registeredIn_.Get()) old->Unregister(*this);
    registeredIn_.Reset();
    group = Handle<ToggleGroup>(g);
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
    if (g->gameObject() == gameObject())
        g->SetEnabled(isOn);
    else if (g->gameObject()->activeSelf() != isOn)
        g->gameObject()->SetActive(isOn);
}

void ToggleGroup::Register(Toggle& t) {
    Handle<Toggle> h(&t);
    if (std::find(toggles_.begin(), toggles_.end(), h) == toggles_.end()) toggles_.push_back(h);
}

void ToggleGroup::Unregister(Toggle& t) {
    Handle<Toggle> h(&t);
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), h), toggles_.end());
}

int ToggleGroup::toggleCount() const {
    return static_cast<int>(std::count_if(toggles_.begin(), toggles_.end(), [](const auto& h) { return h.IsValid(); }));
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& h : toggles_)
        if (Toggle* t = h.Get(); t && t->isOn) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    // Handles: a value-changed listener may destroy toggles.
    const auto all = toggles_;
    for (const auto& h : all) {
        Toggle* t = h.Get();
        if (t && t != &on && t->isOn) t->SetIsOn(false, notify);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool old = allowSwitchOff;
    allowSwitchOff = true;
    const auto all = toggles_;
    for (const auto& h : all)
        if (Toggle* t = h.Get()) t->SetIsOn(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    auto on = ActiveToggles();
    if (on.size() > 1) {
        NotifyToggleOn(*on.front(), false);
    } else if (on.empty() && !allowSwitchOff) {
        for (const auto& h : toggles_)
            if (Toggle* t = h.Get(); t && t->isActiveAndEnabled()) {
                t->SetIsOn(true, false);
                break;
            }
    }
}

void ToggleGroup::Start() { EnsureValidState(); }

}  // namespace eng
