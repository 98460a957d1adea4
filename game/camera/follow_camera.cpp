#include "game/camera/follow_camera.h"

#include "engine/render/camera_component.h"
#include "game/core/event_manager.h"

void FollowCamera::Awake() {
    _initPos = transform().position();
    _initRot = transform().rotation();
}

void FollowCamera::OnEnable() {
    // Never unregistered: the bus prunes a destroyed listener at the next scene load.
    if (auto* bus = EventManager::Instance()) bus->AddListener(EVENT_TYPE::EVENT_MOVING_START_AL, this);
}

eng::Camera* FollowCamera::GetCamera() const { return gameObject()->GetComponent<eng::Camera>(); }

void FollowCamera::SetTarget(eng::GameObject* target) {
    _target = eng::Handle<eng::GameObject>(target);
    _offset = target ? transform().position() - target->transform().position() : eng::Vec3(0);
    _isLookTarget = false;
}

void FollowCamera::SetTarget(eng::GameObject* target, const eng::Vec3& offset) {
    SetTarget(target, offset, false);
}

void FollowCamera::SetTarget(eng::GameObject* target, const eng::Vec3& offset, bool isLookTarget) {
    _target = eng::Handle<eng::GameObject>(target);
    _offset = offset;
    _isLookTarget = isLookTarget;
}

void FollowCamera::SetLookTarget(const eng::GameObject* target) {
    if (target) transform().LookAt(target->transform().position());
}

void FollowCamera::RemoveTarget() { _target.Reset(); }

void FollowCamera::Reset() {
    _target.Reset();
    transform().SetPosition(_initPos);
    transform().SetRotation(_initRot);
    _isLookTarget = false;
}

void FollowCamera::OnEvent(EVENT_TYPE Event_Type, eng::Component*, eng::Transform* Param) {
    if (Event_Type != EVENT_TYPE::EVENT_MOVING_START_AL || !Param) return;
    _target = eng::Handle<eng::GameObject>(&Param->gameObject());
    _offset = transform().position() - Param->position();
}

const char* FollowCamera::ModeName() const {
    if (!_target) return "idle";
    return _isLookTarget ? "looking" : "trailing";
}

void FollowCamera::Update() {
    eng::GameObject* target = _target.Get();
    if (!target) return;
    const eng::Vec3 at = target->transform().position();
    if (_isLookTarget) {
        transform().LookAt(at + eng::Vec3(0, 0, kLookAhead));
        return;
    }
    // No velocity is carried between frames: each frame closes the same share of the gap for a given
    // frame time, so the camera lags a fast stone and settles on a still one.
    eng::Vec3 velocity(0);
    transform().SetPosition(eng::Vector3::SmoothDamp(transform().position(), at + _offset, velocity,
                                                     smoothTime, eng::Time::deltaTime()));
}
