#pragma once
// A raw input event as a backend reports it, before the frame boundary turns it into phases.
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/input/input_state.h"
#include "engine/input/key.h"

namespace eng {

enum class InputEventType : uint8_t {
    Touch,        ///< a finger began, moved, ended or was canceled
    MouseButton,  ///< a mouse button went down or up
    MouseMove,    ///< the cursor moved
    Wheel,        ///< the wheel turned
    Key,          ///< a key went down or up
    ReleaseAll,   ///< focus lost: cancel every touch, release every button and key
};

/// One event. Positions are pixels, origin bottom-left, y up. Build with the helpers below.
struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    int id = 0;  ///< Touch: finger id (0..63); MouseButton: 0 left, 1 right, 2 middle
    TouchPhase phase = TouchPhase::Began;  ///< Touch: Began, Moved, Ended or Canceled
    bool down = false;                     ///< MouseButton, Key
    bool hasPosition = false;              ///< MouseButton: `position` is where it happened
    bool emulated = false;                 ///< Touch made by gesture emulation: not reported as the mouse
    glm::vec2 position{0.f};
    float wheel = 0.f;  ///< Wheel: notches, positive away from the user
    Key key = Key::None;

    static InputEvent TouchAt(int finger, TouchPhase phase, glm::vec2 position, bool emulated = false) {
        InputEvent e;
        e.type = InputEventType::Touch;
        e.id = finger;
        e.phase = phase;
        e.position = position;
        e.emulated = emulated;
        return e;
    }
    static InputEvent Button(int button, bool down) {
        InputEvent e;
        e.type = InputEventType::MouseButton;
        e.id = button;
        e.down = down;
        return e;
    }
    static InputEvent Button(int button, bool down, glm::vec2 position) {
        InputEvent e = Button(button, down);
        e.hasPosition = true;
        e.position = position;
        return e;
    }
    static InputEvent MouseMove(glm::vec2 position) {
        InputEvent e;
        e.type = InputEventType::MouseMove;
        e.position = position;
        return e;
    }
    static InputEvent Wheel(float notches) {
        InputEvent e;
        e.type = InputEventType::Wheel;
        e.wheel = notches;
        return e;
    }
    static InputEvent KeyChange(Key key, bool down) {
        InputEvent e;
        e.type = InputEventType::Key;
        e.key = key;
        e.down = down;
        return e;
    }
    static InputEvent ReleaseAll() {
        InputEvent e;
        e.type = InputEventType::ReleaseAll;
        return e;
    }
};

}  // namespace eng
