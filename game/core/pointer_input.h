#pragma once
// What the flick controller reads from the engine each frame: the pointer (the mouse, or the primary
// touch that the engine reports as the mouse), whether it is over the UI, and the main camera's ray
// through it. Kept in one place so the controller does not care which module answers.
#include <optional>

#include "engine/core/math.h"
#include "engine/core/ray.h"

struct PointerFrame {
    int touchCount = 0;     ///< touches on the screen this frame (ending ones included)
    bool down = false;      ///< primary button went down this frame
    bool held = false;      ///< primary button is held
    bool up = false;        ///< primary button went up this frame
    eng::Vec2 position{0};  ///< pixels, origin bottom-left
};

namespace PointerInput {
/// This frame's pointer; all false when the engine has no input subsystem.
PointerFrame Read();
/// The pointer is over a UI element that takes hits. False until the UI toolkit answers it.
bool IsOverUI();
/// The main camera's ray through a screen pixel; absent when there is no main camera.
std::optional<eng::Ray> MainCameraRay(eng::Vec2 pixel);
}  // namespace PointerInput
