#include "game/ui/popup_animator.h"

#include "engine/ui/opacity_group.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweens.h"

namespace Container::Popup {
namespace {

eng::Vec2 ScreenPixels() {
    if (eng::UiSystem* ui = eng::UiSystem::Find()) return ui->screenSize();
    return {720, 1280};
}

}  // namespace

void PopupAnimator::startAnimation(PopupAnimationType animationType) {
    if (!rect_Target)
        rect_Target = eng::Handle<eng::RectTransform>(gameObject()->GetComponent<eng::RectTransform>());
    // Two entrances on one panel would fight over its scale or position: the older one ends first,
    // at its end state, which is also where a None entrance leaves the panel.
    eng::Tweens::Kill(tween_, true);
    tween_.Reset();

    const eng::TweenDesc desc{.duration = m_fMotionSpeed > 0 ? m_fMotionSpeed : MOTION_SPEED,
                              .ease = tweenType,
                              .unscaledTime = true};
    eng::RectTransform* target = rect_Target.Get();
    switch (animationType) {
        case PopupAnimationType::None:
            break;
        case PopupAnimationType::Alpha: {
            auto* group = gameObject()->GetComponent<eng::OpacityGroup>();
            if (!group) group = gameObject()->AddComponent<eng::OpacityGroup>();
            group->alpha = 0;
            tween_ = eng::Tweens::Fade(*group, 1.0f, desc);
            break;
        }
        case PopupAnimationType::Scale:
            if (!target) break;
            target->transform().localScale = eng::Vec3(m_fStartScale);
            tween_ = eng::Tweens::Scale(target->transform(), eng::Vector3::one, desc);
            break;
        case PopupAnimationType::LeftToRight:
        case PopupAnimationType::TopToBottom: {
            if (!target) break;
            // On a UI element the anchored position is where it is: the layout derives the transform's
            // local position from it (they coincide for the centred panel).
            const eng::Vec2 screen = ScreenPixels();
            target->anchoredPosition = animationType == PopupAnimationType::LeftToRight
                                           ? eng::Vec2(-screen.x, 0)
                                           : eng::Vec2(0, screen.y);
            tween_ = eng::Tweens::AnchorPos(*target, {0, 0}, desc);
            break;
        }
    }
}

}  // namespace Container::Popup
