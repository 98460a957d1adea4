/*
 * Translates page events into InputEvents and pushes them on the shared queue in the order they
 * arrive. Positions are scaled by the sizes last given to SetCanvasSize, so those must be current
 * before events come in. Real and emulated fingers draw ids from one pool, which keeps them from
 * colliding. Mouse buttons are offered to the gesture emulator before they are queued, while moves
 * and wheel turns are queued first and then passed on. BeforeFrame lets the emulator advance a
 * wheel pinch once the frame's events are in.
 */
#include "engine/input/browser_input.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// DOM numbers buttons 0 left, 1 middle, 2 right; ours are 0 left, 1 right, 2 middle.
int ButtonFromDom(int b) {
    switch (b) {
        case 0:
            return 0;
        case 1:
            return 2;
        case 2:
            return 1;
        default:
            // Side buttons have no counterpart here; MouseButton drops the event on -1.
            return -1;
    }
}

struct CodeKey {
    std::string_view code;
    Key key;
};
// Only codes that can't be computed: KeyFromCode works out letters, digits and function keys
// before it scans this table.
constexpr CodeKey kCodes[] = {
    {"Escape", Key::Escape},
    {"Space", Key::Space},
    {"Enter", Key::Return},
    {"NumpadEnter", Key::Return},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"Delete", Key::Delete},
    {"Insert", Key::Insert},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"ShiftLeft", Key::LeftShift},
    {"ShiftRight", Key::RightShift},
    {"ControlLeft", Key::LeftControl},
    {"ControlRight", Key::RightControl},
    {"AltLeft", Key::LeftAlt},
    {"AltRight", Key::RightAlt},
    {"BrowserBack", Key::Escape},
};

}  // namespace

// The arithmetic needs A to Z, Digit0 to Digit9 and F1 to F12 to be consecutive in Key: "KeyC"
// gives Key::A + 2.
Key BrowserInput::KeyFromCode(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code[5] - '0'));
    if (code.size() >= 2 && code[0] == 'F' && code.size() <= 3) {
        int n = 0;
        for (char c : code.substr(1)) {
            if (c < '0' || c > '9') return Key::None;
            n = n * 10 + (c - '0');
        }
        // "F12" gives n = 12 and so F1 + 11; "F0" and "F13" fall through to None.
        if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
        return Key::None;
    }
    for (const CodeKey& c : kCodes)
        if (c.code == code) return c.key;
    return Key::None;
}

BrowserInput::BrowserInput(InputQueue& queue, const DeviceInputDesc& desc)
    : queue_(queue), desc_(desc), gestures_(desc.gestures) {}

void BrowserInput::SetCanvasSize(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
    // At least 1 on each side, so ToPixels never divides by zero while the canvas is collapsed.
    cssW_ = std::max(1.0, cssWidth);
    cssH_ = std::max(1.0, cssHeight);
    pixelW_ = std::max(1, pixelWidth);
    pixelH_ = std::max(1, pixelHeight);
}

// Scales, then flips y. With a 360 x 640 CSS canvas and a 720 x 1280 buffer, (90, 160) becomes
// (180, 1280 - 320) = (180, 960).
glm::vec2 BrowserInput::ToPixels(double x, double y) const {
    const double sx = pixelW_ / cssW_, sy = pixelH_ / cssH_;
    return {static_cast<float>(x * sx), static_cast<float>(pixelH_ - y * sy)};
}

void BrowserInput::Touch(long identifier, TouchPhase phase, double x, double y) {
    const glm::vec2 p = ToPixels(x, y);
    auto it = fingers_.find(identifier);
    if (phase == TouchPhase::Began) {
        if (it != fingers_.end()) return;  // a repeated start: the finger is already tracked
        const int id = ids_.Acquire();
        // With no id free the finger is not recorded, so its later moves and its end are ignored
        // too.
        if (id < 0) return;
        fingers_[identifier] = id;
        queue_.Push(InputEvent::TouchAt(id, TouchPhase::Began, p));
        return;
    }
    if (it == fingers_.end()) return;  // a finger that went down outside the canvas
    if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) {
        queue_.Push(InputEvent::TouchAt(it->second, TouchPhase::Moved, p));
        return;
    }
    // Ended or Canceled. The erase comes last because the event and the release both read the id
    // through the iterator.
    queue_.Push(InputEvent::TouchAt(it->second, phase, p));
    ids_.Release(it->second);
    fingers_.erase(it);
}

void BrowserInput::MouseButton(int domButton, bool down, double x, double y) {
    const int b = ButtonFromDom(domButton);
    if (b < 0) return;
    // Kept for Wheel as well, which receives no position of its own.
    mouse_ = ToPixels(x, y);
    const bool ctrl = ctrl_[0] || ctrl_[1];
    // True means the gesture owns this button change, so only the cursor position is reported.
    if (desc_.emulateGestures && gestures_.OnButton(b, down, ctrl, mouse_, ids_, queue_)) {
        queue_.Push(InputEvent::MouseMove(mouse_));
        return;
    }
    queue_.Push(InputEvent::Button(b, down, mouse_));
}

void BrowserInput::MouseMove(double x, double y) {
    mouse_ = ToPixels(x, y);
    queue_.Push(InputEvent::MouseMove(mouse_));
    if (desc_.emulateGestures) gestures_.OnMove(mouse_, queue_);
}

void BrowserInput::Wheel(double deltaY, int deltaMode) {
    // One notch is about 100 pixels, 3 lines or a third of a page, depending on the browser.
    const double perNotch = deltaMode == 0 ? 100.0 : deltaMode == 1 ? 3.0 : 1.0 / 3.0;
    // The sign flips because the DOM counts scrolling down as positive: a deltaY of 100 in pixel
    // mode is -1 notch.
    const float notches = static_cast<float>(-deltaY / perNotch);
    if (notches == 0.f || !std::isfinite(notches)) return;
    queue_.Push(InputEvent::Wheel(notches));
    if (desc_.emulateGestures) gestures_.OnWheel(notches, mouse_, ids_, queue_);
}

bool BrowserInput::KeyEvent(std::string_view code, bool down, bool repeat) {
    // Each side is tracked apart, so letting go of one Ctrl while the other is held still counts
    // as Ctrl.
    if (code == "ControlLeft") ctrl_[0] = down;
    if (code == "ControlRight") ctrl_[1] = down;
    const Key key = KeyFromCode(code);
    if (key == Key::None) return false;
    // A repeat is not queued but still returns true, so the page is kept from acting on a held
    // key.
    if (!repeat) queue_.Push(InputEvent::KeyChange(key, down));
    return true;
}

void BrowserInput::Back() {
    // The queue holds the release for the next frame, so the game sees one press.
    queue_.Push(InputEvent::KeyChange(Key::Escape, true));
    queue_.Push(InputEvent::KeyChange(Key::Escape, false));
}

void BrowserInput::FocusLost() {
    // This event cancels the touches in the queue; the steps after it only clear local state and
    // push nothing. With the map empty, late moves or ends of old fingers are ignored. Ctrl is
    // cleared by hand because its release may go to another window.
    queue_.Push(InputEvent::ReleaseAll());
    gestures_.Reset(ids_);
    fingers_.clear();
    ids_.ReleaseAll();
    ctrl_[0] = ctrl_[1] = false;
}

void BrowserInput::BeforeFrame() {
    if (desc_.emulateGestures) gestures_.OnFrame(ids_, queue_);
}

}  // namespace eng
