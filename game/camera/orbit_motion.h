#pragma once
// What the two orbit cameras (the match camera and the navigator) share: placing the camera behind its
// pivot, and the scripted move that eases distance, yaw, pitch, pan steps and the pivot together.
#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace Common::Orbit {

/// Puts `camera` `distance` units behind the pivot along the view of pitch `pitch` and yaw `yaw`
/// (degrees, roll 0), looking at it, and turns the pivot level to the camera's yaw and roll.
void Place(eng::Transform& camera, eng::Transform& pivot, float pitch, float yaw, float distance);

/// Starts a scripted move of `cam` (MultiTouchCamera or CameraNavigator): five linear value tweens of
/// `time` seconds through the camera's UpdateValue_ receivers, a move of `pivot` (may be null) to
/// `targetPos`, and, made after them so every value has had its last step, a tween of the camera itself
/// whose completion calls EndOfCameraMove. A pivot destroyed mid-move cannot leave the camera moving for
/// ever: the end rides on the camera, not on the pivot.
template <class Cam>
void StartMove(Cam& cam, eng::GameObject* pivot, float new_dis, float rot_x, float rot_y,
               const eng::Vec3& targetPos, float pan_x, float pan_y, float time) {
    const eng::TweenDesc d{.duration = time};
    Cam* c = &cam;
    eng::Tweens::Float(
        c, [c] { return c->m_fDistance; }, [c](float v) { c->UpdateValue_Dis(v); }, new_dis, d);
    eng::Tweens::Float(
        c, [c] { return c->m_fRotX; }, [c](float v) { c->UpdateValue_RotX(v); }, rot_x, d);
    eng::Tweens::Float(
        c, [c] { return c->m_fRotY; }, [c](float v) { c->UpdateValue_RotY(v); }, rot_y, d);
    eng::Tweens::Float(
        c, [c] { return c->m_fPanPosX; }, [c](float v) { c->UpdateValue_PanX(v); }, pan_x, d);
    eng::Tweens::Float(
        c, [c] { return c->m_fPanPosY; }, [c](float v) { c->UpdateValue_PanY(v); }, pan_y, d);
    if (pivot) eng::Tweens::Move(pivot->transform(), targetPos, d);

    eng::TweenDesc end = d;
    eng::Handle<Cam> self(c);
    end.onComplete = [self] {
        if (Cam* live = self.Get()) live->EndOfCameraMove();
    };
    eng::Tweens::Custom(
        nullptr, [](float) {}, end, c);
}

/// The camera's pivot (its m_Target), warning once, as `who`, when there is none.
template <class Cam>
eng::GameObject* Pivot(Cam& cam, bool& warned, const char* who) {
    eng::GameObject* pivot = cam.m_Target.Get();
    if (!pivot && !warned) {
        warned = true;
        eng::Log::Warning(std::string(who) + ": no pivot (m_Target); the camera stays where it is");
    }
    return pivot;
}

/// Takes the camera's yaw, pitch and distance from where the scene put it, once.
template <class Cam>
void Measure(Cam& cam, bool& measured, eng::GameObject* pivot) {
    if (measured) return;
    measured = true;
    const eng::Vec3 e = cam.transform().eulerAngles();
    cam.m_fRotX = cam.m_fXSmooth = e.y;
    cam.m_fRotY = cam.m_fYSmooth = e.x;
    if (pivot)
        cam.m_fDistance = cam.m_fDisTemp =
            eng::Vector3::Distance(cam.transform().position(), pivot->transform().position());
}

}  // namespace Common::Orbit
