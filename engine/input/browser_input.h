#pragma once
// The browser's input backend: the page's touch, mouse, wheel and key events (as the web window reads
// them through emscripten's html5 API) turned into InputEvents. Touches keep the browser's order and get
// small ids; CSS pixels from the canvas's top-left become drawing-buffer pixels with the origin
// bottom-left. A desktop browser's mouse makes the same two-finger gestures as the desktop build
// (gesture_emulator.h). The browser's back button is the phone's back key (Escape).
//
// Pure translation with no browser call in it, so the native test suite checks it too.
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/input/device_input.h"
#include "engine/input/finger_ids.h"
#include "engine/input/key.h"

namespace eng {

class BrowserInput final : public DeviceInput {
  public:
    explicit BrowserInput(InputQueue& queue, const DeviceInputDesc& desc = {});

    /// The canvas in CSS pixels and its drawing buffer in pixels (they differ by devicePixelRatio).
    void SetCanvasSize(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);
    /// One changed point of a touch event: the browser's identifier, CSS pixels from the canvas's corner.
    void Touch(long identifier, TouchPhase phase, double x, double y);
    /// A mouse button by the DOM's numbering (0 left, 1 middle, 2 right).
    void MouseButton(int domButton, bool down, double x, double y);
    void MouseMove(double x, double y);
    /// A wheel event's deltaY and deltaMode (0 pixels, 1 lines, 2 pages); positive scrolls down.
    void Wheel(double deltaY, int deltaMode);
    /// A key by KeyboardEvent.code; auto-repeats are dropped. True when the game reads that key, so the
    /// page should not act on it too.
    bool KeyEvent(std::string_view code, bool down, bool repeat);
    /// The browser's back button: a press and release of Escape.
    void Back();
    /// The page went to the background (hidden or blurred): every finger, button and key lets go.
    void FocusLost();
    void BeforeFrame() override;

    /// Key for a KeyboardEvent.code ("KeyA", "Digit1", "Escape", "ArrowUp", "ShiftLeft", ...).
    [[nodiscard]] static Key KeyFromCode(std::string_view code);

  private:
    glm::vec2 ToPixels(double x, double y) const;

    InputQueue& queue_;
    DeviceInputDesc desc_;
    GestureEmulator gestures_;
    FingerIds ids_;
    std::unordered_map<long, int> fingers_;  // browser identifier -> our small id
    glm::vec2 mouse_{0.f};
    double cssW_ = 720, cssH_ = 1280;
    int pixelW_ = 720, pixelH_ = 1280;
    bool ctrl_[2] = {false, false};
};

}  // namespace eng
