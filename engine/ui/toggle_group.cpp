/*
 * Keeps toggles exclusive by calling SetIsOn on the others, going through a list of handles in
 * registration order. Register and Unregister maintain that list, and each walk over it skips
 * handles whose toggle is gone. Start settles the initial state silently, while NotifyToggleOn and
 * SetAllTogglesOff tell the listeners unless asked not to.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace eng {

void ToggleGroup::Register(Toggle& t) {
    Handle<Toggle> h(&t);
    if (std::find(toggles_.begin(), toggles_.end(), h) == toggles_.end()) toggles_.push_back(h);
}

void ToggleGroup::Unregister(Toggle& t) {
    Handle<Toggle> h(&t);
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), h), toggles_.end());
}

int ToggleGroup::toggleCount() const {
    return static_cast<int>(
        std::count_if(toggles_.begin(), toggles_.end(), [](const auto& h) { return h.IsValid(); }));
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
    // Raised for the loop so that the last toggle may go off as well, then put back below.
    allowSwitchOff = true;
    const auto all = toggles_;
    for (const auto& h : all)
        if (Toggle* t = h.Get()) t->SetIsOn(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    auto on = ActiveToggles();
    if (on.size() > 1) {
        // With several on, the one registered first stays on and the listeners hear nothing.
        NotifyToggleOn(*on.front(), false);
    } else if (on.empty() && !allowSwitchOff) {
        // Inactive or disabled toggles are passed over; if no other is found, none is turned on.
        for (const auto& h : toggles_)
            if (Toggle* t = h.Get(); t && t->isActiveAndEnabled()) {
                t->SetIsOn(true, false);
                break;
            }
    }
}

void ToggleGroup::Start() { EnsureValidState(); }

}  // namespace eng
