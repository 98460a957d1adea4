/*
 * Turns game events into goals for the orbit camera's pivot. A moving-start event stores the stone
 * in _target and starts CoFollow, which feeds its position to the camera at intervals; the fall of
 * that stone starts CoReset. The two coroutines share _target, and emptying it is what stops the
 * following.
 */
#include "game/camera/target_follow.h"

#include "game/core/event_manager.h"
#include "game/core/floor.h"

namespace Stage {

void TargetFollow::Awake() {
    if (!multiTouchCamera)
        multiTouchCamera =
            eng::Handle<Common::MultiTouchCamera>(gameObject()->GetComponent<Common::MultiTouchCamera>());
}

void TargetFollow::OnEnable() {
    if (auto* bus = EventManager::Instance()) bus->AddListener(EVENT_TYPE::EVENT_MOVING_START_AL, this);
    eng::Handle<TargetFollow> self(this);
    // Captures a handle, not the bare pointer, so a late notification finds nothing once the
    // component is gone.
    Floor::onDieAl.Subscribe(this, [self](eng::GameObject* dieAl) {
        if (TargetFollow* t = self.Get()) t->OnReceive_DieAl(dieAl);
    });
}

void TargetFollow::OnDisable() {
    // The bus skips a listener that is switched off; the stone-died notification is dropped until re-enabled.
    Floor::onDieAl.Unsubscribe(this);
}

void TargetFollow::OnDestroy() {
    if (auto* bus = EventManager::Instance()) bus->RemoveRedundancies();
    Floor::onDieAl.Unsubscribe(this);
}

void TargetFollow::OnEvent(EVENT_TYPE Event_Type, eng::Component*, eng::Transform* Param) {
    if (Event_Type != EVENT_TYPE::EVENT_MOVING_START_AL || !Param) return;
    _target = eng::Handle<eng::GameObject>(&Param->gameObject());
    StartCoroutine(CoFollow());
}

eng::Routine TargetFollow::CoFollow() {
    for (;;) {
        eng::GameObject* target = _target.Get();
        // FreeTarget and CoReset stop the loop by emptying the handle, noticed at the next pass,
        // up to 0.2 s later.
        if (!target) co_return;
        if (Common::MultiTouchCamera* cam = multiTouchCamera.Get())
            cam->SetTargetPosition(target->transform().position());
        co_await eng::Wait::Seconds{kFollowInterval};
    }
}

void TargetFollow::OnReceive_DieAl(eng::GameObject* dieAl) {
    eng::GameObject* target = _target.Get();
    if (target && target == dieAl) StartCoroutine(CoReset());
}

eng::Routine TargetFollow::CoReset() {
    co_await eng::Wait::Seconds{kResetDelay};
    // Emptied before the origin is set; otherwise CoFollow's next pass would overwrite it with the
    // fallen stone's position.
    _target.Reset();
    if (Common::MultiTouchCamera* cam = multiTouchCamera.Get()) cam->SetTargetPosition(eng::Vec3(0, 0, 0));
}

}  // namespace Stage
