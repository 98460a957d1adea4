#pragma once
// The Line camera: it sits on the camera object and moves the camera itself. It trails a target at a
// fixed offset, or looks past a target from where it stands, and it can jump back to the pose it had
// when it was created. A stone whose shot is announced on the event bus becomes its target.
#include "engine/core/core.h"
#include "game/core/event_type.h"

namespace eng {
class Camera;
}

class FollowCamera : public eng::ComponentT<FollowCamera>, public IEventListener {
    SF_COMPONENT(FollowCamera)
  public:
    /// World units along +z beyond the target that the looking mode looks at.
    static constexpr float kLookAhead = 10.0f;

    /// What the camera follows or looks at; absent: idle.
    eng::Handle<eng::GameObject> _target;
    /// Camera position minus target position while trailing (world units).
    eng::Vec3 _offset{0, 0, 0};
    /// The camera's world pose when it was created; Reset returns to it.
    eng::Vec3 _initPos{0, 0, 0};
    eng::Quat _initRot = eng::Rotation::identity;
    /// True: look at the target without moving; false: trail it.
    bool _isLookTarget = false;
    /// Seconds: smoothing time of the trailing.
    float smoothTime = 0.3f;

    template <class V>
    void Fields(V& v) {
        v("_target", _target);
        v("_offset", _offset);
        v("_isLookTarget", _isLookTarget);
        v("smoothTime", smoothTime);
    }

    /// The camera component on the same object (nullptr when there is none).
    [[nodiscard]] eng::Camera* GetCamera() const;
    /// Trails `target`, keeping the camera's present placement relative to it.
    void SetTarget(eng::GameObject* target);
    /// Trails `target` at `offset`.
    void SetTarget(eng::GameObject* target, const eng::Vec3& offset);
    void SetTarget(eng::GameObject* target, const eng::Vec3& offset, bool isLookTarget);
    /// Turns the camera at once to look at `target`; changes no field.
    void SetLookTarget(const eng::GameObject* target);
    /// Stops following; the camera stays where it is.
    void RemoveTarget();
    /// Stops following and puts the camera back to the pose it was created with.
    void Reset();

    /// EVENT_MOVING_START_AL: the shot stone becomes the target, at the camera's present offset.
    void OnEvent(EVENT_TYPE Event_Type, eng::Component* Sender, eng::Transform* Param) override;

    /// Idle, trailing or looking, for the dump and the tests.
    [[nodiscard]] const char* ModeName() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
