#pragma once
// A horizontal slider: a track, the part of it up to the value filled, and a round knob. A press on the
// track puts the value under the finger, a drag moves it; onValueChanged hears every change. Built by
// CreateSlider; the value runs from 0 to 1.
#include "engine/core/core.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui.h"

namespace Container::UI {

class UISlider : public eng::ComponentT<UISlider>,
                 public eng::PointerDownHandler,
                 public eng::InitializePotentialDragHandler,
                 public eng::BeginDragHandler,
                 public eng::DragHandler,
                 public eng::EndDragHandler {
    SF_COMPONENT(UISlider)
  public:
    /// 0..1.
    float value = 0;
    bool interactable = true;
    /// The filled part of the track (its right edge follows the value) and the knob.
    eng::Handle<eng::RectTransform> fill;
    eng::Handle<eng::RectTransform> knob;
    /// Called with the new value after every change made by the player or by SetValue.
    eng::UiEvent<float> onValueChanged;

    template <class V>
    void Fields(V& v) {
        v("value", value);
        v("interactable", interactable);
        v("fill", fill);
        v("knob", knob);
    }

    /// Clamps to 0..1; listeners hear of a change when `notify`.
    void SetValue(float v, bool notify = true);
    /// Puts the fill and the knob where the value says (after the value or the parts were set directly).
    void Refresh();

    void Awake() override;
    void OnPointerDown(eng::PointerEventData& e) override;
    void OnInitializePotentialDrag(eng::PointerEventData& e) override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

  private:
    void FollowPointer(const eng::PointerEventData& e);
};

struct SliderDesc {
    float value = 0;
    eng::Color track;
    eng::Color fill;
    eng::Color knob;
    float knobSize = 52;
};

/// A slider filling `rect` (the track is a pill of the rect's height; the knob overhangs it).
UISlider* CreateSlider(const std::string& name, eng::GameObject* parent, const eng::RectDesc& rect,
                       const SliderDesc& desc);

}  // namespace Container::UI
