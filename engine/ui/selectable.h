#pragma once
// An element that reacts to the pointer: pointer down/up/click/enter/exit events, and a colour tint of
// its target graphic for the states normal, highlighted (pointer over), pressed and disabled.
#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_event.h"

namespace eng {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public UiComponentT<Selectable, Component>,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler {
    SF_COMPONENT(Selectable)
  public:
    /// false: ignores the pointer and shows disabledColor. Opacity groups above can also turn it off.
    bool interactable = true;
    /// Graphic tinted by the state; empty = the graphic on this object.
    Handle<Graphic> targetGraphic;
    /// Tints multiplied into the target graphic's colour per state.
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.86f, 0.84f, 0.8f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// A press and release on this element without a drag in between (interactable only).
    UiEvent<> onClick;
    UiEvent<const PointerEventData&> onPointerDown;
    UiEvent<const PointerEventData&> onPointerUp;
    UiEvent<const PointerEventData&> onPointerEnter;
    UiEvent<const PointerEventData&> onPointerExit;

    template <class V>
    void Fields(V& v) {
        SelectableFields(v);
    }

    /// Own flag and every opacity group above allow interaction.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] SelectionState state() const;
    [[nodiscard]] bool isPointerInside() const { return inside_; }
    [[nodiscard]] bool isPointerDown() const { return down_; }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

  protected:
    template <class V>
    void SelectableFields(V& v) {
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("normalColor", normalColor);
        v("highlightedColor", highlightedColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
    }
    /// A click reached an interactable element (after onClick's listeners for a plain Selectable).
    virtual void OnClicked() { onClick.Invoke(); }
    /// Tells the UI that this element took a click (UiSystem::clicked: the game's click feedback). Called
    /// before the element acts on the click, which may destroy it.
    void AnnounceClick();
    /// The press began (true) or ended (false) on an interactable element.
    virtual void OnPressChanged(bool down) { (void)down; }
    /// Tints the target graphic for the current state.
    void ApplyState();

  private:
    bool inside_ = false;
    bool down_ = false;
};

}  // namespace eng
