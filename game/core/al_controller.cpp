#include "game/core/al_controller.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "game/core/al.h"
#include "game/core/event_manager.h"
#include "game/core/pointer_input.h"
#include "game/core/service_hooks.h"

void AlController::OnEnable() {
    if (auto* bus = EventManager::Instance()) {
        bus->AddListener(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON, this);
        bus->AddListener(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_OFF, this);
    }
}

void AlController::OnDisable() {
    // The bus removes a type's whole list: every controller's registration for these two goes.
    if (auto* bus = EventManager::Instance()) {
        bus->RemoveEvent(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON);
        bus->RemoveEvent(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_OFF);
    }
}

void AlController::OnEvent(EVENT_TYPE Event_Type, eng::Component*, eng::Transform*) {
    if (Event_Type == EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON) {
        eng::Log::Info("Camera on event received");
        m_bIsCameraNavigationOn = true;
    } else if (Event_Type == EVENT_TYPE::EVENT_CAMERA_NAVIGATION_OFF) {
        eng::Log::Info("Camera off event received");
        m_bIsCameraNavigationOn = false;
    }
}

void AlController::Update() {
    if (!m_bIsControlPossible || m_bIsCameraNavigationOn) return;
    const PointerFrame p = PointerInput::Read();
    const std::optional<eng::Ray> ray = PointerInput::MainCameraRay(p.position);
    if (p.touchCount >= 2) {
        RestoreAl();
    } else if (p.down) {
        // A press on a button that lies over a stone belongs to the button, not to a flick.
        if (ray && !PointerInput::IsOverUI() && AlTouchDown(*ray)) sw.Start();
    } else if (p.held) {
        if (ray) AlTouchDrag(*ray);
    } else if (p.up) {
        sw.Stop();
        dragTime = static_cast<float>(sw.ElapsedMilliseconds());
        // Where the finger lifts is the gesture's end point: a tap ends where it began and cancels as too
        // short, and the last stretch of a flick that only arrives with the release still counts.
        if (ray) AlTouchDrag(*ray);
        AlTouchUp();
        sw.Reset();
        dragTime = 0;
    }
}

void AlController::RestoreAl() {
    if (Al* al = curAl.Get()) al->SetColor(preColor);
    m_bIsPicking = false;
    curAl.Reset();
}

bool AlController::AlTouchDown(const eng::Ray& ray) {
    if (m_bIsPicking) return false;
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(ray, hit)) return false;
    eng::Transform* t = hit.transform;
    Al* al = t ? t->gameObject().GetComponent<Al>() : nullptr;
    if (!al) return false;
    // Only this side's stones, which are created under the side's object.
    if (!t->IsChildOf(transform())) return false;
    m_bIsPicking = true;
    curAl = eng::Handle<Al>(al);
    prevPos = eng::Vec3(hit.point.x, t->position().y, hit.point.z);
    // The gesture starts where it was pressed: an end point left over from an earlier pick would aim a
    // shot the player never drew.
    endPos = hit.point;
    preColor = al->GetColor();
    al->SetColor(pickingColor);
    if (auto* bus = EventManager::Instance())
        bus->PostNotification(EVENT_TYPE::EVENT_PICKING_DOWN_AL, this, t);
    return true;
}

void AlController::AlTouchDrag(const eng::Ray& ray) {
    if (!curAl || !m_bIsPicking) return;
    eng::RaycastHit hit;
    if (eng::Physics::Raycast(ray, hit)) endPos = hit.point;
}

void AlController::AlTouchUp() {
    Al* al = curAl.Get();
    if (!al || !m_bIsPicking) return;
    // The end point's height is taken as 0 while the anchor keeps the stone's centre height, so the
    // direction of a stone above y = 0 tilts slightly downwards.
    eng::Vec3 direction = eng::Vector3::Normalized(eng::Vec3(endPos.x, 0, endPos.z) - prevPos);
    float distance = eng::Vector3::Distance(endPos, prevPos);
    al->SetColor(preColor);
    if (distance < MIN_DISTANCE) {
        curAl.Reset();
        m_bIsPicking = false;
        if (auto* bus = EventManager::Instance())
            bus->PostNotification(EVENT_TYPE::EVENT_MOVING_END_AL, this);
        return;
    }
    distance = std::clamp(distance, MIN_DISTANCE, MAX_DISTANCE);
    dragTime = std::clamp(dragTime, MIN_DRAGTIME, MAX_DRAGTIME);
    acceleration = AccelerationFor(dragTime);
    Release(*al, direction * distance * acceleration);
}

void AlController::Release(Al& al, const eng::Vec3& shot) {
    eng::Handle<AlController> self(this);
    al.Shot(shot, [self] {
        if (AlController* c = self.Get()) c->OnFinishedMove();
    });
    CoreServiceHooks::Get().PlayMoveEffect();
    if (auto* bus = EventManager::Instance())
        bus->PostNotification(EVENT_TYPE::EVENT_MOVING_START_AL, this, &al.transform());
    // IsPicking stays set until the stone has come to rest, so no second stone can be picked meanwhile.
    curAl.Reset();
}

bool AlController::Flick(Al& al, const eng::Vec3& shot) {
    if (!m_bIsControlPossible || m_bIsCameraNavigationOn || m_bIsPicking) return false;
    if (!al.transform().IsChildOf(transform())) return false;
    m_bIsPicking = true;
    curAl = eng::Handle<Al>(&al);
    if (auto* bus = EventManager::Instance())
        bus->PostNotification(EVENT_TYPE::EVENT_PICKING_DOWN_AL, this, &al.transform());
    Release(al, shot);
    return true;
}

void AlController::OnFinishedMove() {
    m_bIsPicking = false;
    m_bIsControlPossible = false;
    if (auto* bus = EventManager::Instance()) bus->PostNotification(EVENT_TYPE::EVENT_MOVING_END_AL, this);
    if (action_finish) {
        // Cleared before the call, so that the callback may register the next one.
        auto finish = std::move(action_finish);
        action_finish = nullptr;
        finish();
    }
}
