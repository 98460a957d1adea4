#include "game/camera/multi_touch_camera.h"

#include <utility>

#include "engine/input/input_system.h"
#include "engine/render/camera_component.h"
#include "game/camera/orbit_motion.h"
#include "game/camera/pivot_follower.h"

namespace Common {

namespace {
bool IsPanPair(const eng::Vec2& dA, const eng::Vec2& dB) {
    constexpr float L = MultiTouchCamera::multiTouchLimit;
    return (dA.x > L && dB.x > L) || (dA.x < -L && dB.x < -L) || (dA.y > L && dB.y > L) ||
           (dA.y < -L && dB.y < -L);
}
}  // namespace

eng::GameObject* MultiTouchCamera::Pivot() { return Orbit::Pivot(*this, warnedNoPivot_, "MultiTouchCamera"); }

void MultiTouchCamera::Measure() {
    if (!measured_) Orbit::Measure(*this, measured_, Pivot());
}

void MultiTouchCamera::Start() { Measure(); }

void MultiTouchCamera::SetTargetPosition(const eng::Vec3& newPosition) {
    if (bIsTargetFollow) targetPosition = newPosition;
}

void MultiTouchCamera::LateUpdate() {
    if (m_IsPossible && !isMoving_) TouchNavigation();

    eng::GameObject* pivot = Pivot();
    if (!pivot) return;
    eng::Transform& p = pivot->transform();
    // Placed before the pivot moves: the camera sees the pivot where the last frame left it.
    Orbit::Place(transform(), p, m_fYSmooth, m_fXSmooth, m_fDistance);
    p.SetPosition(eng::Vector3::SmoothDamp(p.position(), targetPosition, m_fMooveVelocity, kPivotSmoothTime,
                                           eng::Time::deltaTime()));
}

bool MultiTouchCamera::InPanBounds(const eng::Vec3& c) const {
    return !(c.x > m_fPanMax || c.x < m_fPanMin || c.z < m_fPanMin || c.z > m_fPanMax);
}

void MultiTouchCamera::FreeFollower() {
    if (auto* follower = gameObject()->GetComponent<IPivotFollower>()) follower->FreeTarget();
}

void MultiTouchCamera::TouchNavigation() {
    const float dt = eng::Time::deltaTime();
    if (eng::Input::touchCount() == 2) {
        FreeFollower();
        const eng::Touch& a = eng::Input::GetTouch(0);
        const eng::Touch& b = eng::Input::GetTouch(1);
        const eng::Vec2 pA = a.position, pB = b.position, dA = a.deltaPosition, dB = b.deltaPosition;
        if (IsPanPair(dA, dB)) {
            // Out of bounds: the pan is dropped and the distance holds still for this frame.
            const eng::Vec2 now = (pA + pB) * 0.5f;
            if (!Pan(now - (dA + dB) * 0.5f, now)) return;
        } else {
            const float spread = glm::length(pB - pA);
            const float previous = glm::length((pB - dB) - (pA - dA));
            const float change = spread - previous;
            // Spreading the fingers brings the camera closer.
            if (change > multiTouchLimit || change < -multiTouchLimit)
                m_fDisTemp = m_fDistance - change * m_fZoomSpeed * dt;
        }
    }
    m_fDistance =
        eng::Mathf::Clamp(eng::Mathf::SmoothDamp(m_fDistance, m_fDisTemp, m_fDVelocity, m_fSmoothOffset, dt),
                          m_fZoomMin, m_fZoomMax);
}

std::optional<eng::Vec3> MultiTouchCamera::PanSurfacePoint(eng::Vec2 pixel) const {
    const eng::Camera* camera = gameObject()->GetComponent<eng::Camera>();
    if (!camera) return std::nullopt;
    const eng::Ray ray = camera->ScreenPointToRay(pixel);
    // Rays close to the horizon would throw the pivot far away: the fingers must be on the table.
    if (ray.direction.y > -0.05f) return std::nullopt;
    const float t = (m_fPanPlaneY - ray.origin.y) / ray.direction.y;
    if (t <= 0) return std::nullopt;
    return ray.origin + ray.direction * t;
}

bool MultiTouchCamera::Pan(eng::Vec2 before, eng::Vec2 now) {
    eng::GameObject* pivot = Pivot();
    if (!pivot) return true;
    // The point of the table between the fingers stays between them: the view (and the pivot with it)
    // shifts by how far that point moved across the table since the last frame. The camera still stands
    // where the last frame placed it, so both rays are cast from that pose.
    const std::optional<eng::Vec3> was = PanSurfacePoint(before), is = PanSurfacePoint(now);
    if (!was || !is) return false;
    const eng::Vec3 step = *was - *is;
    m_fPanPosX = -step.x;
    m_fPanPosY = -step.z;
    const eng::Quat view = eng::Rotation::Euler(m_fYSmooth, m_fXSmooth, 0);
    const eng::Vec3 viewedPivot = transform().position() - view * eng::Vec3(0, 0, -m_fDistance);
    const eng::Vec3 candidate(viewedPivot.x + step.x, pivot->transform().position().y,
                              viewedPivot.z + step.z);
    if (!InPanBounds(candidate)) return false;
    // Held by the fingers, not eased: a glide would leave the board lagging behind them.
    targetPosition = candidate;
    pivot->transform().SetPosition(candidate);
    m_fMooveVelocity = eng::Vec3(0);
    return true;
}

void MultiTouchCamera::MouseNavigation() {
    const float dt = eng::Time::deltaTime();
    m_fRotY = eng::Mathf::Clamp(m_fRotY, static_cast<float>(m_nYMinLimit), static_cast<float>(m_nYMaxLimit));
    m_fXSmooth = eng::Mathf::SmoothDamp(m_fXSmooth, m_fRotX, m_fXVelocity, m_fSmoothOffset, dt);
    m_fYSmooth = eng::Mathf::SmoothDamp(m_fYSmooth, m_fRotY, m_fYVelocity, m_fSmoothOffset, dt);
    m_fYSmooth =
        eng::Mathf::Clamp(m_fYSmooth, static_cast<float>(m_nYMinLimit), static_cast<float>(m_nYMaxLimit));

    const float wheel = eng::Input::GetAxis("Mouse ScrollWheel");
    if (wheel != 0) m_fDisTemp = m_fDistance - wheel * m_fZoomSpeed;
    m_fDistance =
        eng::Mathf::Clamp(eng::Mathf::SmoothDamp(m_fDistance, m_fDisTemp, m_fDVelocity, m_fSmoothOffset, dt),
                          m_fZoomMin, m_fZoomMax);

    if (eng::Input::GetMouseButton(1)) {
        m_fPanPosX = eng::Input::GetAxis("Mouse X") * m_fPanSpeed * 200 * dt;
        m_fPanPosY = eng::Input::GetAxis("Mouse Y") * m_fPanSpeed * 200 * dt;
        FreeFollower();
        if (eng::GameObject* pivot = Pivot()) {
            const eng::Vec3 candidate =
                pivot->transform().position() + eng::Vec3(-m_fPanPosX, 0, -m_fPanPosY);
            if (InPanBounds(candidate)) targetPosition = candidate;
        }
    }
}

}  // namespace Common
