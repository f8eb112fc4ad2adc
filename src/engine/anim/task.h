#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/anim_system.h"
#include "engine/base/object.h"
#include "engine/base/signal.h"
#include "engine/scene/node.h"

namespace mv {

class Task;

// How an awaited task ended: it ran to its end, or it was destroyed first (cancelled, or its
// owner was freed).
enum class TaskEnd { Completed, Cancelled };

namespace detail {

// Shared by a coroutine frame, its owner and whatever will resume it. The frame is destroyed
// exactly once: when it completes, or when its owner goes (never resumed after that).
struct TaskState {
    std::coroutine_handle<> handle;
    WeakRef<Node> owner;
    SceneTree* tree = nullptr;
    std::vector<std::function<void()>> on_done;
    bool started = false;
    bool running = false;
    bool done = false;
    bool destroyed = false;
    bool orphaned = false;

    // Destroys the frame once. Destroyed before its end, the tasks awaiting it resume with
    // TaskEnd::Cancelled in the next frame's wait phase (never from inside a destructor).
    void destroy_frame();
};

void resume_task(const std::shared_ptr<TaskState>& state);
std::function<void()> resumer(const std::shared_ptr<TaskState>& state);

}  // namespace detail

// Handle to a started task, held by anyone. It keeps only the task's bookkeeping, never its
// coroutine alive: the task still ends when its owner goes.
//
// Awaiting a handle is the safe way to wait for work owned by another node:
//     TaskEnd end = co_await start(*panel, panel->reveal());
// The task belongs to `panel`; freeing the panel (or cancelling the task) destroys it and the
// waiter resumes with TaskEnd::Cancelled. (`co_await panel->reveal()` instead makes the child
// part of the *awaiting* task's node, so it would run on after the panel is freed.)
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<detail::TaskState> s) : state_(std::move(s)) {}
    bool is_running() const { return state_ && !state_->done && !state_->destroyed; }
    bool is_done() const { return state_ && state_->done; }
    // Destroyed before its end: cancelled, or its owner was freed.
    bool is_cancelled() const { return state_ && state_->destroyed && !state_->done; }
    // Destroys the suspended coroutine without resuming it; its waiters resume cancelled.
    void cancel();
    // Yields how the task ended (at once if it already has). An empty handle counts as cancelled.
    auto operator co_await() const;

private:
    friend class Task;
    std::shared_ptr<detail::TaskState> state_;
};

// A coroutine started by a node and owned by it. Write parameters by value: the coroutine may
// outlive the caller's frame. A Task that is never started is destroyed unrun. `co_await task`
// runs a child coroutine on the awaiting task's own node; to wait for another node's work, start
// it on that node and await the handle (see TaskHandle).
class Task {
public:
    struct promise_type {
        std::shared_ptr<detail::TaskState> state = std::make_shared<detail::TaskState>();

        Task get_return_object() {
            state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            return Task(state);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                std::shared_ptr<detail::TaskState> s = h.promise().state;
                s->done = true;
                auto waiting = std::move(s->on_done);
                for (auto& fn : waiting)
                    fn();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Task(Task&& other) noexcept : state_(std::move(other.state_)) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    // Runs the coroutine now until its first wait; `owner` must be alive.
    TaskHandle start(Node& owner) &&;

    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    explicit Task(std::shared_ptr<detail::TaskState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::TaskState> state_;  // set until started
};

// Free-function form: start(node, coroutine(args...)).
inline TaskHandle start(Node& owner, Task task) {
    return std::move(task).start(owner);
}

namespace detail {
// Common base of the awaitables: find the awaiting task's state.
template <class Derived>
struct TaskAwaiterBase {
    std::shared_ptr<TaskState> self;
    bool await_suspend(std::coroutine_handle<Task::promise_type> h) {
        self = h.promise().state;
        return static_cast<Derived*>(this)->suspend_on(self);
    }
};
}  // namespace detail

struct Task::Awaiter : detail::TaskAwaiterBase<Task::Awaiter> {
    std::shared_ptr<detail::TaskState> child;
    Awaiter() = default;
    Awaiter(Awaiter&&) = default;
    Awaiter& operator=(Awaiter&&) = default;
    // A child never started (its parent was dropped first) still owns its frame.
    ~Awaiter() {
        if (child && !child->started)
            child->destroy_frame();
    }
    bool await_ready() const noexcept { return !child || child->done; }
    bool suspend_on(const std::shared_ptr<detail::TaskState>& self_state);
    void await_resume() const noexcept {}
};

struct TaskHandleAwaiter : detail::TaskAwaiterBase<TaskHandleAwaiter> {
    std::shared_ptr<detail::TaskState> child;
    bool await_ready() const noexcept { return !child || child->done || child->destroyed; }
    bool suspend_on(const std::shared_ptr<detail::TaskState>& self_state);
    TaskEnd await_resume() const noexcept {
        return child && child->done ? TaskEnd::Completed : TaskEnd::Cancelled;
    }
};
inline auto TaskHandle::operator co_await() const {
    return TaskHandleAwaiter{{}, state_};
}

// co_await next_frame(): resumes in the next frame's wait phase, also while paused.
struct NextFrameAwaiter : detail::TaskAwaiterBase<NextFrameAwaiter> {
    bool await_ready() const noexcept { return false; }
    bool suspend_on(const std::shared_ptr<detail::TaskState>& s);
    void await_resume() const noexcept {}
};
inline NextFrameAwaiter next_frame() {
    return {};
}

// co_await wait_timer(timer) / wait_seconds(s): resumes when the timer fires.
struct TimerAwaiter : detail::TaskAwaiterBase<TimerAwaiter> {
    std::shared_ptr<SceneTimer> timer;
    double seconds = 0;
    bool pausable = true;
    std::unique_ptr<Object> anchor =
        std::make_unique<Object>();  // ends the connection with the frame
    bool await_ready() const noexcept { return timer && timer->has_fired(); }
    bool suspend_on(const std::shared_ptr<detail::TaskState>& s);
    void await_resume() const noexcept {}
};
inline TimerAwaiter wait_timer(std::shared_ptr<SceneTimer> timer) {
    return {{}, std::move(timer), 0, true};
}
inline TimerAwaiter wait_seconds(double seconds, bool pausable = true) {
    return {{}, nullptr, seconds, pausable};
}

// co_await wait_tween(t): resumes when the tween ends; yields true if it finished, false if killed.
struct TweenAwaiter : detail::TaskAwaiterBase<TweenAwaiter> {
    std::shared_ptr<Tween> tween;
    std::unique_ptr<Object> anchor = std::make_unique<Object>();
    bool await_ready() const noexcept { return !tween || !tween->is_valid(); }
    bool suspend_on(const std::shared_ptr<detail::TaskState>& s);
    bool await_resume() const noexcept { return tween && tween->has_finished(); }
};
inline TweenAwaiter wait_tween(std::shared_ptr<Tween> tween) {
    return {{}, std::move(tween)};
}

// co_await wait_signal(sig): resumes at the next emission with its arguments (none: void, one:
// the value, more: a tuple). A signal destroyed first never resumes the task.
template <class... Args>
struct SignalAwaiter : detail::TaskAwaiterBase<SignalAwaiter<Args...>> {
    Signal<Args...>* signal;
    std::unique_ptr<Object> anchor = std::make_unique<Object>();
    std::optional<std::tuple<std::decay_t<Args>...>> values;
    explicit SignalAwaiter(Signal<Args...>& s) : signal(&s) {}
    bool await_ready() const noexcept { return false; }
    bool suspend_on(const std::shared_ptr<detail::TaskState>& s) {
        std::function<void()> resume = detail::resumer(s);
        auto once = std::make_shared<bool>(false);
        signal->connect(anchor.get(), [this, once, resume](Args... args) {
            if (*once)
                return;
            *once = true;
            values.emplace(args...);
            resume();
        });
        return true;
    }
    auto await_resume() {
        if constexpr (sizeof...(Args) == 0) {
            return;
        } else if constexpr (sizeof...(Args) == 1) {
            return std::get<0>(std::move(*values));
        } else {
            return std::move(*values);
        }
    }
};
template <class... Args>
SignalAwaiter<Args...> wait_signal(Signal<Args...>& signal) {
    return SignalAwaiter<Args...>(signal);
}

}  // namespace mv
