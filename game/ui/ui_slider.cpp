/*
 * Turns presses and drags into a value from 0 to 1 and shows it through the anchors of two child
 * rects. The pointer handlers share FollowPointer, which maps the screen position to a fraction of
 * the track and hands it to SetValue; that stores it, calls Refresh and then tells the listeners.
 * CreateSlider writes the value directly, so it calls Refresh itself and no listener hears of it.
 */
#include "game/ui/ui_slider.h"

#include <algorithm>

namespace Container::UI {

void UISlider::Awake() { Refresh(); }

void UISlider::SetValue(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Compared after clamping: at value 1, a drag past the end to 1.3 becomes 1 again and
    // listeners hear nothing.
    if (v == value) return;
    value = v;
    Refresh();
    if (notify) onValueChanged.Invoke(value);
}

void UISlider::Refresh() {
    if (fill) {
        fill->anchorMax.x = value;
        fill->anchorMin.x = 0;
    }
    if (knob) knob->anchorMin.x = knob->anchorMax.x = value;
}

void UISlider::FollowPointer(const eng::PointerEventData& e) {
    if (!interactable) return;
    auto* rt = gameObject()->GetComponent<eng::RectTransform>();
    if (!rt || !rt->laidOut() || rt->rect().width() <= 0) return;
    const eng::Vec2 local = rt->ScreenToLocal(e.position);
    // With min.x -200 and width 400, a local x of 100 gives 300 / 400 = 0.75.
    SetValue((local.x - rt->rect().min.x) / rt->rect().width());
}

void UISlider::OnPointerDown(eng::PointerEventData& e) { FollowPointer(e); }
// Taking the drag keeps a scroll view behind from stealing it.
void UISlider::OnInitializePotentialDrag(eng::PointerEventData&) {}
void UISlider::OnBeginDrag(eng::PointerEventData& e) { FollowPointer(e); }
void UISlider::OnDrag(eng::PointerEventData& e) { FollowPointer(e); }
void UISlider::OnEndDrag(eng::PointerEventData& e) { FollowPointer(e); }

UISlider* CreateSlider(const std::string& name, eng::GameObject* parent, const eng::RectDesc& rect,
                       const SliderDesc& d) {
    using namespace eng;
    const float h = rect.size.y;
    UiImage* track =
        Ui::CreateImage(name, parent, rect, d.track, Sprites::Rounded(h * 0.5f), ImageType::Sliced);
    UiImage* fill = Ui::CreateImage("Fill", track->gameObject(), {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}},
                                    d.fill, Sprites::Rounded(h * 0.5f), ImageType::Sliced);
    // With raycasts off, the fill and the knob leave presses to the track, which holds the slider.
    fill->raycastTarget = false;
    UiImage* knob = Ui::CreateImage("Knob", track->gameObject(),
                                    {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {d.knobSize, d.knobSize}},
                                    d.knob, Sprites::Circle());
    knob->raycastTarget = false;
    auto* slider = track->gameObject()->AddComponent<UISlider>();
    slider->fill = Handle<RectTransform>(fill->gameObject()->GetComponent<RectTransform>());
    slider->knob = Handle<RectTransform>(knob->gameObject()->GetComponent<RectTransform>());
    slider->value = std::clamp(d.value, 0.0f, 1.0f);
    slider->Refresh();
    return slider;
}

}  // namespace Container::UI
