#pragma once
// The entrance animation of the popup panel. Every entrance runs on unscaled time, so that it also
// plays while an open popup pauses the game.
#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/popup_types.h"

namespace Container::Popup {

class PopupAnimator : public eng::ComponentT<PopupAnimator> {
    SF_COMPONENT(PopupAnimator)
  public:
    /// Seconds of an entrance animation, unless scene data sets m_fMotionSpeed.
    static constexpr float MOTION_SPEED = 0.5f;

    /// Easing of the entrance tweens.
    eng::Ease tweenType = eng::Ease::OutBack;
    /// What moves and scales; when absent, the animator's own rect transform (taken at the first
    /// animation).
    eng::Handle<eng::RectTransform> rect_Target;
    /// Seconds of every entrance animation (> 0; 0 or less: MOTION_SPEED). The game's panel uses a
    /// shorter, snappier entrance; see the popup service's description.
    float m_fMotionSpeed = MOTION_SPEED;
    /// Uniform scale the Scale entrance grows from (0 = from nothing).
    float m_fStartScale = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("tweenType", tweenType);
        v("rect_Target", rect_Target);
        v("m_fMotionSpeed", m_fMotionSpeed);
        v("m_fStartScale", m_fStartScale);
    }

    /// Sets the start state of the entrance at once and tweens to the end state. An entrance still
    /// running from an earlier popup first jumps to its end.
    virtual void startAnimation(PopupAnimationType animationType);

    /// The running entrance tween (absent when none runs).
    [[nodiscard]] const eng::Handle<eng::Tween>& currentTween() const { return tween_; }

  private:
    eng::Handle<eng::Tween> tween_;
};

}  // namespace Container::Popup
