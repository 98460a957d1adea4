#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//   Routine CoCount() { co_await Wait::Seconds{1}; ... }
//   StartCoroutine(CoCount(), "CoCount");
// Task<T> is the same with a value: `int n = co_await LoadSomething();`.
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/handle.h"

namespace eng {

class Component;
struct RoutineState;

/// Anything a routine can wait on until it is done (scene loads, resource loads).
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    /// 0..1
    float progress() const { return progress_; }
    bool succeeded() const { return succeeded_; }
    void SetProgress(float p) { progress_ = p; }
    void Complete(bool ok) {
        progress_ = 1.0f;
        succeeded_ = ok;
        done_ = true;
    }

  private:
    bool done_ = false;
    bool succeeded_ = false;
    float progress_ = 0.0f;
};
using AsyncOp = std::shared_ptr<AsyncOperation>;

/// What a suspended routine waits for.
struct WaitState {
    enum class Kind { None, NextFrame, GameSeconds, RealSeconds, Until, Routine, Operation };
    Kind kind = Kind::None;
    long long frameSet = 0;  ///< frame in which the wait began; every wait lasts at least to the next one
    double until = 0;        ///< game or real time to reach
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> routine;
    AsyncOp operation;
};

struct PromiseBase {
    WaitState wait;
    std::weak_ptr<RoutineState> self;
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void unhandled_exception();
};

/// A routine's scheduler record: the coroutine frame, its owner and its name.
struct RoutineState {
    std::coroutine_handle<> frame;
    PromiseBase* promise = nullptr;
    HandleId owner;  ///< the component; the routine ends with it
    std::string name;
    long long id = 0;
    bool done = false;
    bool stopped = false;
    bool running = false;
    ~RoutineState();
};

/// Handle to a started routine (for StopCoroutine and waits).
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : s_(std::move(s)) {}
    /// True while the routine has not finished and was not stopped.
    bool IsRunning() const {
        auto s = s_.lock();
        return s && !s->done && !s->stopped;
    }
    std::shared_ptr<RoutineState> state() const { return s_.lock(); }

  private:
    std::weak_ptr<RoutineState> s_;
};

template <class T>
class BasicTask;

namespace detail {
template <class T>
struct TaskPromise;
/// Starts a coroutine frame on the current engine's scheduler; runs it to its first wait.
std::shared_ptr<RoutineState> StartFrame(std::coroutine_handle<> frame, PromiseBase* promise, HandleId owner,
                                         std::string name);
long long CurrentFrame();
double CurrentGameTime();
double CurrentRealTime();
HandleId OwnerOf(const PromiseBase& p);
}  // namespace detail

namespace Wait {
struct NextFrame {};
/// Seconds of game time: stands still while the time scale is 0; 0 resumes next frame.
struct Seconds {
    float seconds;
};
/// Seconds of unscaled real time.
struct RealSeconds {
    float seconds;
};
// GCC 12 destroys the temporaries of a co_await operand twice. For a lambda that captures only
// trivially destructible values (this, handles, references, numbers) that is harmless; anything else
// (a shared_ptr, a string) would corrupt memory, so it is refused at compile time. Keep such state in
// a named local of the routine and capture it by reference.
template <class F>
concept SafeWaitPredicate = std::is_trivially_destructible_v<std::decay_t<F>>;

/// Tested once per frame from the next frame on.
struct Until {
    template <class F>
    Until(F&& f) : predicate(std::forward<F>(f)) {
        static_assert(SafeWaitPredicate<F>, "Wait::Until: capture only trivially destructible values");
    }
    std::function<bool()> predicate;
};
struct While {
    template <class F>
    While(F&& f) : predicate(std::forward<F>(f)) {
        static_assert(SafeWaitPredicate<F>, "Wait::While: capture only trivially destructible values");
    }
    std::function<bool()> predicate;
};
/// Milliseconds of game time (for async tasks).
inline Seconds Delay(int milliseconds) { return Seconds{milliseconds / 1000.0f}; }
}  // namespace Wait

struct WaitAwaiter {
    WaitState wait;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        h.promise().wait = std::move(wait);
    }
    void await_resume() noexcept {}
};

struct PromiseAwaits : PromiseBase {
    WaitAwaiter Make(WaitState w) {
        w.frameSet = detail::CurrentFrame();
        return {std::move(w)};
    }
};

/// Awaits another started routine.
struct RoutineAwaiter {
    std::shared_ptr<RoutineState> target;
    bool await_ready() const noexcept { return !target || target->done || target->stopped; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        auto& w = h.promise().wait;
        w = {};
        w.kind = WaitState::Kind::Routine;
        w.frameSet = detail::CurrentFrame();
        w.routine = target;
    }
    void await_resume() noexcept {}
};

template <class T>
class BasicTask {
  public:
    using promise_type = detail::TaskPromise<T>;
    explicit BasicTask(std::coroutine_handle<promise_type> h) : h_(h) {}
    BasicTask(BasicTask&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    BasicTask& operator=(BasicTask&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    BasicTask(const BasicTask&) = delete;
    ~BasicTask() {
        if (h_) h_.destroy();
    }
    /// Gives the frame away (to the scheduler).
    std::coroutine_handle<promise_type> Release() { return std::exchange(h_, {}); }

    /// Awaiting a task starts it under the awaiting routine's owner and resumes with its value.
    struct Awaiter {
        std::coroutine_handle<promise_type> frame;
        std::shared_ptr<RoutineState> state;
        bool await_ready() { return !state || state->done || state->stopped; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) noexcept {
            auto& w = h.promise().wait;
            w = {};
            w.kind = WaitState::Kind::Routine;
            w.frameSet = detail::CurrentFrame();
            w.routine = state;
        }
        T await_resume() {
            if constexpr (!std::is_void_v<T>) {
                auto& v = frame.promise().value;
                return v ? std::move(*v) : T{};
            }
        }
    };

  private:
    std::coroutine_handle<promise_type> h_;
};

using Routine = BasicTask<void>;
template <class T>
using Task = BasicTask<T>;

namespace detail {
struct TaskPromiseCommon : PromiseAwaits {
    auto await_transform(Wait::NextFrame) {
        WaitState w;
        w.kind = WaitState::Kind::NextFrame;
        return Make(std::move(w));
    }
    auto await_transform(Wait::Seconds s) {
        WaitState w;
        w.kind = WaitState::Kind::GameSeconds;
        w.until = CurrentGameTime() + s.seconds;
        return Make(std::move(w));
    }
    auto await_transform(Wait::RealSeconds s) {
        WaitState w;
        w.kind = WaitState::Kind::RealSeconds;
        w.until = CurrentRealTime() + s.seconds;
        return Make(std::move(w));
    }
    auto await_transform(Wait::Until&& u) {
        WaitState w;
        w.kind = WaitState::Kind::Until;
        w.predicate = std::move(u.predicate);
        return Make(std::move(w));
    }
    auto await_transform(Wait::While&& u) {
        WaitState w;
        w.kind = WaitState::Kind::Until;
        w.predicate = [p = std::move(u.predicate)] { return !p(); };
        return Make(std::move(w));
    }
    auto await_transform(AsyncOp op) {
        WaitState w;
        w.kind = WaitState::Kind::Operation;
        w.operation = std::move(op);
        return Make(std::move(w));
    }
    RoutineAwaiter await_transform(RoutineHandle h) { return {h.state()}; }
    template <class U>
    typename BasicTask<U>::Awaiter await_transform(BasicTask<U>&& task) {
        auto frame = task.Release();
        auto st = StartFrame(frame, &frame.promise(), OwnerOf(*this), "");
        return {frame, std::move(st)};
    }
};

template <class T>
struct TaskPromise : TaskPromiseCommon {
    std::optional<T> value;
    BasicTask<T> get_return_object() {
        return BasicTask<T>(std::coroutine_handle<TaskPromise>::from_promise(*this));
    }
    void return_value(T v) { value = std::move(v); }
};
template <>
struct TaskPromise<void> : TaskPromiseCommon {
    BasicTask<void> get_return_object() {
        return BasicTask<void>(std::coroutine_handle<TaskPromise>::from_promise(*this));
    }
    void return_void() {}
};
}  // namespace detail

/// Starts a task with no owner component (it runs until it ends or the engine closes).
template <class T>
RoutineHandle RunTask(BasicTask<T> task, std::string name = "") {
    auto frame = task.Release();
    return RoutineHandle(detail::StartFrame(frame, &frame.promise(), {}, std::move(name)));
}

}  // namespace eng
