#pragma once
// What the two orbit cameras (the match camera and the navigator) share: placing the camera behind its
// pivot, and the scripted move that eases distance, yaw, pitch, pan steps and the pivot together.
#include <functional>
#include <utility>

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

/// The scripted moves of an orbit camera `Cam` (MultiTouchCamera, CameraNavigator), mixed in beside its
/// component base. `Cam` gives the fields (m_Target, m_fDistance, m_fDisTemp, m_fRotX/Y, m_fXSmooth,
/// m_fYSmooth, m_fPanPosX/Y, m_ActionMoveFinish) and, to this class as a friend, Measure(), Pivot() and
/// RestingPivot() (where the pivot is taken to be when it is missing).
template <class Cam>
class ScriptedMoves {
  public:
    /// A scripted move is running (from MoveCamera until its end).
    [[nodiscard]] bool IsMoving() const { return isMoving_; }

    /// Scripted move that keeps the pivot where it is and the pan steps as they are.
    void MoveCamera(float new_dis, float rot_x, float rot_y, float time,
                    std::function<void()> actionFinish = nullptr) {
        Cam& c = Self();
        eng::GameObject* pivot = c.m_Target.Get();
        const eng::Vec3 here = pivot ? pivot->transform().position() : c.RestingPivot();
        MoveCamera(new_dis, rot_x, rot_y, here, c.m_fPanPosX, c.m_fPanPosY, time, std::move(actionFinish));
    }
    /// Scripted move of the pivot to `targetPos`; the pan steps stay as they are.
    void MoveCamera(float new_dis, float rot_x, float rot_y, const eng::Vec3& targetPos, float time,
                    std::function<void()> actionFinish = nullptr) {
        Cam& c = Self();
        MoveCamera(new_dis, rot_x, rot_y, targetPos, c.m_fPanPosX, c.m_fPanPosY, time,
                   std::move(actionFinish));
    }
    /// The full form: distance, yaw, pitch, pivot position and pan steps eased linearly over `time` seconds;
    /// `actionFinish` runs when the move ends. A call while a move runs changes nothing and runs its own
    /// `actionFinish` at once; the running move still calls back its own caller when it ends (overwriting
    /// it would leave that caller, a match waiting to start, without its call-back for ever).
    void MoveCamera(float new_dis, float rot_x, float rot_y, const eng::Vec3& targetPos, float pan_x,
                    float pan_y, float time, std::function<void()> actionFinish = nullptr) {
        if (isMoving_) {
            if (actionFinish) actionFinish();
            return;
        }
        Cam& c = Self();
        c.Measure();  // a move asked for before the first frame starts from the measured pose
        c.m_ActionMoveFinish = std::move(actionFinish);
        isMoving_ = true;
        StartMove(c, c.Pivot(), new_dis, rot_x, rot_y, targetPos, pan_x, pan_y, time);
    }
    /// The end of a scripted move: leaves the moving state and runs the stored finish action once.
    void EndOfCameraMove() {
        isMoving_ = false;
        // Taken out before it runs, so a finish action that starts the next move keeps that move's action.
        std::function<void()> finish = std::exchange(Self().m_ActionMoveFinish, nullptr);
        if (finish) finish();
    }

    // Per-frame receivers of the scripted move: the goal and the displayed value together, so the
    // smoothing does not pull against the tween.
    void UpdateValue_Dis(float v) { Self().m_fDistance = Self().m_fDisTemp = v; }
    void UpdateValue_RotX(float v) { Self().m_fRotX = Self().m_fXSmooth = v; }
    void UpdateValue_RotY(float v) { Self().m_fRotY = Self().m_fYSmooth = v; }
    void UpdateValue_PanX(float v) { Self().m_fPanPosX = v; }
    void UpdateValue_PanY(float v) { Self().m_fPanPosY = v; }

  protected:
    bool isMoving_ = false;

  private:
    Cam& Self() { return static_cast<Cam&>(*this); }
};

}  // namespace Common::Orbit
