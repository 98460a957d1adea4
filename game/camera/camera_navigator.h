#pragma once
// A second orbit camera that the player switches on and off with an on-screen toggle. While it is on,
// one finger orbits the view and two fingers zoom; every switch is announced on the event bus, and the
// flick controllers stop reading the pointer while navigation is on, so a one-finger drag turns the
// view instead of flicking a stone. Placement, smoothing and scripted moves are those of the match
// camera (MultiTouchCamera); there are no pan bounds, no pivot smoothing and no follow support.
#include <functional>

#include "engine/core/core.h"
#include "engine/ui/toggle.h"
#include "game/camera/orbit_motion.h"

namespace Common {

class CameraNavigator : public eng::ComponentT<CameraNavigator>,
                        public Orbit::ScriptedMoves<CameraNavigator> {
    SF_COMPONENT(CameraNavigator)
    friend class Orbit::ScriptedMoves<CameraNavigator>;

  public:
    /// Seconds: the frame time the turn and zoom speeds are tuned for. A finger's movement is read per
    /// frame, so a turn step is scaled by this instead of by the frame's own time, and a zoom step by the
    /// spread's speed: the same gesture turns and zooms the view as far at 20 frames a second as at 60.
    static constexpr float kTuningFrameTime = 1.0f / 60.0f;

    /// Navigation allowed; the toggle sets it.
    bool m_IsPossible = false;
    /// The pivot the camera orbits.
    eng::Handle<eng::GameObject> m_Target;
    /// World units: current (smoothed) camera-to-pivot distance; measured when the camera starts.
    float m_fDistance = 0;
    /// Degrees of turn per unit of pointer axis ("Mouse X"/"Mouse Y", a tenth of a pixel) per tuning frame.
    float m_fRotSpeed = 45;
    /// How far ahead of the distance a pinch sets its goal: world units per pixel of spread change in a
    /// tuning frame (at another frame rate, per the same spread speed).
    float m_fZoomSpeed = 45;
    /// World units: smallest and largest distance.
    float m_fMinDistance = 8;
    float m_fMaxDistance = 30;
    /// Degrees: target yaw (about y) and pitch (about x); read from the camera when it starts.
    float m_fRotX = 0;
    float m_fRotY = 0;
    /// Degrees: pitch limits.
    int m_nYMinLimit = 5;
    int m_nYMaxLimit = 88;
    /// World units: the last pan step of the mouse routine and of scripted moves.
    float m_fPanPosX = 0;
    float m_fPanPosY = 0;
    /// Pan factor of the mouse routine.
    float m_fPanSpeed = 20;
    /// Degrees: displayed yaw and pitch; read from the camera when it starts.
    float m_fXSmooth = 0;
    float m_fYSmooth = 0;
    /// Smoothing velocities of yaw, pitch (degrees per second) and distance (units per second).
    float m_fXVelocity = 0;
    float m_fYVelocity = 0;
    float m_fDVelocity = 0;
    /// World units: the distance the smoothing moves towards.
    float m_fDisTemp = 0;
    /// Seconds: smoothing time of yaw, pitch and distance.
    float m_fSmoothOffset = 0.2f;
    /// The on/off switch; its changes (not its state at start) switch navigation.
    eng::Handle<eng::Toggle> m_ToggleCameraOn;
    /// Run when the scripted move ends; absent when nobody waits.
    std::function<void()> m_ActionMoveFinish;

    template <class V>
    void Fields(V& v) {
        v("m_IsPossible", m_IsPossible);
        v("m_Target", m_Target);
        v("m_fDistance", m_fDistance);
        v("m_fRotSpeed", m_fRotSpeed);
        v("m_fZoomSpeed", m_fZoomSpeed);
        v("m_fMinDistance", m_fMinDistance);
        v("m_fMaxDistance", m_fMaxDistance);
        v("m_fRotX", m_fRotX);
        v("m_fRotY", m_fRotY);
        v("m_nYMinLimit", m_nYMinLimit);
        v("m_nYMaxLimit", m_nYMaxLimit);
        v("m_fPanPosX", m_fPanPosX);
        v("m_fPanPosY", m_fPanPosY);
        v("m_fPanSpeed", m_fPanSpeed);
        v("m_fXSmooth", m_fXSmooth);
        v("m_fYSmooth", m_fYSmooth);
        v("m_fXVelocity", m_fXVelocity);
        v("m_fYVelocity", m_fYVelocity);
        v("m_fDVelocity", m_fDVelocity);
        v("m_fDisTemp", m_fDisTemp);
        v("m_fSmoothOffset", m_fSmoothOffset);
        v("m_ToggleCameraOn", m_ToggleCameraOn);
    }

    /// Logs "Camera Possible : True" (or False) and allows or stops navigation.
    void SetCameraPossible(bool value);
    /// The toggle changed: navigation follows it, and the bus hears EVENT_CAMERA_NAVIGATION_ON or _OFF.
    void OnToggleChanged(eng::Toggle* toggle);

    /// One finger orbits (unless it is on, or began on, the UI), two fingers zoom; then the clamping and
    /// smoothing. Called by the per-frame step while navigation is allowed. On a desktop the left mouse
    /// button stands for the one finger (the input emulates only two-finger gestures).
    void TouchNavigation();
    /// The same camera driven by a mouse: left-drag orbits, the wheel zooms, middle-drag pans the pivot.
    /// Not called by the per-frame step.
    void MouseNavigation();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void Measure();
    void Turn(float axisX, float axisY);
    void SmoothAngles(float dt);
    void SmoothDistance(float dt);
    eng::GameObject* Pivot();
    /// Without a pivot a move starts from the origin.
    [[nodiscard]] eng::Vec3 RestingPivot() const { return {0, 0, 0}; }

    bool measured_ = false;
    bool warnedNoPivot_ = false;
    /// The finger (or mouse press) that is down began on the UI: its drag never turns the view.
    bool pressOnUi_ = false;
    int toggleToken_ = 0;
    eng::Handle<eng::Toggle> listenedToggle_;
};

}  // namespace Common
