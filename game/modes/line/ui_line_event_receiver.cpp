/*
 * Passes the finished event of the banner's animation on to LineManager, which then starts the
 * next player's turn; clip events with other names are dropped.
 */
#include "game/modes/line/ui_line_event_receiver.h"

#include "game/modes/line/line_manager.h"

namespace Common {

void AnimationEventReceiver::Awake() {
    if (!animator) animator = eng::Handle<eng::Animator>(gameObject()->GetComponent<eng::Animator>());
}

void AnimationEventReceiver::OnAnimationEvent(const std::string& name) {
    if (name == kFinishedEvent) OnFinishedAnimation();
}

}  // namespace Common

namespace Line {

void UILineEventReceiver::OnFinishedAnimation() {
    if (LineManager* m = LineManager::Instance()) m->OnPlayNextPlayer();
}

}  // namespace Line
