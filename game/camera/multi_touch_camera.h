#pragma once
// The match camera of the duel and stage modes: it orbits a pivot object at a distance and looks at it.
// Two fingers moving the same way pan the pivot over the board, holding the board point under them under
// them (whatever the yaw, the distance and the frame rate); a pinch changes the distance; one finger is
// left to the flick. Yaw and pitch change only through scripted moves (MoveCamera), which the mode flows
// use for their opening fly-in. Zoom is smoothed from frame to frame; a pan follows the fingers at once.
#include <functional>
#include <optional>

#include "engine/core/core.h"
#include "game/camera/orbit_motion.h"

namespace Common {

class MultiTouchCamera : public eng::ComponentT<MultiTouchCamera>,
                         public Orbit::ScriptedMoves<MultiTouchCamera> {
    SF_COMPONENT(MultiTouchCamera)
    friend class Orbit::ScriptedMoves<MultiTouchCamera>;

  public:
    /// Pixels: the dead zone of the two-finger gestures (per frame, per finger and for the spread).
    static constexpr float multiTouchLimit = 2.0f;
    /// Seconds: smoothing time of the pivot towards targetPosition.
    static constexpr float kPivotSmoothTime = 0.3f;

    /// Touch navigation is allowed.
    bool m_IsPossible = true;
    /// The pivot that the camera orbits and that panning moves (a root object, not the camera's parent).
    eng::Handle<eng::GameObject> m_Target;
    /// World units: current (smoothed) camera-to-pivot distance; measured when the camera starts.
    float m_fDistance = 0;
    /// Distance change per pixel of pinch per second.
    float m_fZoomSpeed = 20;
    /// World units: smallest and largest distance after a touch step.
    float m_fZoomMin = 8;
    float m_fZoomMax = 30;
    /// Degrees: target yaw (about y) and pitch (about x); read from the camera when it starts.
    float m_fRotX = 0;
    float m_fRotY = 0;
    /// Degrees: pitch limits of the mouse routine.
    int m_nYMinLimit = 5;
    int m_nYMaxLimit = 88;
    /// World units: the last pan step on the world x and z axes.
    float m_fPanPosX = 0;
    float m_fPanPosY = 0;
    /// Pan factor of the mouse routine (MouseNavigation): world units per "Mouse X"/"Mouse Y" step per
    /// second, x 200. The touch pan needs none: it follows the fingers.
    float m_fPanSpeed = 20;
    /// World units: height of the surface the fingers hold while they pan (the board's top).
    float m_fPanPlaneY = 0;
    /// World units: bounds of the pivot's x and z under panning.
    float m_fPanMin = -10;
    float m_fPanMax = 10;
    /// Degrees: displayed yaw and pitch; read from the camera when it starts.
    float m_fXSmooth = 0;
    float m_fYSmooth = 0;
    /// Smoothing velocities of yaw, pitch (degrees per second) and distance (units per second).
    float m_fXVelocity = 0;
    float m_fYVelocity = 0;
    float m_fDVelocity = 0;
    /// World units: the distance the smoothing moves towards; measured when the camera starts.
    float m_fDisTemp = 0;
    /// Units per second: smoothing velocity of the pivot position.
    eng::Vec3 m_fMooveVelocity{0, 0, 0};
    /// Seconds: smoothing time of yaw, pitch and distance.
    float m_fSmoothOffset = 0.2f;
    /// Run when the scripted move ends; absent when nobody waits.
    std::function<void()> m_ActionMoveFinish;
    /// Where the pivot is eased to (not read from the pivot: it glides to the origin unless set).
    eng::Vec3 targetPosition{0, 0, 0};
    /// SetTargetPosition is obeyed.
    bool bIsTargetFollow = true;

    template <class V>
    void Fields(V& v) {
        v("m_IsPossible", m_IsPossible);
        v("m_Target", m_Target);
        v("m_fDistance", m_fDistance);
        v("m_fZoomSpeed", m_fZoomSpeed);
        v("m_fZoomMin", m_fZoomMin);
        v("m_fZoomMax", m_fZoomMax);
        v("m_fRotX", m_fRotX);
        v("m_fRotY", m_fRotY);
        v("m_nYMinLimit", m_nYMinLimit);
        v("m_nYMaxLimit", m_nYMaxLimit);
        v("m_fPanPosX", m_fPanPosX);
        v("m_fPanPosY", m_fPanPosY);
        v("m_fPanSpeed", m_fPanSpeed);
        v("m_fPanPlaneY", m_fPanPlaneY);
        v("m_fPanMin", m_fPanMin);
        v("m_fPanMax", m_fPanMax);
        v("m_fXSmooth", m_fXSmooth);
        v("m_fYSmooth", m_fYSmooth);
        v("m_fXVelocity", m_fXVelocity);
        v("m_fYVelocity", m_fYVelocity);
        v("m_fDVelocity", m_fDVelocity);
        v("m_fDisTemp", m_fDisTemp);
        v("m_fMooveVelocity", m_fMooveVelocity);
        v("m_fSmoothOffset", m_fSmoothOffset);
        v("targetPosition", targetPosition);
        v("bIsTargetFollow", bIsTargetFollow);
    }

    /// Sets targetPosition when bIsTargetFollow is true; the pivot then glides there.
    void SetTargetPosition(const eng::Vec3& newPosition);

    /// The two-finger step: pan or pinch, then the distance smoothing. Called by the per-frame step.
    void TouchNavigation();
    /// Where the ray through a screen pixel meets the pan surface (y = m_fPanPlaneY); absent when it
    /// does not (no camera, or a ray at or above the horizon).
    [[nodiscard]] std::optional<eng::Vec3> PanSurfacePoint(eng::Vec2 pixel) const;
    /// The same camera driven by a mouse (wheel zoom, right-drag pan, yaw and pitch smoothing). Not called
    /// by the per-frame step; for hosts that want a mouse-driven orbit.
    void MouseNavigation();

    void Start() override;
    void LateUpdate() override;

  private:
    /// Reads yaw, pitch and distance from the current pose, once (at Start, or at an earlier MoveCamera).
    void Measure();
    /// The pan candidate inside the bounds? (x and z within [m_fPanMin, m_fPanMax], ends included)
    [[nodiscard]] bool InPanBounds(const eng::Vec3& candidate) const;
    /// One pan frame: the point between the fingers went from `before` to `now` (pixels). False when the
    /// step was dropped (out of bounds, or off the pan surface).
    bool Pan(eng::Vec2 before, eng::Vec2 now);
    void FreeFollower();
    eng::GameObject* Pivot();
    /// The pivot glides towards targetPosition, so a move without one starts from there.
    [[nodiscard]] eng::Vec3 RestingPivot() const { return targetPosition; }

    bool measured_ = false;
    bool warnedNoPivot_ = false;
};

}  // namespace Common
