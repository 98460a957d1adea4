#pragma once
// Two-finger gestures from a desktop mouse, so the game sees real touches where a phone would give them:
//   right-drag        two fingers moving together (pan);
//   Ctrl + left-drag  a pinch: one finger follows the cursor, the other mirrors it about the press point;
//   wheel             a short pinch: fingers begin around the cursor, spread apart (wheel away from the
//                     user) or close in (towards the user) over the next frame, and lift a frame later.
// A plain left button makes no touch: the game already reads the first finger through the mouse, so a
// fake touch would count the same press twice. Emulated touches are flagged and never become the mouse.
#include <glm/vec2.hpp>

#include "engine/input/finger_ids.h"
#include "engine/input/input_queue.h"

namespace eng {

struct GestureDesc {
    float fingerSpread = 120.f;   ///< pixels between the two fingers when a gesture begins
    float wheelPinchStep = 40.f;  ///< pixels the fingers' distance changes per wheel notch
    float minSpread = 10.f;       ///< pixels; a wheel pinch never brings the fingers closer than this
};

class GestureEmulator {
  public:
    enum class Mode { None, Pan, Pinch, WheelPinch };

    explicit GestureEmulator(const GestureDesc& desc = {}) : desc_(desc) {}

    /// A mouse button changed at `position`. Returns true when the press belongs to a gesture
    /// (Ctrl + left) and must not be reported as a mouse button. Right-drag is reported as button 1 too.
    bool OnButton(int button, bool down, bool ctrl, glm::vec2 position, FingerIds& ids, InputQueue& queue);
    /// The cursor moved.
    void OnMove(glm::vec2 position, InputQueue& queue);
    /// The wheel turned by `notches` with the cursor at `position`.
    void OnWheel(float notches, glm::vec2 position, FingerIds& ids, InputQueue& queue);
    /// Once per frame, after the frame's events and before InputQueue::BeginFrame: moves and lifts the
    /// wheel pinch.
    void OnFrame(FingerIds& ids, InputQueue& queue);
    /// Focus lost: forget the gesture (the queue's ReleaseAll cancels its touches).
    void Reset(FingerIds& ids);

    [[nodiscard]] Mode mode() const { return mode_; }

  private:
    bool Begin(Mode mode, glm::vec2 center, FingerIds& ids, InputQueue& queue);
    void Place(InputQueue& queue);
    void End(FingerIds& ids, InputQueue& queue);

    GestureDesc desc_;
    Mode mode_ = Mode::None;
    int fingers_[2] = {-1, -1};
    glm::vec2 pos_[2]{};
    glm::vec2 center_{0.f};  // pinch: the press point
    glm::vec2 last_{0.f};    // pan: last cursor position
    float spread_ = 0.f;     // wheel pinch: current distance between the fingers
    float wheelPending_ = 0.f;
    bool wheelFresh_ = false;  // the wheel pinch's Began has not been framed yet
};

}  // namespace eng
