#pragma once
// Input scripts: one JSON object a line, each with a time "t" in seconds, in time order. "t" is unscaled
// time, the clock that keeps running while the game is paused (time scale 0), so a script can still close a
// pause menu or bring a backgrounded game back.
//
//   {"t":1.5,"touch":0,"phase":"Began","x":360,"y":500}    a finger (Began, Moved, Ended, Canceled)
//   {"t":1.6,"tap":[360,500]}                              Began at t, Ended the next frame
//   {"t":2.0,"drag":{"from":[100,200],"to":[300,600],"seconds":0.3}}
//                                                          Began at t, Moved every frame along the line,
//                                                          at `to` once `seconds` have passed, Ended a frame
//                                                          later
//   {"t":2.0,"key":"Escape","down":true}                   a key down ("down":false: up; no "down": both)
//   {"t":2.5,"mouse":0,"down":true,"x":10,"y":20}          a button (0 left, 1 right, 2 middle); x/y
//   optional;
//                                                          no "down": a click (down, up the next frame)
//   {"t":2.6,"mouse":"move","x":30,"y":40}                 the cursor moves
//   {"t":3.0,"wheel":1}                                    wheel notches, positive away from the user
//   {"t":4.0,"focus":false}                                the app goes to the background (minimized,
//                                                          another app in front); "focus":true brings it
//                                                          back. Until the first such line the script
//                                                          says nothing about focus. Losing focus lets
//                                                          go of every finger, button and key.
//
// "tap" and "drag" take an optional "touch" id (default 0). Positions are pixels, origin bottom-left.
// Blank lines and lines starting with // or # are skipped. Anything else that is not one of these
// forms is an error naming the line and the reason.
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/input/key.h"

namespace eng {

struct ScriptEvent {
    enum class Kind { Touch, Tap, Drag, Key, Mouse, MouseMove, Wheel, Focus };
    /// Key and Mouse: what happens. Press = down at t, up the next frame.
    enum class Action { Down, Up, Press };

    double t = 0.0;  ///< unscaled time, seconds, >= 0
    int line = 0;    ///< 1-based line in the script
    Kind kind = Kind::Touch;
    int id = 0;                            ///< touch id (Touch, Tap, Drag) or mouse button (Mouse)
    TouchPhase phase = TouchPhase::Began;  ///< Touch
    Action action = Action::Press;         ///< Key, Mouse
    bool hasPosition = false;              ///< Mouse: x/y given
    glm::vec2 position{0.f};               ///< Touch, Tap, Mouse, MouseMove; Drag: start
    glm::vec2 to{0.f};                     ///< Drag: end
    double seconds = 0.0;                  ///< Drag: duration, > 0
    Key key = Key::None;                   ///< Key
    float wheel = 0.f;                     ///< Wheel: notches
    bool focused = true;                   ///< Focus: in front (true) or in the background (false)
};

struct InputScriptError {
    int line = 0;         ///< 1-based; 0 when the file itself could not be read
    std::string message;  ///< the reason, without the line number
};

/// Parsed events or the first error. [[nodiscard]]: an unchecked error would silently drop input.
struct [[nodiscard]] InputScriptResult {
    std::vector<ScriptEvent> events;
    std::optional<InputScriptError> error;
    [[nodiscard]] bool ok() const { return !error; }
    /// "input script line 3: ..." (or "input script: ..." for line 0), for the log.
    [[nodiscard]] std::string Describe() const;
};

/// Parses a whole script. Never throws or crashes, whatever the text (fuzzer entry point).
InputScriptResult ParseInputScript(std::string_view text);

/// Reads and parses a file; a missing or unreadable file is an error on line 0.
InputScriptResult LoadInputScript(const std::string& path);

}  // namespace eng
