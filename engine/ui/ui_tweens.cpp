/*
 * Builds tweens that each drive one field of a UI component. The public functions differ only in
 * the accessor lambda they pass to OnComponent, which turns it into the getter and setter that To
 * needs and makes the component's object the target.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace eng {
namespace Tweens {
namespace {

// A tween of one field of a component, targeting the component's object.
template <class C, class T, class Field>
Handle<Tween> OnComponent(C& c, T to, const TweenDesc& desc, Field field) {
    // The lambdas outlive this call, so they capture a handle and look the component up each time
    // instead of keeping the reference.
    Handle<C> h(&c);
    return To<T>(
        c.gameObject(),
        [h, field, to]() -> T {
            C* p = h.Get();
            // With the component gone, the getter reports the end value and the setter does
            // nothing.
            return p ? field(*p) : to;
        },
        [h, field](const T& v) {
            if (C* p = h.Get()) field(*p) = v;
        },
        to, desc);
}

}  // namespace

Handle<Tween> AnchorPos(RectTransform& rect, Vec2 to, const TweenDesc& desc) {
    return OnComponent(rect, to, desc, [](RectTransform& r) -> Vec2& { return r.anchoredPosition; });
}

Handle<Tween> Fade(OpacityGroup& group, float to, const TweenDesc& desc) {
    return OnComponent(group, to, desc, [](OpacityGroup& g) -> float& { return g.alpha; });
}

Handle<Tween> ColorTo(Graphic& graphic, Color to, const TweenDesc& desc) {
    return OnComponent(graphic, to, desc, [](Graphic& g) -> Color& { return g.color; });
}

Handle<Tween> Fill(UiImage& image, float to, const TweenDesc& desc) {
    return OnComponent(image, to, desc, [](UiImage& i) -> float& { return i.fillAmount; });
}

}  // namespace Tweens
}  // namespace eng
