#include "game/ui/popup_dim.h"

#include "engine/ui/opacity_group.h"
#include "engine/ui/ui_tweens.h"

namespace Container::Popup {

void PopupDim::OnEnable() {
    auto* group = gameObject()->GetComponent<eng::OpacityGroup>();
    if (!group) group = gameObject()->AddComponent<eng::OpacityGroup>();
    eng::Tweens::Kill(fade_);
    if (m_fFadeSeconds <= 0) {
        group->alpha = 1;
        return;
    }
    group->alpha = 0;
    fade_ = eng::Tweens::Fade(*group, 1.0f,
                              {.duration = m_fFadeSeconds, .ease = eng::Ease::OutQuad, .unscaledTime = true});
}

void PopupDim::OnDisable() {
    // A backdrop switched off mid-fade starts from clear next time, not from where the fade stopped.
    eng::Tweens::Kill(fade_);
}

}  // namespace Container::Popup
