#pragma once
// Collects raw events between frames and turns them into the next frame's InputState.
#include <deque>
#include <optional>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/input_state.h"

namespace eng {

/// The frame boundary of input. Backends Push events at any time; the engine calls BeginFrame once per
/// frame, before any game code runs.
///
/// Rules at the boundary:
/// - a touch that did not move since the previous frame is Stationary; Ended and Canceled touches are
///   reported for one frame and gone the next;
/// - a touch, button or key changes at most once per frame: when an event would change it a second
///   time (a tap that begins and ends between two frames, a click inside one frame), that event and
///   every later one wait for the next frame, so no press is lost and the order is kept;
/// - a press is never merged with the motion after it: the frame in which a touch begins (or a mouse
///   button goes down or up) reports the position where that happened, and a move that follows it
///   within the frame waits for the next one, with everything after it (as a phone reports touches).
///   Code that casts a ray at the press point therefore hits what the finger went down on, however
///   fast it moved on and however slow the frame;
/// - events that make no sense (a move of a finger that is not down, a second Began) are logged and
///   dropped.
class InputQueue {
  public:
    void Push(const InputEvent& event);
    /// Applies the pending events and returns the new frame's state.
    const InputState& BeginFrame();
    [[nodiscard]] const InputState& state() const { return state_; }
    /// Events still waiting (deferred to a later frame, or pushed since the last BeginFrame).
    [[nodiscard]] size_t pending() const { return pending_.size(); }

  private:
    struct Tracked {
        Touch touch;
        glm::vec2 frameStart{0.f};  // position at the start of this frame
        bool changed = false;       // began or ended in this frame
    };
    Tracked* FindTouch(int finger);
    bool Apply(const InputEvent& e);  // false: the event must wait for the next frame
    bool ApplyTouch(const InputEvent& e);
    bool ApplyReleaseAll();

    InputState state_;
    std::deque<InputEvent> pending_;
    std::vector<Tracked> touches_;
    std::optional<int> primary_;  // finger reported as the mouse
    bool primaryBegan_ = false;   // the primary touch began in this frame
    std::array<bool, InputState::kMouseButtons> realHeld_{};
    std::array<bool, InputState::kMouseButtons> buttonChanged_{};
    InputState::KeyBits keyHeld_{};
    InputState::KeyBits keyChanged_{};
    glm::vec2 mouse_{0.f};
    float wheel_ = 0.f;
};

}  // namespace eng
