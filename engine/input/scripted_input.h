#pragma once
// The scripted input backend: plays a parsed input script into an InputQueue, frame by frame.
#include <optional>
#include <vector>

#include "engine/input/input_queue.h"
#include "engine/input/input_script.h"

namespace eng {

/// Each event is applied at the first frame whose time reaches its t (within a microsecond, so that
/// summed fixed steps do not slip a frame). Shorthands unfold over the following frames: a tap ends the
/// next frame; a key or button without "down" is released the next frame; a drag moves every frame.
/// A focus loss releases everything held and cuts short whatever is still unfolding.
///
/// One finger plays one gesture at a time: a tap, drag or touch line for a finger whose earlier tap or
/// drag is still unfolding (or lifted in this very frame) waits, with every later line of that finger,
/// until the frame after the finger is free. Two gestures written close together therefore both happen,
/// in order, at any frame time.
class ScriptedInput {
  public:
    explicit ScriptedInput(std::vector<ScriptEvent> events);

    /// Call once per frame, before InputQueue::BeginFrame, with the time the frame begins at, in
    /// seconds on the clock the script is timed on (the engine's unscaled time).
    void Feed(double time, InputQueue& queue);
    /// All events applied and nothing still unfolding.
    [[nodiscard]] bool finished() const {
        return next_ == events_.size() && ongoing_.empty() && waiting_.empty();
    }
    /// The last focus line applied so far: false while the script has the app in the background; empty
    /// before any. Focus is not an input event: whoever owns the app's pause (the driver) reads it.
    [[nodiscard]] std::optional<bool> focus() const { return focus_; }

  private:
    struct Ongoing {
        ScriptEvent event;
        bool ending = false;  // drag: reached `to`, lifts next frame
    };
    void StartOrWait(const ScriptEvent& e, InputQueue& queue);
    void Start(const ScriptEvent& e, InputQueue& queue);
    bool Continue(Ongoing& o, double time, InputQueue& queue);  // false when done
    [[nodiscard]] bool FingerBusy(int finger) const;

    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    std::vector<Ongoing> ongoing_;
    std::vector<ScriptEvent> waiting_;  // finger lines held back for a busy finger, in script order
    std::vector<int> liftedNow_;        // fingers lifted in the frame being fed
    std::optional<bool> focus_;
};

}  // namespace eng
