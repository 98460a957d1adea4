#pragma once
// Sits beside the orbit camera and keeps feeding it the position of the stone that was shot, so that
// the orbit pivot glides after it; 1.5 s after the followed stone has fallen off, the pivot goes back to
// the board's centre. A two-finger gesture on the orbit camera lets go (FreeTarget).
#include "engine/core/core.h"
#include "game/camera/multi_touch_camera.h"
#include "game/camera/pivot_follower.h"
#include "game/core/event_type.h"

namespace Stage {

class TargetFollow : public eng::ComponentT<TargetFollow>,
                     public IEventListener,
                     public Common::IPivotFollower {
    SF_COMPONENT(TargetFollow)
  public:
    /// Seconds between two positions fed to the camera.
    static constexpr float kFollowInterval = 0.2f;
    /// Seconds after the followed stone fell before the pivot goes back to the centre.
    static constexpr float kResetDelay = 1.5f;

    eng::Handle<Common::MultiTouchCamera> multiTouchCamera;
    /// The stone being followed (its object).
    eng::Handle<eng::GameObject> _target;

    template <class V>
    void Fields(V& v) {
        v("multiTouchCamera", multiTouchCamera);
    }

    void FreeTarget() override { _target.Reset(); }
    void OnEvent(EVENT_TYPE Event_Type, eng::Component* Sender, eng::Transform* Param) override;
    void OnReceive_DieAl(eng::GameObject* dieAl);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    eng::Routine CoFollow();
    eng::Routine CoReset();
};

}  // namespace Stage
