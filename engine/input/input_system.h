#pragma once
// The input subsystem of an engine context, and the accessors game code reads it through.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/input/gesture_emulator.h"
#include "engine/input/input_queue.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"
#include "engine/input/scripted_input.h"

namespace eng {

class Engine;
class DeviceInput;

struct InputDesc {
    bool device =
        false;  ///< create the platform's backend (SDL, or the browser's events); the window feeds it
    bool emulateGestures = true;  ///< desktop backend: mouse gestures make two-finger touches
    GestureDesc gestures{};       ///< desktop backend: spread and wheel step of the emulated fingers
};

/// Owns the frame's InputState. At step 1 of the frame it applies, in order: the device backend's
/// per-frame work (gesture emulation), the script's events due by now, then the frame boundary
/// (InputQueue::BeginFrame).
/// Runs at order 10, so an event pump with a lower order delivers its events in time.
class InputSystem : public Subsystem {
  public:
    explicit InputSystem(const InputDesc& desc = {});
    ~InputSystem() override;

    /// The current context's input, or nullptr when InstallInput was not called.
    static InputSystem* Find();

    [[nodiscard]] const InputState& state() const { return queue_.state(); }
    /// Where backends push raw events.
    InputQueue& queue() { return queue_; }
    /// The platform's backend, or nullptr without InputDesc::device.
    DeviceInput* device() { return device_.get(); }

    /// Plays these events from the next frame on. A script's t is unscaled game time in seconds: an
    /// event lands in the first frame that begins at or after it (the first frame begins at 0).
    void SetScript(std::vector<ScriptEvent> events);
    /// Reads and installs a script file. On an error nothing is installed, the error is logged, and the
    /// result says which line and why (the driver stops with status 2).
    [[nodiscard]] InputScriptResult LoadScript(const std::string& path);
    /// True when no script is installed or all its events have been played.
    [[nodiscard]] bool scriptFinished() const { return !script_ || script_->finished(); }
    /// The focus the installed script last set: false while it has the app in the background, empty
    /// without a script or before its first focus line. Set at the start of a frame, so it takes
    /// effect from the next frame on for whoever applies it (the driver pauses the game with it).
    [[nodiscard]] std::optional<bool> scriptedFocus() const {
        return script_ ? script_->focus() : std::nullopt;
    }

    void OnBeginFrame() override;

  private:
    InputQueue queue_;
    std::unique_ptr<DeviceInput> device_;
    std::unique_ptr<ScriptedInput> script_;
};

/// Adds the input subsystem (once; later calls return the same one). Call before the first frame.
InputSystem& InstallInput(Engine& engine, const InputDesc& desc = {});

/// This frame's input, for game code. Without an input subsystem everything reads as idle.
namespace Input {
int touchCount();
/// Touch `index` in the order the fingers went down; out of range: a warning and a default touch.
const Touch& GetTouch(int index);
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
/// Pixels, origin bottom-left, y up.
glm::vec2 mousePosition();
/// "Mouse X", "Mouse Y" (pixel delta x 0.1), "Mouse ScrollWheel" (notches x 0.1).
float GetAxis(std::string_view name);
bool GetKey(std::string_view name);
bool GetKeyDown(std::string_view name);
bool GetKeyUp(std::string_view name);
bool GetKey(Key key);
bool GetKeyDown(Key key);
bool GetKeyUp(Key key);
bool anyKey();
bool anyKeyDown();
}  // namespace Input

}  // namespace eng
