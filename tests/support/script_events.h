#pragma once
// Input-script events built in code, as a test hands them to eng::InputSystem::SetScript: the same
// events a JSONL script file holds, each at its script time `t` in seconds. Engine only.
#include "engine/input/input.h"

namespace sftest {

/// One touch phase of `finger` at a screen point.
inline eng::ScriptEvent TouchEvent(double t, int finger, eng::TouchPhase phase, eng::Vec2 at) {
    eng::ScriptEvent e;
    e.kind = eng::ScriptEvent::Kind::Touch;
    e.t = t;
    e.id = finger;
    e.phase = phase;
    e.position = at;
    return e;
}

/// A tap at a screen point: down at `t`, up the next frame.
inline eng::ScriptEvent TapEvent(double t, eng::Vec2 at) {
    eng::ScriptEvent e;
    e.kind = eng::ScriptEvent::Kind::Tap;
    e.t = t;
    e.position = at;
    return e;
}

/// A one-finger drag from `from` to `to` over `seconds`.
inline eng::ScriptEvent DragEvent(double t, eng::Vec2 from, eng::Vec2 to, double seconds) {
    eng::ScriptEvent e;
    e.kind = eng::ScriptEvent::Kind::Drag;
    e.t = t;
    e.position = from;
    e.to = to;
    e.seconds = seconds;
    return e;
}

/// A key pressed at `t` and released the next frame.
inline eng::ScriptEvent KeyPressEvent(double t, eng::Key key) {
    eng::ScriptEvent e;
    e.kind = eng::ScriptEvent::Kind::Key;
    e.t = t;
    e.key = key;
    e.action = eng::ScriptEvent::Action::Press;
    return e;
}

/// A mouse button going down or up at a screen point.
inline eng::ScriptEvent MouseButtonEvent(double t, int button, bool down, eng::Vec2 at) {
    eng::ScriptEvent e;
    e.kind = eng::ScriptEvent::Kind::Mouse;
    e.t = t;
    e.id = button;
    e.action = down ? eng::ScriptEvent::Action::Down : eng::ScriptEvent::Action::Up;
    e.hasPosition = true;
    e.position = at;
    return e;
}

/// The mouse moving to a screen point.
inline eng::ScriptEvent MouseMoveEvent(double t, eng::Vec2 at) {
    eng::ScriptEvent e;
    e.kind = eng::ScriptEvent::Kind::MouseMove;
    e.t = t;
    e.position = at;
    return e;
}

}  // namespace sftest
