#pragma once
// Tweens of UI properties, in the same Tweens namespace as the transform tweens. Their target is the
// element's object: KillTarget(object) ends them, and so does destroying it.
#include "engine/tween/tween.h"

namespace eng {

class Graphic;
class OpacityGroup;
class RectTransform;
class UiImage;

namespace Tweens {
/// RectTransform::anchoredPosition (canvas units).
Handle<Tween> AnchorPos(RectTransform& rect, Vec2 to, const TweenDesc& desc = {});
/// OpacityGroup::alpha (0..1): fades a whole subtree.
Handle<Tween> Fade(OpacityGroup& group, float to, const TweenDesc& desc = {});
/// Graphic::color.
Handle<Tween> ColorTo(Graphic& graphic, Color to, const TweenDesc& desc = {});
/// UiImage::fillAmount (0..1).
Handle<Tween> Fill(UiImage& image, float to, const TweenDesc& desc = {});
}  // namespace Tweens

}  // namespace eng
