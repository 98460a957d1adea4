// The routine scheduler: starting, resuming by wait kind, stopping.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/engine_core.h"
#include "engine/core/log.h"

namespace eng {

// The state owns the coroutine frame, so the frame and the locals in it live until the last
// shared_ptr goes. The final suspend keeps a finished frame alive, which lets an awaiting routine
// still read the result from its promise.
RoutineState::~RoutineState() {
    if (frame) frame.destroy();
}

// Rethrows the exception in flight to learn its type, so it may only run inside a handler. After
// logging, the coroutine goes on to its final suspend and Resume marks it done; a failed Task
// leaves its value empty and the awaiter receives T{}.
void PromiseBase::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
}

namespace detail {
std::shared_ptr<RoutineState> StartFrame(std::coroutine_handle<> frame, PromiseBase* promise, HandleId owner,
                                         std::string name) {
    return EngineCore::StartRoutine(Engine::Current(), frame, promise, owner, std::move(name));
}
long long CurrentFrame() { return Engine::Current().clock().frameCount; }
double CurrentGameTime() { return Engine::Current().clock().time; }
double CurrentRealTime() { return Engine::Current().clock().realtimeSinceStartup; }
// Lets an awaited task inherit the owner of the routine awaiting it; an expired self gives a null
// owner.
HandleId OwnerOf(const PromiseBase& p) {
    auto s = p.self.lock();
    return s ? s->owner : HandleId{};
}
}  // namespace detail

std::shared_ptr<RoutineState> Engine::StartRoutine(std::coroutine_handle<> frame, PromiseBase* promise,
                                                   HandleId owner, std::string name) {
    auto s = std::make_shared<RoutineState>();
    s->frame = frame;
    s->promise = promise;
    s->owner = owner;
    s->name = std::move(name);
    s->id = nextRoutineId_++;
    // Must be set before Resume: the first stretch may already await a task, which looks up its
    // owner through self.
    promise->self = s;
    routines_.push_back(s);
    Resume(s);  // runs to its first wait now
    return s;
}

void Engine::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done || s->stopped || s->running) return;
    // Cleared before resuming, because the coroutine stores its next wait here while it runs.
    s->promise->wait = {};
    s->running = true;
    s->frame.resume();
    s->running = false;
    if (s->frame.done()) s->done = true;
}

void Engine::StopRoutine(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->done) return;
    // A running routine cannot be torn down under itself; it is dropped when it next suspends.
    s->stopped = true;
}

void Engine::StopRoutines(HandleId owner, const std::string* name) {
    for (auto& r : routines_)
        if (r->owner == owner && !r->done && (!name || r->name == *name)) r->stopped = true;
}

// Timed and predicate waits need a later frame: Seconds{0} set in frame 10 resumes in frame 11.
// Routine and Operation waits have no such test, and a stopped routine counts as finished.
bool Engine::WaitSatisfied(const WaitState& w) const {
    bool nextFrame = clock_.frameCount > w.frameSet;
    switch (w.kind) {
        case WaitState::Kind::None:
            return true;
        case WaitState::Kind::NextFrame:
            return nextFrame;
        case WaitState::Kind::GameSeconds:
            return nextFrame && clock_.time >= w.until - 1e-9;
        case WaitState::Kind::RealSeconds:
            return nextFrame && clock_.realtimeSinceStartup >= w.until - 1e-9;
        case WaitState::Kind::Until:
            return nextFrame && (!w.predicate || w.predicate());
        case WaitState::Kind::Routine:
            return !w.routine || w.routine->done || w.routine->stopped;
        case WaitState::Kind::Operation:
            return !w.operation || w.operation->isDone();
    }
    return true;
}

void Engine::ResumeRoutines() {
    // Snapshot: routines started during this pass already ran to their first wait.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, since Resume can start routines and reallocate routines_.
        auto s = routines_[i];
        if (s->done || s->stopped || s->running) continue;
        // An owner that died ends the routine even if no stop reached it.
        if (!s->owner.IsNull() && !Resolve(s->owner)) {
            s->stopped = true;
            continue;
        }
        if (WaitSatisfied(s->promise->wait)) Resume(s);
    }
}

}  // namespace eng
