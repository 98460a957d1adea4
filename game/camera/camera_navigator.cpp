#include "game/camera/camera_navigator.h"

#include <cmath>
#include <utility>

#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/toggle.h"
#include "game/camera/orbit_motion.h"
#include "game/core/event_manager.h"

namespace Common {

namespace {
float Spread(const eng::Touch& a, const eng::Touch& b) { return glm::length(b.position - a.position); }
float PreviousSpread(const eng::Touch& a, const eng::Touch& b) {
    return glm::length((b.position - b.deltaPosition) - (a.position - a.deltaPosition));
}
}  // namespace

eng::GameObject* CameraNavigator::Pivot() { return Orbit::Pivot(*this, warnedNoPivot_, "CameraNavigator"); }

void CameraNavigator::Measure() {
    if (!measured_) Orbit::Measure(*this, measured_, Pivot());
}

void CameraNavigator::Start() {
    Measure();
    eng::Toggle* toggle = m_ToggleCameraOn.Get();
    if (!toggle) {
        eng::Log::Warning("CameraNavigator: no toggle (m_ToggleCameraOn); navigation stays as it is");
        return;
    }
    // Only changes switch navigation; the toggle's state at start is left as it is.
    eng::Handle<CameraNavigator> self(this);
    eng::Handle<eng::Toggle> t = m_ToggleCameraOn;
    toggleToken_ = toggle->onValueChanged.AddListener([self, t](bool) {
        if (CameraNavigator* nav = self.Get()) nav->OnToggleChanged(t.Get());
    });
    listenedToggle_ = m_ToggleCameraOn;
}

void CameraNavigator::OnDestroy() {
    if (eng::Toggle* t = listenedToggle_.Get()) t->onValueChanged.RemoveListener(toggleToken_);
}

void CameraNavigator::SetCameraPossible(bool value) {
    eng::Log::Info(std::string("Camera Possible : ") + (value ? "True" : "False"));
    m_IsPossible = value;
}

void CameraNavigator::OnToggleChanged(eng::Toggle* toggle) {
    const bool on = toggle && toggle->isOn;
    SetCameraPossible(on);
    eng::Log::Info(on ? "toggle on" : "toggle off");
    if (auto* bus = EventManager::Instance())
        bus->PostNotification(
            on ? EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON : EVENT_TYPE::EVENT_CAMERA_NAVIGATION_OFF, this);
}

void CameraNavigator::LateUpdate() {
    if (m_IsPossible && !isMoving_) TouchNavigation();
    eng::GameObject* pivot = Pivot();
    if (!pivot) return;
    // No pivot smoothing here: the pivot stays where it is put.
    Orbit::Place(transform(), pivot->transform(), m_fYSmooth, m_fXSmooth, m_fDistance);
}

void CameraNavigator::Turn(float axisX, float axisY) {
    m_fRotX += axisX * m_fRotSpeed * kTuningFrameTime;
    m_fRotY -= axisY * m_fRotSpeed * kTuningFrameTime;
}

void CameraNavigator::SmoothAngles(float dt) {
    const float lo = static_cast<float>(m_nYMinLimit), hi = static_cast<float>(m_nYMaxLimit);
    m_fRotY = eng::Mathf::Clamp(m_fRotY, lo, hi);
    m_fXSmooth = eng::Mathf::SmoothDamp(m_fXSmooth, m_fRotX, m_fXVelocity, m_fSmoothOffset, dt);
    m_fYSmooth = eng::Mathf::SmoothDamp(m_fYSmooth, m_fRotY, m_fYVelocity, m_fSmoothOffset, dt);
    m_fYSmooth = eng::Mathf::Clamp(m_fYSmooth, lo, hi);
}

void CameraNavigator::SmoothDistance(float dt) {
    m_fDistance =
        eng::Mathf::Clamp(eng::Mathf::SmoothDamp(m_fDistance, m_fDisTemp, m_fDVelocity, m_fSmoothOffset, dt),
                          m_fMinDistance, m_fMaxDistance);
}

void CameraNavigator::TouchNavigation() {
    const float dt = eng::Time::deltaTime();
    const int touches = eng::Input::touchCount();
    if (touches == 2) {
        const eng::Touch& a = eng::Input::GetTouch(0);
        const eng::Touch& b = eng::Input::GetTouch(1);
        // No dead zone: any change of the spread zooms; spreading the fingers brings the camera closer.
        // The goal is set ahead of the (smoothed) distance by the spread's speed, so that the same pinch
        // zooms as far at any frame rate; at the tuning frame rate this is change x speed x frame time.
        if (dt > 0) {
            const float perSecond = (Spread(a, b) - PreviousSpread(a, b)) / dt;
            m_fDisTemp = m_fDistance - perSecond * kTuningFrameTime * m_fZoomSpeed * kTuningFrameTime;
        }
    } else if (touches == 1) {
        const eng::Touch& t = eng::Input::GetTouch(0);
        const bool overUi = eng::EventSystem::IsPointerOverGameObject(t.fingerId);
        if (t.phase == eng::TouchPhase::Began) pressOnUi_ = overUi;
        if (t.phase == eng::TouchPhase::Moved && !overUi && !pressOnUi_)
            Turn(eng::Input::GetAxis("Mouse X"), eng::Input::GetAxis("Mouse Y"));
    } else if (touches == 0 && eng::Input::GetMouseButton(0)) {
        // A desktop mouse: the left button is the one finger (the input makes no one-finger touches).
        const bool overUi = eng::EventSystem::IsPointerOverGameObject();
        if (eng::Input::GetMouseButtonDown(0)) {
            // The press frame's movement happened before the press, as a finger's first frame has none.
            pressOnUi_ = overUi;
        } else {
            const float ax = eng::Input::GetAxis("Mouse X"), ay = eng::Input::GetAxis("Mouse Y");
            if ((ax != 0 || ay != 0) && !overUi && !pressOnUi_) Turn(ax, ay);
        }
    }
    SmoothAngles(dt);
    SmoothDistance(dt);
}

void CameraNavigator::MouseNavigation() {
    const float dt = eng::Time::deltaTime();
    if (eng::Input::GetMouseButton(0) && !eng::EventSystem::IsPointerOverGameObject())
        Turn(eng::Input::GetAxis("Mouse X"), eng::Input::GetAxis("Mouse Y"));
    SmoothAngles(dt);
    const float wheel = eng::Input::GetAxis("Mouse ScrollWheel");
    if (wheel != 0) m_fDisTemp = m_fDistance - wheel * m_fZoomSpeed;
    SmoothDistance(dt);
    if (eng::Input::GetMouseButton(2)) {
        m_fPanPosX = eng::Input::GetAxis("Mouse X") * m_fPanSpeed * 0.1f;
        m_fPanPosY = eng::Input::GetAxis("Mouse Y") * m_fPanSpeed * 0.1f;
        if (eng::GameObject* pivot = Pivot()) {
            eng::Transform& p = pivot->transform();
            // In the pivot's own axes, without bounds.
            p.SetPosition(p.position() + p.rotation() * eng::Vec3(-m_fPanPosX, -m_fPanPosY, 0));
        }
    }
}

}  // namespace Common
