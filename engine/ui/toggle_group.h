#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
#include <vector>

#include "engine/core/component.h"

namespace eng {

class Toggle;

class ToggleGroup : public ComponentT<ToggleGroup> {
    SF_COMPONENT(ToggleGroup)
  public:
    /// true: the toggle that is on may be switched off, leaving none on.
    bool allowSwitchOff = false;

    template <class V>
    void Fields(V& v) {
        v("allowSwitchOff", allowSwitchOff);
    }

    /// Turns every other toggle of the group off (their value-changed events fire).
    void NotifyToggleOn(Toggle& on, bool notify = true);
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    /// The toggles of the group that are on (at most one after any change through the group).
    [[nodiscard]] std::vector<Toggle*> ActiveToggles() const;
    [[nodiscard]] bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    void SetAllTogglesOff(bool notify = true);
    /// One toggle on at most; exactly one (the first) when switching off is not allowed.
    void EnsureValidState();
    [[nodiscard]] int toggleCount() const;

    void Start() override;

  private:
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace eng
