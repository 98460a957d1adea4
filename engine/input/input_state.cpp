/*
 * Answers game code's questions about the current frame from the arrays that InputQueue fills at
 * the frame boundary. Bad indexes and unknown names give a neutral value, so callers need no
 * checks of their own. The only thing changed here is the set of names already warned about.
 */
#include "engine/input/input_state.h"

#include "engine/core/log.h"

namespace eng {

std::string_view TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

const Touch& InputState::GetTouch(int index) const {
    // Static so that the returned reference stays valid. References to real touches last only
    // until the next BeginFrame, which clears and refills the list.
    static const Touch kNone{};
    if (index < 0 || index >= touchCount()) {
        Log::Warning("input: GetTouch(" + std::to_string(index) + ") with " + std::to_string(touchCount()) +
                     " touches");
        return kNone;
    }
    return touches_[static_cast<size_t>(index)];
}

// The range tests come first so that && stops before the array is indexed out of bounds.
bool InputState::GetMouseButton(int b) const { return b >= 0 && b < kMouseButtons && buttonHeld_[b]; }
bool InputState::GetMouseButtonDown(int b) const { return b >= 0 && b < kMouseButtons && buttonDown_[b]; }
bool InputState::GetMouseButtonUp(int b) const { return b >= 0 && b < kMouseButtons && buttonUp_[b]; }

// The kind is part of the stored text, so the same unknown name warns once as an axis and once as
// a key. It matters because such lookups tend to run every frame.
void InputState::WarnOnce(std::string_view what, std::string_view name) const {
    std::string key = std::string(what) + ":" + std::string(name);
    if (warned_.insert(key).second)
        Log::Warning("input: unknown " + std::string(what) + " '" + std::string(name) + "'");
}

float InputState::GetAxis(std::string_view name) const {
    // A move of 25 pixels reads as 2.5.
    if (name == "Mouse X") return mouseDelta_.x * 0.1f;
    if (name == "Mouse Y") return mouseDelta_.y * 0.1f;
    if (name == "Mouse ScrollWheel") return wheel_ * 0.1f;
    WarnOnce("axis", name);
    return 0.f;
}

bool InputState::KeyByName(std::string_view name, const KeyBits& bits) const {
    if (auto k = KeyFromName(name)) return Bit(bits, *k);
    WarnOnce("key", name);
    return false;
}

bool InputState::GetKey(std::string_view name) const { return KeyByName(name, keyHeld_); }
bool InputState::GetKeyDown(std::string_view name) const { return KeyByName(name, keyDown_); }
bool InputState::GetKeyUp(std::string_view name) const { return KeyByName(name, keyUp_); }

bool InputState::anyKey() const {
    for (bool b : keyHeld_)
        if (b) return true;
    for (bool b : buttonHeld_)
        if (b) return true;
    return false;
}

bool InputState::anyKeyDown() const {
    for (bool b : keyDown_)
        if (b) return true;
    for (bool b : buttonDown_)
        if (b) return true;
    return false;
}

}  // namespace eng
