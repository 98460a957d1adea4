/*
 * Turns queued raw events into one consistent input state per frame. Push only appends; BeginFrame
 * resets the per-frame marks, feeds the events in order to Apply until one is refused, then
 * derives phases, deltas and up/down edges into state_. Apply and its helpers return true for an
 * event that was used or dropped and false for one that has to wait. A refused event stays at the
 * front of the queue, so those behind it wait too. Touches, buttons and keys are tracked across
 * frames, while the changed marks live for one frame.
 */
#include "engine/input/input_queue.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace eng {

void InputQueue::Push(const InputEvent& event) { pending_.push_back(event); }

// The pointer goes into touches_, so a push_back or erase can invalidate it. ApplyTouch adds a
// touch only when this returned nullptr, so it holds no pointer across the push.
InputQueue::Tracked* InputQueue::FindTouch(int finger) {
    for (auto& t : touches_)
        if (t.touch.fingerId == finger) return &t;
    return nullptr;
}

const InputState& InputQueue::BeginFrame() {
    // Last frame's lifted fingers leave; the rest start the frame as Stationary.
    std::erase_if(touches_, [&](const Tracked& t) {
        const bool gone = t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
        // The primary mark has to leave with its finger. Ids are reused, and a later touch with
        // the same id would otherwise drive the mouse even if it landed beside another live
        // finger.
        if (gone && primary_ == t.touch.fingerId) primary_.reset();
        return gone;
    });
    for (auto& t : touches_) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {0.f, 0.f};
        // Taken before any event is applied, so several moves in one frame add up: from x = 10
        // through 15 to 22 gives a delta of 12.
        t.frameStart = t.touch.position;
        t.changed = false;
    }
    buttonChanged_.fill(false);
    keyChanged_.fill(false);
    primaryBegan_ = false;
    wheel_ = 0.f;
    const glm::vec2 mouseBefore = mouse_;
    const std::array<bool, InputState::kMouseButtons> buttonsBefore = state_.buttonHeld_;
    const InputState::KeyBits keysBefore = keyHeld_;

    while (!pending_.empty()) {
        // The event is removed only once it is accepted. With the marks just cleared and lifted
        // touches erased, nothing can refuse the first event of a frame, so a deferred event waits
        // one frame at a time and the queue always advances.
        if (!Apply(pending_.front())) break;
        pending_.pop_front();
    }

    // Touches: phases and deltas from where each stood at the start of the frame.
    state_.touches_.clear();
    bool primaryDown = false;
    for (auto& t : touches_) {
        if (t.touch.phase != TouchPhase::Began) t.touch.deltaPosition = t.touch.position - t.frameStart;
        // Only Stationary becomes Moved, so an Ended touch keeps its phase even with a delta. A
        // finger that moved and came back to its starting point stays Stationary.
        if (t.touch.phase == TouchPhase::Stationary && t.touch.deltaPosition != glm::vec2(0.f))
            t.touch.phase = TouchPhase::Moved;
        if (primary_ == t.touch.fingerId)
            primaryDown = t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled;
        state_.touches_.push_back(t.touch);
    }

    // Mouse: the real buttons, with the primary touch standing in for the left one.
    for (int b = 0; b < InputState::kMouseButtons; ++b) {
        // Either source holds button 0, so lifting the finger while the real left button is down
        // gives no release edge.
        const bool held = realHeld_[b] || (b == 0 && primaryDown);
        state_.buttonHeld_[b] = held;
        state_.buttonDown_[b] = held && !buttonsBefore[b];
        state_.buttonUp_[b] = !held && buttonsBefore[b];
    }
    state_.mousePosition_ = mouse_;
    // The mouse jumping to a new finger is not motion.
    state_.mouseDelta_ = primaryBegan_ ? glm::vec2(0.f) : mouse_ - mouseBefore;
    state_.wheel_ = wheel_;

    for (int k = 0; k < kKeyCount; ++k) {
        state_.keyHeld_[k] = keyHeld_[k];
        state_.keyDown_[k] = keyHeld_[k] && !keysBefore[k];
        state_.keyUp_[k] = !keyHeld_[k] && keysBefore[k];
    }
    ++state_.frame_;
    return state_;
}

// Each path that returns false does so before changing anything, because the same event is applied
// again in full next frame.
bool InputQueue::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::Touch:
            return ApplyTouch(e);
        case InputEventType::MouseButton: {
            if (e.id < 0 || e.id >= InputState::kMouseButtons) return true;  // extra buttons are not read
            // An event that repeats the current state is no change: it sets no mark and cannot be
            // deferred, though its position is still taken below.
            if (realHeld_[e.id] != e.down) {
                if (buttonChanged_[e.id]) return false;
                buttonChanged_[e.id] = true;
                realHeld_[e.id] = e.down;
            }
            if (e.hasPosition) mouse_ = e.position;
            return true;
        }
        case InputEventType::MouseMove: {
            // The pointer stays where a button changed (or the primary finger landed) for this frame.
            const bool pressedHere = primaryBegan_ || std::find(buttonChanged_.begin(), buttonChanged_.end(),
                                                                true) != buttonChanged_.end();
            // A move to the same point passes, as it changes nothing. After a press at (10, 20), a
            // move to (10, 20) is consumed and one to (12, 20) waits.
            if (pressedHere && e.position != mouse_) return false;
            mouse_ = e.position;
            return true;
        }
        case InputEventType::Wheel:
            // Wheel events add up and are not deferred by themselves: +1 and +1 read as 2, +1 and
            // -1 as 0.
            wheel_ += e.wheel;
            return true;
        case InputEventType::Key: {
            const int k = static_cast<int>(e.key);
            // Index 0 and values outside the array are dropped, matching InputState::Bit, which
            // reads them as false.
            if (k <= 0 || k >= kKeyCount) return true;
            if (keyHeld_[k] != e.down) {
                if (keyChanged_[k]) return false;
                keyChanged_[k] = true;
                keyHeld_[k] = e.down;
            }
            return true;
        }
        case InputEventType::ReleaseAll:
            return ApplyReleaseAll();
    }
    return true;
}

bool InputQueue::ApplyTouch(const InputEvent& e) {
    Tracked* t = FindTouch(e.id);
    const std::string who = "input: touch " + std::to_string(e.id);
    switch (e.phase) {
        case TouchPhase::Began: {
            if (t) {
                const bool lifted =
                    t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled;
                if (lifted) return false;  // lifted in this frame: the new touch starts next frame
                Log::Warning(who + " began while already down; ignored");
                return true;
            }
            Tracked n;
            n.touch.fingerId = e.id;
            n.touch.position = e.position;
            n.touch.phase = TouchPhase::Began;
            n.touch.emulated = e.emulated;
            n.frameStart = e.position;
            n.changed = true;
            // Emulated touches neither become the primary nor keep a real finger from becoming it.
            if (!e.emulated) {
                // If finger 0 lifts and finger 1 lands in the same frame, accepting both would
                // leave button 0 held before and after, with no up or down edge. primaryLifted
                // detects this case.
                bool otherLive = false, primaryLifted = false;
                for (auto& o : touches_) {
                    if (o.touch.emulated) continue;
                    const bool live =
                        o.touch.phase != TouchPhase::Ended && o.touch.phase != TouchPhase::Canceled;
                    otherLive |= live;
                    primaryLifted |= !live && primary_ == o.touch.fingerId;
                }
                // A finger landing beside another live one does not take over the mouse, even if
                // the primary has already gone. The next primary needs all real fingers up first.
                if (!otherLive) {
                    // Button 0 goes up for the lifted finger in this frame; the new one presses it next
                    // frame.
                    if (primaryLifted) return false;
                    primary_ = e.id;
                    primaryBegan_ = true;
                    mouse_ = e.position;
                }
            }
            touches_.push_back(n);
            return true;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            if (!t) {
                Log::Warning(who + " moved but is not down; ignored");
                return true;
            }
            if (t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled) {
                Log::Warning(who + " moved after it ended; ignored");
                return true;
            }
            // A finger that landed in this frame is reported where it landed; its motion comes next frame.
            if (t->changed && e.position != t->touch.position) return false;
            t->touch.position = e.position;
            if (primary_ == e.id) mouse_ = e.position;
            return true;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            if (!t) {
                Log::Warning(who + " ended but is not down; ignored");
                return true;
            }
            if (t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled) {
                Log::Warning(who + " ended twice; ignored");
                return true;
            }
            if (t->changed) return false;  // began in this frame: it ends next frame
            t->changed = true;
            t->touch.phase = e.phase;
            // The lift may come at a new position; BeginFrame then reports that last step as the
            // delta of the Ended frame.
            t->touch.position = e.position;
            if (primary_ == e.id) mouse_ = e.position;
            return true;
        }
    }
    return true;
}

bool InputQueue::ApplyReleaseAll() {
    // All or nothing: if anything would change twice this frame, the whole release waits.
    for (auto& t : touches_) {
        const bool live = t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled;
        if (live && t.changed) return false;
    }
    for (int b = 0; b < InputState::kMouseButtons; ++b)
        if (realHeld_[b] && buttonChanged_[b]) return false;
    for (int k = 0; k < kKeyCount; ++k)
        if (keyHeld_[k] && keyChanged_[k]) return false;

    // Nothing here clears button 0 for the primary finger: its Canceled phase makes primaryDown
    // false in BeginFrame, which produces the release.
    for (auto& t : touches_) {
        if (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled) continue;
        t.touch.phase = TouchPhase::Canceled;
        t.changed = true;
    }
    // The marks also make a new press of the same button or key wait for the next frame, so the
    // release is seen first.
    for (int b = 0; b < InputState::kMouseButtons; ++b)
        if (realHeld_[b]) realHeld_[b] = false, buttonChanged_[b] = true;
    for (int k = 0; k < kKeyCount; ++k)
        if (keyHeld_[k]) keyHeld_[k] = false, keyChanged_[k] = true;
    return true;
}

}  // namespace eng
