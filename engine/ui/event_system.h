#pragma once
// Pointer events for the UI. Once per frame (right after the input is read) every finger and the mouse
// are hit-tested against the last layout and turned into enter/exit, down/up/click and drag events
// for the top-most element that takes hits. Each finger is its own pointer. A press that turns into
// a drag (moved dragThreshold pixels, with an object that takes drags) never clicks.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_event.h"

namespace eng {

class InputState;
class UiLayout;

class EventSystem {
  public:
    explicit EventSystem(const UiLayout& layout) : layout_(layout) {}

    /// True when the mouse (on a touch screen: the first finger, which is also the mouse) is over a UI
    /// element that takes hits. False when the UI is not installed.
    static bool IsPointerOverGameObject();
    /// The same for one finger (its fingerId), in the frames it is down, including the one it lifts in.
    static bool IsPointerOverGameObject(int fingerId);

    /// Pixels a press must move before it becomes a drag, >= 0.
    float dragThreshold = 10.0f;

    /// Handles this frame's pointers (called by the UI system; nullptr = no input this frame).
    void Process(const InputState* input);
    /// The top-most element under a screen point that takes hits, or nullptr.
    [[nodiscard]] GameObject* Raycast(Vec2 screen) const;
    /// True when the pointer (kMousePointerId or a finger id) is over an element that takes hits.
    [[nodiscard]] bool IsOver(int pointerId) const;
    /// A pointer's state, or nullptr when it is not known this frame.
    [[nodiscard]] const PointerEventData* pointer(int pointerId) const;

  private:
    struct Pointer {
        PointerEventData data;
        std::vector<Handle<GameObject>> hovered;  // the element under the pointer and its parents
        bool seen = false;                        // reported by the input this frame
        bool ended = false;
    };
    Pointer& Get(int id);
    void Hover(Pointer& p, GameObject* hit);
    void Press(Pointer& p, GameObject* hit);
    void Drag(Pointer& p);
    void Release(Pointer& p, GameObject* hit, bool canceled);

    const UiLayout& layout_;
    std::map<int, Pointer> pointers_;
    Vec2 lastMouse_{-1, -1};
};

}  // namespace eng
