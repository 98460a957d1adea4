#pragma once
// An on/off element: a click flips it (in a group: turns it on and the others off), its graphic shows
// while it is on, and onValueChanged tells about every change.
#include "engine/ui/selectable.h"
#include "engine/ui/toggle_group.h"

namespace eng {

class Toggle : public UiComponentT<Toggle, Selectable> {
    SF_COMPONENT(Toggle)
  public:
    /// Read it freely; change it with SetIsOn so that the group and the listeners hear of it.
    bool isOn = false;
    /// Shown while on, e.g. a check mark or a highlighted tab. On a child object the whole object
    /// (with its children, such as a label in another colour) is activated; on the toggle's own
    /// object only the graphic component is enabled.
    Handle<Graphic> graphic;
    Handle<ToggleGroup> group;
    /// Called with the new value after every change.
    UiEvent<bool> onValueChanged;

    template <class V>
    void Fields(V& v) {
        SelectableFields(v);
        v("isOn", isOn);
        v("graphic", graphic);
        v("group", group);
    }

    void SetIsOn(bool on, bool notify = true);
    /// Moves the toggle into a group (nullptr: out of any).
    void SetGroup(ToggleGroup* g);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  protected:
    void OnClicked() override;

  private:
    void ShowGraphic();
    Handle<ToggleGroup> registeredIn_;
};

}  // namespace eng
