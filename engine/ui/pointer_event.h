#pragma once
// Pointer events and the interfaces that receive them. A component takes an event by deriving from
// the matching handler; the event system finds the first object from the hit element upwards whose
// active components take that event, and calls all of them there.
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

/// The mouse's pointer id; touches use their finger id (0, 1, ...).
inline constexpr int kMousePointerId = -1;

/// One pointer (a finger or the mouse) and what it is doing.
struct PointerEventData {
    int pointerId = kMousePointerId;
    Vec2 position{0, 0};                 ///< screen pixels, origin bottom-left
    Vec2 delta{0, 0};                    ///< pixels since the previous frame
    Vec2 pressPosition{0, 0};            ///< where the press began
    Vec2 scrollDelta{0, 0};              ///< wheel notches (scroll events)
    Handle<GameObject> hit;              ///< top-most element under the pointer this frame
    Handle<GameObject> pointerEnter;     ///< element the pointer is over (enter/exit)
    Handle<GameObject> pointerPress;     ///< object that took the press (gets up and click)
    Handle<GameObject> rawPointerPress;  ///< element hit by the press
    Handle<GameObject> pointerDrag;      ///< object that takes the drag
    bool pressed = false;
    bool dragging = false;
    /// Cleared once the pointer starts a drag: drags never click.
    bool eligibleForClick = false;
};

struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
/// Down and up on the same object without a drag in between.
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
/// At the press, before a drag may begin (scroll views stop their inertia here).
struct InitializePotentialDragHandler {
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct BeginDragHandler {
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
/// Objects that take drags: the event system looks for this one to pick the drag's receiver.
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct EndDragHandler {
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct ScrollHandler {
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace eng
