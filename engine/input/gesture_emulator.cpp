/*
 * Drives a pair of fake fingers from mouse input, one gesture at a time, with mode_ saying which.
 * Begin takes two ids and lands the fingers, Place reports their new positions, and End lifts them
 * and gives the ids back. Held drags are driven by OnButton and OnMove as events arrive, whereas a
 * wheel pinch only collects notches in OnWheel and is moved and ended by OnFrame. The caller must
 * pass the same id pool throughout, since the ids are returned to it.
 */
#include "engine/input/gesture_emulator.h"

#include <algorithm>

namespace eng {

bool GestureEmulator::Begin(Mode mode, glm::vec2 center, FingerIds& ids, InputQueue& queue) {
    const int a = ids.Acquire();
    const int b = ids.Acquire();
    // Both fingers or neither: an id that was obtained goes back, and Release ignores the -1.
    if (a < 0 || b < 0) {
        ids.Release(a);
        ids.Release(b);
        return false;
    }
    mode_ = mode;
    fingers_[0] = a;
    fingers_[1] = b;
    center_ = center;
    last_ = center;
    spread_ = desc_.fingerSpread;
    const glm::vec2 half(desc_.fingerSpread * 0.5f, 0.f);
    // With a spread of 120, a press at (300, 400) puts the fingers at (240, 400) and (360, 400).
    pos_[0] = center - half;
    pos_[1] = center + half;
    for (int i = 0; i < 2; ++i)
        queue.Push(InputEvent::TouchAt(fingers_[i], TouchPhase::Began, pos_[i], true));
    return true;
}

void GestureEmulator::Place(InputQueue& queue) {
    for (int i = 0; i < 2; ++i)
        queue.Push(InputEvent::TouchAt(fingers_[i], TouchPhase::Moved, pos_[i], true));
}

void GestureEmulator::End(FingerIds& ids, InputQueue& queue) {
    for (int i = 0; i < 2; ++i) {
        queue.Push(InputEvent::TouchAt(fingers_[i], TouchPhase::Ended, pos_[i], true));
        ids.Release(fingers_[i]);
        fingers_[i] = -1;
    }
    mode_ = Mode::None;
    wheelPending_ = 0.f;
    wheelFresh_ = false;
}

bool GestureEmulator::OnButton(int button, bool down, bool ctrl, glm::vec2 position, FingerIds& ids,
                               InputQueue& queue) {
    if (down) {
        const bool pan = button == 1;
        const bool pinch = button == 0 && ctrl;
        if (!pan && !pinch) return false;
        if (mode_ == Mode::WheelPinch) End(ids, queue);  // a held gesture takes over from a wheel pinch
        if (mode_ != Mode::None) return false;           // one gesture at a time: this is a plain press
        // A pan returns false although it has begun, so button 1 is still reported. A pinch that
        // found no free ids also returns false and becomes a plain press.
        return Begin(pan ? Mode::Pan : Mode::Pinch, position, ids, queue) && pinch;
    }
    if (mode_ == Mode::Pan && button == 1) {
        // Moves the fingers to the release point first, so they lift where the button did.
        OnMove(position, queue);
        End(ids, queue);
        return false;
    }
    if (mode_ == Mode::Pinch && button == 0) {
        OnMove(position, queue);
        End(ids, queue);
        return true;
    }
    return false;
}

void GestureEmulator::OnMove(glm::vec2 position, InputQueue& queue) {
    if (mode_ == Mode::Pan) {
        const glm::vec2 d = position - last_;
        last_ = position;
        if (d == glm::vec2(0.f)) return;
        pos_[0] += d;
        pos_[1] += d;
        Place(queue);
    } else if (mode_ == Mode::Pinch) {
        const glm::vec2 half(desc_.fingerSpread * 0.5f, 0.f);
        // Both fingers move by the cursor's offset in opposite directions, so the distance changes
        // twice as fast: 30 pixels to the right turns 120 into 180.
        const glm::vec2 off = position - center_;
        pos_[1] = center_ + half + off;
        pos_[0] = center_ - half - off;
        Place(queue);
    }
}

void GestureEmulator::OnWheel(float notches, glm::vec2 position, FingerIds& ids, InputQueue& queue) {
    if (notches == 0.f) return;
    if (mode_ == Mode::None) {
        if (!Begin(Mode::WheelPinch, position, ids, queue)) return;
        wheelFresh_ = true;
    }
    // Notches within one frame add up to a single move; during a held pan or pinch the wheel is
    // ignored here.
    if (mode_ == Mode::WheelPinch) wheelPending_ += notches;
}

void GestureEmulator::OnFrame(FingerIds& ids, InputQueue& queue) {
    if (mode_ != Mode::WheelPinch) return;
    if (wheelFresh_) {
        // This frame shows the fingers landing; they move in the next one, so the pinch has a delta.
        wheelFresh_ = false;
        return;
    }
    // A frame without a turn ends the pinch; continued turning keeps the same two fingers down.
    if (wheelPending_ == 0.f) {
        End(ids, queue);
        return;
    }
    // From 120 at 40 per notch, two notches give 200, while three the other way reach 0 and are
    // held at minSpread.
    spread_ = std::max(desc_.minSpread, spread_ + wheelPending_ * desc_.wheelPinchStep);
    wheelPending_ = 0.f;
    const glm::vec2 half(spread_ * 0.5f, 0.f);
    pos_[0] = center_ - half;
    pos_[1] = center_ + half;
    Place(queue);
}

// Unlike End, this reports no lift; releasing is harmless when no gesture is active, as both ids
// are then -1.
void GestureEmulator::Reset(FingerIds& ids) {
    for (int& f : fingers_) {
        ids.Release(f);
        f = -1;
    }
    mode_ = Mode::None;
    wheelPending_ = 0.f;
    wheelFresh_ = false;
}

}  // namespace eng
