/*
 * Shrinks the button while it is pressed and springs it back on release, both as tweens on
 * unscaled time. pressedScale_ stays true from the press until the spring-back completes, which
 * keeps restScale_ from being captured in mid-animation.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"

namespace eng {

void Button::OnPressChanged(bool down) {
    if (pressScale == 1.0f) return;
    // Killed without completing, so a cut-off spring-back does not run onComplete and
    // pressedScale_ stays true.
    Tweens::Kill(press_);
    Transform& t = transform();
    if (down) {
        // A press during the spring-back starts from the rest scale, not from the overshoot.
        if (!pressedScale_) restScale_ = t.localScale;
        pressedScale_ = true;
        press_ = Tweens::Scale(t, restScale_ * pressScale,
                               {.duration = pressDuration, .ease = Ease::OutQuad, .unscaledTime = true});
    } else {
        press_ = Tweens::Scale(t, restScale_,
                               {.duration = releaseDuration,
                                .ease = Ease::OutBack,
                                .unscaledTime = true,
                                .onComplete = [self = Handle<Button>(this)] {
                                    if (Button* b = self.Get()) b->pressedScale_ = false;
                                }});
    }
}

void Button::OnDisable() {
    Selectable::OnDisable();
    if (pressedScale_) {
        // The tween has to end first, or its next step would overwrite the restored scale.
        Tweens::Kill(press_);
        transform().localScale = restScale_;
        pressedScale_ = false;
    }
}

}  // namespace eng
