/*
 * Turns SDL events into InputEvents on the shared queue, with positions in drawable pixels counted
 * up from the bottom-left. HandleEvent translates each event and also shows mouse input to the
 * gesture emulator, which gets a further turn per frame through BeforeFrame. The emulator is
 * handed the same ids_ pool that real fingers draw from. The mouse position, Ctrl state and finger
 * map carry over between events; focus loss clears the last two together with the ids.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// The range arithmetic needs letters, digits and function keys to be consecutive in Key as they
// are in SDL: SDLK_c is SDLK_a + 2 and so gives Key::C. Keys without a match give None, which
// HandleEvent does not push.
Key KeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

// SDL numbers buttons 1 left, 2 middle, 3 right; ours are 0 left, 1 right, 2 middle.
int ButtonFromSdl(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Marks other buttons, such as side buttons; HandleEvent consumes them without pushing
            // anything.
            return -1;
    }
}

}  // namespace

SdlInput::SdlInput(InputQueue& queue, const SdlInputDesc& desc)
    : queue_(queue), desc_(desc), gestures_(desc.gestures) {}

void SdlInput::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // Sizes are kept at 1 or more because the window size is a divisor in MouseToPixels and in the
    // resize branch of HandleEvent.
    windowW_ = std::max(1, windowWidth);
    windowH_ = std::max(1, windowHeight);
    pixelW_ = std::max(1, pixelWidth);
    pixelH_ = std::max(1, pixelHeight);
}

// Scales window units to pixels, then flips y. With a 720x1280 window and a 1440x2560 drawable,
// (100, 200) becomes (200, 2160).
glm::vec2 SdlInput::MouseToPixels(float x, float y) const {
    const float sx = static_cast<float>(pixelW_) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(pixelH_) / static_cast<float>(windowH_);
    return {x * sx, static_cast<float>(pixelH_) - y * sy};
}

// SDL gives finger positions as fractions of the window, so the window size is not needed: y =
// 0.25 on a drawable 1280 high becomes 960.
glm::vec2 SdlInput::FingerToPixels(float x, float y) const {
    return {x * static_cast<float>(pixelW_), (1.f - y) * static_cast<float>(pixelH_)};
}

// True means the event was recognised as input, even if nothing was pushed for it, as with an
// unmapped key.
bool SdlInput::HandleEvent(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return true;
            mouse_ = MouseToPixels(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
            queue_.Push(InputEvent::MouseMove(mouse_));
            if (desc_.emulateGestures) gestures_.OnMove(mouse_, queue_);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) return true;
            const int b = ButtonFromSdl(ev.button.button);
            if (b < 0) return true;
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            mouse_ = MouseToPixels(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            const bool ctrl = ctrl_[0] || ctrl_[1];
            // When the emulator takes the click, no button event is pushed; only the pointer
            // position is passed on.
            if (desc_.emulateGestures && gestures_.OnButton(b, down, ctrl, mouse_, ids_, queue_)) {
                queue_.Push(InputEvent::MouseMove(mouse_));
                return true;
            }
            queue_.Push(InputEvent::Button(b, down, mouse_));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return true;
            float dy = ev.wheel.preciseY;
            // SDL reports reversed scrolling with the flipped flag; negating it gives both
            // settings the same sign.
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            // A purely horizontal scroll has no vertical part and ends here.
            if (dy == 0.f) return true;
            queue_.Push(InputEvent::Wheel(dy));
            if (desc_.emulateGestures) gestures_.OnWheel(dy, mouse_, ids_, queue_);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = ev.type == SDL_KEYDOWN;
            const SDL_Keycode k = ev.key.keysym.sym;
            // Each Ctrl key has its own flag, so letting go of one while the other is held still
            // counts as Ctrl for the next click.
            if (k == SDLK_LCTRL) ctrl_[0] = down;
            if (k == SDLK_RCTRL) ctrl_[1] = down;
            // Auto-repeat is dropped, so holding a key pushes a single key-down.
            if (ev.key.repeat) return true;
            const Key key = KeyFromSdl(k);
            if (key != Key::None) queue_.Push(InputEvent::KeyChange(key, down));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            const glm::vec2 p = FingerToPixels(ev.tfinger.x, ev.tfinger.y);
            const int64_t sdlFinger = ev.tfinger.fingerId;
            auto it = fingers_.find(sdlFinger);
            if (ev.type == SDL_FINGERDOWN) {
                if (it != fingers_.end()) return true;  // a repeated down: the finger is already tracked
                const int id = ids_.Acquire();
                // With no id to give, the finger stays out of fingers_, so its later motion and up
                // events are ignored too.
                if (id < 0) return true;
                fingers_[sdlFinger] = id;
                queue_.Push(InputEvent::TouchAt(id, TouchPhase::Began, p));
            } else if (it != fingers_.end()) {
                if (ev.type == SDL_FINGERMOTION) {
                    queue_.Push(InputEvent::TouchAt(it->second, TouchPhase::Moved, p));
                } else {
                    queue_.Push(InputEvent::TouchAt(it->second, TouchPhase::Ended, p));
                    ids_.Release(it->second);
                    // Erased last, because the event and the release above both read the id
                    // through this iterator.
                    fingers_.erase(it);
                }
            }
            return true;
        }
        case SDL_WINDOWEVENT: {
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                queue_.Push(InputEvent::ReleaseAll());
                gestures_.Reset(ids_);
                // The map and the id pool are cleared together. A leftover entry would let a late
                // up event end a touch whose id a new finger has since been given.
                fingers_.clear();
                ids_.ReleaseAll();
                // A Ctrl key let go while another window has the focus may send no key-up here,
                // and the flag would stay set.
                ctrl_[0] = ctrl_[1] = false;
                return true;
            }
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The new size is in window units; the pixels per unit stay what they were.
                const double sx = static_cast<double>(pixelW_) / windowW_,
                             sy = static_cast<double>(pixelH_) / windowH_;
                // Both ratios are taken first, since SetWindowSize overwrites the members they
                // come from. A window 720 units and 1440 pixels wide that is resized to 1000 units
                // becomes 2000 pixels wide.
                SetWindowSize(ev.window.data1, ev.window.data2,
                              static_cast<int>(std::lround(ev.window.data1 * sx)),
                              static_cast<int>(std::lround(ev.window.data2 * sy)));
            }
            // A size change is noted here but still reported as not input, like the other window
            // events apart from focus loss.
            return false;
        }
        default:
            return false;
    }
}

// InputSystem calls this before the queue's BeginFrame, so whatever the emulator pushes here
// counts for the frame about to begin.
void SdlInput::BeforeFrame() {
    if (desc_.emulateGestures) gestures_.OnFrame(ids_, queue_);
}

// The web backend defines a function with this same signature, so a build must link only one of
// the two.
std::unique_ptr<DeviceInput> CreateDeviceInput(InputQueue& queue, const DeviceInputDesc& desc) {
    return std::make_unique<SdlInput>(queue, desc);
}

}  // namespace eng
