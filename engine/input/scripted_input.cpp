#include "engine/input/scripted_input.h"

#include <algorithm>

namespace eng {
namespace {
constexpr double kTimeSlack = 1e-6;
}

ScriptedInput::ScriptedInput(std::vector<ScriptEvent> events) : events_(std::move(events)) {
    // The parser guarantees the order; a hand-built list might not have it.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
}

void ScriptedInput::Feed(double time, InputQueue& queue) {
    // What began in earlier frames goes on first, then this frame's new events.
    std::erase_if(ongoing_, [&](Ongoing& o) { return !Continue(o, time, queue); });
    while (next_ < events_.size() && events_[next_].t <= time + kTimeSlack) Start(events_[next_++], queue);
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
            const double u = std::clamp((time - e.t) / e.seconds, 0.0, 1.0);
            const bool done = time + kTimeSlack >= e.t + e.seconds;
            const glm::vec2 p = done ? e.to : e.position + (e.to - e.position) * static_cast<float>(u);
            queue.Push(InputEvent::TouchAt(e.id, TouchPhase::Moved, p));
            o.ending = done;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace eng
