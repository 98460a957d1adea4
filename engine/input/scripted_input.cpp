/*
 * Plays a time-sorted list of script events into an InputQueue, one Feed per frame. An event
 * starts once it is due; one that needs more frames goes into ongoing_, where Continue advances it
 * on later calls until it returns false. Lines for a busy finger go to waiting_ and are tried
 * again on the next Feed. next_ only moves forward, so each entry is taken from the list once.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <utility>

namespace eng {
namespace {
// In seconds. A frame that begins at 0.9999999 still plays an event with t = 1.0, because the
// limit is then 1.0000009.
constexpr double kTimeSlack = 1e-6;

// Mouse events carry an id too, but there it is a button number, so the kind must be checked
// before an id is compared with a finger.
bool UsesFinger(const ScriptEvent& e) {
    using K = ScriptEvent::Kind;
    return e.kind == K::Touch || e.kind == K::Tap || e.kind == K::Drag;
}
}  // namespace

// The sort is stable so that events with equal t keep the order they were given in.
ScriptedInput::ScriptedInput(std::vector<ScriptEvent> events) : events_(std::move(events)) {
    // The parser guarantees the order; a hand-built list might not have it.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
}

void ScriptedInput::Feed(double time, InputQueue& queue) {
    // What began in earlier frames goes on first, then the lines that waited for their finger, then this
    // frame's new events.
    liftedNow_.clear();
    // The predicate does the frame's work as well as the filtering. Continue therefore must not
    // add to or clear ongoing_, which is being compacted around it.
    std::erase_if(ongoing_, [&](Ongoing& o) {
        const bool going = Continue(o, time, queue);
        if (!going && UsesFinger(o.event)) liftedNow_.push_back(o.event.id);
        return !going;
    });
    // The member is emptied first because StartOrWait may append to it again during the loop, and
    // because leftover entries would make FingerBusy hold back every one of these lines.
    std::vector<ScriptEvent> waited = std::exchange(waiting_, {});
    for (const ScriptEvent& e : waited) StartOrWait(e, queue);
    // A long frame catches up: events at 0.10 and 0.15 both start in a frame that begins at 0.2.
    while (next_ < events_.size() && events_[next_].t <= time + kTimeSlack)
        StartOrWait(events_[next_++], queue);
}

bool ScriptedInput::FingerBusy(int finger) const {
    for (const Ongoing& o : ongoing_)
        if (UsesFinger(o.event) && o.event.id == finger) return true;
    for (const ScriptEvent& w : waiting_)
        if (w.id == finger) return true;  // keeps the finger's lines in order
    return std::find(liftedNow_.begin(), liftedNow_.end(), finger) != liftedNow_.end();
}

void ScriptedInput::StartOrWait(const ScriptEvent& e, InputQueue& queue) {
    if (UsesFinger(e) && FingerBusy(e.id)) {
        waiting_.push_back(e);
        return;
    }
    Start(e, queue);
    // A scripted lift never enters ongoing_, so it is recorded here. Otherwise a new touch of the
    // same finger, due in the same frame, would start right behind the lift.
    const bool lifts = e.kind == ScriptEvent::Kind::Touch &&
                       (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled);
    if (lifts) liftedNow_.push_back(e.id);
}

void ScriptedInput::Start(const ScriptEvent& e, InputQueue& queue) {
    using K = ScriptEvent::Kind;
    using A = ScriptEvent::Action;
    switch (e.kind) {
        case K::Touch:
            queue.Push(InputEvent::TouchAt(e.id, e.phase, e.position));
            break;
        case K::Tap:
        case K::Drag:
            queue.Push(InputEvent::TouchAt(e.id, TouchPhase::Began, e.position));
            ongoing_.push_back({e});
            break;
        case K::Key:
            // Anything but Up pushes a key-down. Only Press is kept for Continue, which releases
            // it on the next Feed; other downs last until an Up line or a focus loss.
            queue.Push(InputEvent::KeyChange(e.key, e.action != A::Up));
            if (e.action == A::Press) ongoing_.push_back({e});
            break;
        case K::Mouse: {
            const bool down = e.action != A::Up;
            queue.Push(e.hasPosition ? InputEvent::Button(e.id, down, e.position)
                                     : InputEvent::Button(e.id, down));
            if (e.action == A::Press) ongoing_.push_back({e});
            break;
        }
        case K::MouseMove:
            queue.Push(InputEvent::MouseMove(e.position));
            break;
        case K::Wheel:
            queue.Push(InputEvent::Wheel(e.wheel));
            break;
        case K::Focus:
            // Losing focus lets go of everything held, as the window backend does: taps, drags and
            // presses in progress end there rather than going on in the background.
            if (!e.focused) {
                queue.Push(InputEvent::ReleaseAll());
                ongoing_.clear();
                // Lines still waiting for their finger were due before the loss: it lets go of them too.
                waiting_.clear();
            }
            focus_ = e.focused;
            break;
    }
}

bool ScriptedInput::Continue(Ongoing& o, double time, InputQueue& queue) {
    const ScriptEvent& e = o.event;
    switch (e.kind) {
        case ScriptEvent::Kind::Tap:
            queue.Push(InputEvent::TouchAt(e.id, TouchPhase::Ended, e.position));
            return false;
        case ScriptEvent::Kind::Key:
            queue.Push(InputEvent::KeyChange(e.key, false));
            return false;
        case ScriptEvent::Kind::Mouse:
            queue.Push(InputEvent::Button(e.id, false));
            return false;
        case ScriptEvent::Kind::Drag: {
            if (o.ending) {
                queue.Push(InputEvent::TouchAt(e.id, TouchPhase::Ended, e.to));
                return false;
            }
            // Progress counts from the line's own t, even if the drag had to wait before it began.
            // With t = 1, seconds = 0.5 and time = 1.2, u is 0.4, so a drag from x = 0 to x = 100
            // is at 40.
            const double u = std::clamp((time - e.t) / e.seconds, 0.0, 1.0);
            // If seconds is 0 the division above gives no usable u, but done is then true and p
            // takes e.to directly.
            const bool done = time + kTimeSlack >= e.t + e.seconds;
            const glm::vec2 p = done ? e.to : e.position + (e.to - e.position) * static_cast<float>(u);
            queue.Push(InputEvent::TouchAt(e.id, TouchPhase::Moved, p));
            // The finger reaches the end point in this frame and lifts on the next Feed, so the
            // last move and the lift stay in separate frames.
            o.ending = done;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace eng
