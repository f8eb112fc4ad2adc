#include "engine/anim/task.h"

namespace mv {

namespace detail {

void TaskState::destroy_frame() {
    if (destroyed)
        return;
    destroyed = true;
    handle.destroy();
    if (done || on_done.empty())
        return;
    // Cancelled: wake the waiters, but from the frame loop, never from inside whatever
    // destructor or handler is tearing this task down.
    auto waiting = std::move(on_done);
    on_done.clear();
    auto wake = [waiting = std::move(waiting)] {
        for (const auto& fn : waiting)
            fn();
    };
    SceneTree* t = tree ? tree : SceneTree::current();
    if (t)
        AnimSystem::of(*t).on_next_frame(nullptr, std::move(wake));
    else
        wake();
}

void resume_task(const std::shared_ptr<TaskState>& state) {
    if (!state || state->destroyed || state->done || state->running)
        return;
    if (!state->owner || state->owner->is_free_pending()) {
        // The owner is freed (or waiting for the end of the frame to be): never resume.
        state->destroy_frame();
        return;
    }
    std::shared_ptr<TaskState> keep = state;
    keep->running = true;
    keep->handle.resume();
    keep->running = false;
    if (keep->done || keep->orphaned)
        keep->destroy_frame();
}

std::function<void()> resumer(const std::shared_ptr<TaskState>& state) {
    std::weak_ptr<TaskState> weak = state;
    return [weak] {
        if (auto s = weak.lock())
            resume_task(s);
    };
}

namespace {
// Owns a started coroutine on behalf of its node.
class TaskAttachment : public NodeAttachment {
public:
    explicit TaskAttachment(std::shared_ptr<TaskState> s) : state_(std::move(s)) {}
    ~TaskAttachment() override {
        if (state_->destroyed)
            return;
        // Destroying a frame that is running would pull the stack from under it; it goes when
        // it next suspends instead.
        if (state_->running)
            state_->orphaned = true;
        else
            state_->destroy_frame();
    }
    bool finished() const override { return state_->destroyed; }

private:
    std::shared_ptr<TaskState> state_;
};
}  // namespace

}  // namespace detail

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (state_ && !state_->started)
            state_->destroy_frame();
        state_ = std::move(other.state_);
    }
    return *this;
}

Task::~Task() {
    if (state_ && !state_->started)
        state_->destroy_frame();
}

TaskHandle Task::start(Node& owner) && {
    std::shared_ptr<detail::TaskState> s = std::move(state_);
    if (!s || s->started)
        return TaskHandle(s);
    s->started = true;
    if (!owner.is_alive()) {
        s->destroy_frame();
        return TaskHandle(s);
    }
    s->owner = WeakRef<Node>(&owner);
    s->tree = owner.tree() ? owner.tree() : SceneTree::current();
    owner.attach(std::make_unique<detail::TaskAttachment>(s));
    detail::resume_task(s);
    return TaskHandle(s);
}

void TaskHandle::cancel() {
    const std::shared_ptr<detail::TaskState>& s = state_;
    if (!s || s->destroyed || s->done)
        return;
    if (s->running)
        s->orphaned = true;
    else
        s->destroy_frame();
}

Task::Awaiter Task::operator co_await() && {
    Awaiter a;
    a.child = std::move(state_);
    return a;
}

bool Task::Awaiter::suspend_on(const std::shared_ptr<detail::TaskState>& self_state) {
    if (!child->started) {
        // A child coroutine belongs to the same node as the one awaiting it.
        Node* owner = self_state->owner.get();
        if (!owner)
            return true;  // the owner went while this ran: suspend and be dropped
        child->started = true;
        child->owner = self_state->owner;
        child->tree = self_state->tree;
        owner->attach(std::make_unique<detail::TaskAttachment>(child));
        child->on_done.push_back(detail::resumer(self_state));
        detail::resume_task(child);
        // Finished without waiting: its done callback tried to resume us while we are running,
        // which was a no-op, so carry on without suspending.
        return !child->done;
    }
    if (child->done)
        return false;
    child->on_done.push_back(detail::resumer(self_state));
    return true;
}

bool TaskHandleAwaiter::suspend_on(const std::shared_ptr<detail::TaskState>& self_state) {
    if (!child || child->done || child->destroyed)
        return false;
    child->on_done.push_back(detail::resumer(self_state));
    return true;
}

bool NextFrameAwaiter::suspend_on(const std::shared_ptr<detail::TaskState>& s) {
    if (!s->tree)
        return false;
    AnimSystem::of(*s->tree).on_next_frame(nullptr, detail::resumer(s));
    return true;
}

bool TimerAwaiter::suspend_on(const std::shared_ptr<detail::TaskState>& s) {
    if (!timer) {
        if (!s->tree)
            return false;
        timer = AnimSystem::of(*s->tree).create_timer(seconds, pausable);
    }
    if (timer->has_fired())
        return false;
    timer->timeout.connect(anchor.get(), detail::resumer(s));
    return true;
}

bool TweenAwaiter::suspend_on(const std::shared_ptr<detail::TaskState>& s) {
    if (!tween || !tween->is_valid())
        return false;
    auto resume = detail::resumer(s);
    tween->finished.connect(anchor.get(), resume);
    tween->killed.connect(anchor.get(), resume);
    return true;
}

}  // namespace mv
