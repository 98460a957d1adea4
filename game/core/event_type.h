#pragma once
// The kinds of event that travel over the game's event bus.
#include <cstdint>

namespace eng {
class Component;
class Transform;
}  // namespace eng

/// Stone and camera events. The payload of the stone events is the stone's transform.
enum class EVENT_TYPE : int32_t {
    EVENT_CAMERA_NAVIGATION_ON = 0,   ///< the navigator camera took over the pointer
    EVENT_CAMERA_NAVIGATION_OFF = 1,  ///< the navigator camera gave the pointer back
    EVENT_PICKING_DOWN_AL = 2,        ///< a stone was picked (payload: its transform)
    EVENT_PICKING_UP_AL = 3,          ///< reserved; nothing posts it
    EVENT_MOVING_START_AL = 4,  ///< a stone was shot, or chosen by the computer (payload: its transform)
    EVENT_MOVING_END_AL = 5,    ///< a drag was too short, or the shot stone came to rest
};

/// Receives events from EventManager. Only components may listen: the bus keeps a weak handle to
/// the listening component, so a destroyed listener is skipped instead of called.
class IEventListener {
  public:
    virtual ~IEventListener() = default;
    /// `Sender` is the posting component; `Param` the payload (nullptr when there is none). Both are
    /// valid for the duration of the call only.
    virtual void OnEvent(EVENT_TYPE Event_Type, eng::Component* Sender, eng::Transform* Param) = 0;
};
