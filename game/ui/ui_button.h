#pragma once
// A clickable element with a list of actions set by scene data and one listener set by code. A click
// runs the scene actions first, then the code listener; it is handled whether or not the element is
// interactable. Its object always carries a UI image (added when it wakes without one).
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "game/ui/ui_group.h"

namespace Container::UI {

/// One scene-configured action: calls the method registered under `method` on the components of
/// `target`, the way clip events call methods (eng::AnimationEvents::Register names them).
struct UIButtonAction {
    eng::Handle<eng::GameObject> target;
    std::string method;

    template <class V>
    void Fields(V& v) {
        v("target", target);
        v("method", method);
    }
};

class UIButton : public eng::UiComponentT<UIButton, eng::Selectable> {
    SF_COMPONENT(UIButton)
  public:
    using ClickAction = std::function<void()>;

    /// Scene actions, run in order on every click.
    std::vector<UIButtonAction> btnEvent;
    /// The code listener, or empty.
    ClickAction btnAction;
    /// A group reference (scene data).
    eng::Handle<UIGroup> uiGroup;

    template <class V>
    void Fields(V& v) {
        SelectableFields(v);
        v("btnEvent", btnEvent);
        v("uiGroup", uiGroup);
    }

    /// Makes `clickAction` the code listener, replacing any earlier one.
    void AddClickListener(ClickAction clickAction);
    void RemoveClickListener();

    void Awake() override;
    void OnPointerClick(eng::PointerEventData& e) override;
};

}  // namespace Container::UI
