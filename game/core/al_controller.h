#pragma once
// Turns a human's touch or mouse drag into one shot of one of the side's stones: press on an own stone,
// drag across the board, release. The push points from the press point to the release point and grows
// with the drag's length (1 to 10 units) and speed (500 ms or quicker is 16 times a drag of 2000 ms).
#include <algorithm>
#include <functional>

#include "engine/core/core.h"
#include "game/core/event_type.h"
#include "game/core/stopwatch.h"

class Al;

class AlController : public eng::ComponentT<AlController>, public IEventListener {
    SF_COMPONENT(AlController)
  public:
    static constexpr float MIN_DISTANCE = 1;     ///< world units; shorter drags cancel
    static constexpr float MAX_DISTANCE = 10;    ///< world units
    static constexpr float MIN_DRAGTIME = 500;   ///< ms
    static constexpr float MAX_DRAGTIME = 2000;  ///< ms
    static constexpr float MAX_ACCELERATION = 2100;

    /// The stone being held.
    eng::Handle<Al> curAl;
    /// Press anchor: x and z of the press point on the stone, y of the stone's centre.
    eng::Vec3 prevPos{0, 0, 0};
    /// Last point the drag ray hit: the press point at the pick, then each drag frame's hit and the
    /// release point's.
    eng::Vec3 endPos{0, 0, 0};
    eng::Color preColor{1, 0, 0, 1};
    /// Tint of a held stone.
    eng::Color pickingColor{1, 0, 0, 1};
    /// One-shot callback for the end of the next shot.
    std::function<void()> action_finish;
    /// Speed factor of the last shot, 0.1..1.6.
    float acceleration = 100;
    Stopwatch sw;
    /// Measured duration of the current drag, ms.
    float dragTime = 0;

    template <class V>
    void Fields(V& v) {
        v("pickingColor", pickingColor);
    }

    /// The speed factor of a drag that took `dragMs` milliseconds: 1.6 at MIN_DRAGTIME or quicker, down to
    /// 0.1 at MAX_DRAGTIME or slower.
    static float AccelerationFor(float dragMs) {
        return (MAX_ACCELERATION - std::clamp(dragMs, MIN_DRAGTIME, MAX_DRAGTIME)) * 0.001f;
    }
    /// The length of the push a release gives for a drag `distance` long (clamped to MIN..MAX_DISTANCE)
    /// that took `dragMs`; its direction is the drag's.
    static float ShotStrength(float distance, float dragMs) {
        return std::clamp(distance, MIN_DISTANCE, MAX_DISTANCE) * AccelerationFor(dragMs);
    }

    bool IsControlPossible() const { return m_bIsControlPossible; }
    void SetIsControlPossible(bool on) { m_bIsControlPossible = on; }
    /// A stone is held, or the shot stone has not yet come to rest.
    bool IsPicking() const { return m_bIsPicking; }
    bool IsCameraNavigationOn() const { return m_bIsCameraNavigationOn; }

    /// Releases a held stone without shooting.
    void RestoreAl();
    /// Sets the one-shot end-of-shot callback, replacing an earlier one.
    void AddListener(std::function<void()> finishAction) { action_finish = std::move(finishAction); }
    void OnEvent(EVENT_TYPE Event_Type, eng::Component* Sender, eng::Transform* Param) override;

    // The steps of a gesture, called by Update (public so that tools can drive them directly).
    /// Picks the side's stone under the ray; false when none was picked.
    bool AlTouchDown(const eng::Ray& ray);
    void AlTouchDrag(const eng::Ray& ray);
    /// Shoots the held stone, or cancels a drag shorter than MIN_DISTANCE.
    void AlTouchUp();
    /// The shot stone has come to rest.
    void OnFinishedMove();
    /// Shoots `al` with the shot vector `shot` exactly as a released drag that gave this vector would
    /// (replays, solutions, a computer that plays through the controller). False, and nothing done,
    /// while the controller is closed or busy, or for a stone that is not this side's.
    bool Flick(Al& al, const eng::Vec3& shot);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    /// The shot of a release: Al::Shot, the flick sound and the start event.
    void Release(Al& al, const eng::Vec3& shot);
    bool m_bIsPicking = false;
    bool m_bIsControlPossible = false;
    bool m_bIsCameraNavigationOn = false;
};
