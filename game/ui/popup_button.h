#pragma once
// A button of the popup's button row: a toolkit button that knows its kind and, when clicked, tells
// the popup manager which kind closed the popup. The popup clones it from a template for every entry
// of a popup's button list.
#include <string>

#include "engine/ui/button.h"
#include "game/ui/popup_types.h"

namespace Container::Popup {

class PopupManager;

class PopupButton : public eng::UiComponentT<PopupButton, eng::Button> {
    SF_COMPONENT(PopupButton)
  public:
    /// The manager told about clicks. Left empty by scene data, it is the nearest PopupManager on this
    /// object or its parents, found at start-up.
    eng::Handle<PopupManager> obj_manager;
    /// The kind this button reports.
    PopupButtonType enm_type = PopupButtonType::None;

    template <class V>
    void Fields(V& v) {
        eng::Button::Fields(v);
        v("obj_manager", obj_manager);
        v("enm_type", enm_type);
    }

    [[nodiscard]] PopupButtonType Type() const { return enm_type; }
    void SetType(PopupButtonType type) { enm_type = type; }
    /// The text of the first label among the button's children (inactive ones included); empty when
    /// there is none.
    [[nodiscard]] std::string Name() const;
    void SetName(const std::string& name);
    /// The colour of the button's own image (white when it has none).
    [[nodiscard]] eng::Color Color() const;
    void SetColor(const eng::Color& color);

    void Start() override;

  protected:
    /// The toolkit's click first, then the manager. The manager may destroy this button while it
    /// handles the click, so nothing of the button is touched after that call.
    void OnClicked() override;
};

}  // namespace Container::Popup
