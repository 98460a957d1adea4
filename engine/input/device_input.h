#pragma once
// The platform's own input backend, behind one interface: SDL's events on the desktop (sdl_input.h), the
// browser's touch, mouse and key events on the web (browser_input.h). The window hands it its events;
// the input subsystem calls BeforeFrame once per frame. Each build links exactly one CreateDeviceInput.
#include <memory>

#include "engine/input/gesture_emulator.h"
#include "engine/input/input_queue.h"

namespace eng {

struct DeviceInputDesc {
    bool emulateGestures = true;  ///< desktop: right-drag, Ctrl+left-drag and wheel make two-finger touches
    GestureDesc gestures{};
};

class DeviceInput {
  public:
    virtual ~DeviceInput() = default;
    /// Once per frame, after the frame's events and before InputQueue::BeginFrame.
    virtual void BeforeFrame() {}
};

/// This platform's backend, pushing into `queue`.
std::unique_ptr<DeviceInput> CreateDeviceInput(InputQueue& queue, const DeviceInputDesc& desc);

}  // namespace eng
