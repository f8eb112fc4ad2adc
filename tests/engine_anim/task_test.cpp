/*
 * Drives coroutine tasks that run on behalf of an owner node, and checks when they resume, how
 * they end and what happens once their owner is gone. Each test starts tasks with mv::start or
 * leaves one unstarted, moves time by hand through tree.step, and mostly reads the outcome from
 * strings the coroutines append to a shared log. Both the order of the entries and the absence of
 * later ones count as evidence.
 */
#include "engine/anim/task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Screen : mv::Node {
    mv::Signal<int, std::string> chosen;
    mv::Signal<> closed;
};

class TaskTest : public testing::Test {
protected:
    // Declared before the tree so that it is destroyed after it: suspended coroutines hold
    // references to this log. The tree in turn must precede screen, whose initializer uses it.
    std::vector<std::string> log;
    mv::SceneTree tree;
    Screen* screen = tree.root()->make_child<Screen>();
};

// The label is copied into the coroutine frame, while the log is only referenced and must outlive
// the task. With frames at 0 there is no wait, and both entries are written in one go.
mv::Task wait_frames(std::vector<std::string>& log, std::string label, int frames) {
    log.push_back(label + " start");
    for (int i = 0; i < frames; ++i)
        co_await mv::next_frame();
    log.push_back(label + " end");
}

TEST_F(TaskTest, RunsToTheFirstWaitAtOnceThenOnceAFrameEvenWhilePaused) {
    {
        std::string label = "t";  // passed by value: gone before the coroutine ends
        mv::start(*screen, wait_frames(log, label, 2));
    }
    // No step has run yet, so this entry was written inside mv::start itself.
    EXPECT_EQ(log, std::vector<std::string>{"t start"});
    tree.set_paused(true);
    tree.step(0.016);
    // The first step ended only the first of the two waits; the second one brings "t end".
    EXPECT_EQ(log.size(), 1u);
    tree.step(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"t start", "t end"}));
}

mv::Task rival_turn(std::vector<std::string>& log) {
    // Steps of 0.1 reach 0.4 after four, still short of 0.42, and pass it on the fifth.
    co_await mv::wait_seconds(0.42);  // pausable
    log.push_back("moved");
}

TEST_F(TaskTest, PausableTimerWaitStandsStillWhilePaused) {
    mv::start(*screen, rival_turn(log));
    tree.set_paused(true);
    // Six seconds of paused steps, far more than the wait needs, so a timer that ignored the pause
    // would show up in the log.
    for (int i = 0; i < 60; ++i)
        tree.step(0.1);
    EXPECT_TRUE(log.empty());
    tree.set_paused(false);
    for (int i = 0; i < 4; ++i)
        tree.step(0.1);
    EXPECT_TRUE(log.empty());
    tree.step(0.1);
    EXPECT_EQ(log, std::vector<std::string>{"moved"});
}

// The witness is held by value in the coroutine frame, so its use count tells whether that frame
// still exists, even though the body never runs again.
mv::Task never_resumed(bool& resumed, std::shared_ptr<int> witness) {
    co_await mv::wait_seconds(1.0);
    resumed = true;
    (void)witness;
}

TEST_F(TaskTest, OwnerFreedWhileWaitingDestroysTheCoroutineUnresumed) {
    bool resumed = false;
    auto witness = std::make_shared<int>(0);
    mv::TaskHandle handle = mv::start(*screen, never_resumed(resumed, witness));
    // One reference is the test's own, the other is the parameter in the suspended frame.
    EXPECT_EQ(witness.use_count(), 2);
    EXPECT_TRUE(handle.is_running());
    screen->queue_free();
    // Two seconds pass, twice the wait, so a coroutine that was still alive would have resumed.
    for (int i = 0; i < 20; ++i)
        tree.step(0.1);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(witness.use_count(), 1) << "the frame and its parameters are gone";
    EXPECT_FALSE(handle.is_running());
}

TEST_F(TaskTest, OwnerQueuedForFreeIsNotResumedLaterInTheSameFrame) {
    bool resumed = false;
    auto timer = mv::AnimSystem::of(tree).create_timer(0.1);
    auto body = [](mv::Node* owner, std::shared_ptr<mv::SceneTimer> t, bool& out) -> mv::Task {
        (void)owner;
        co_await mv::wait_timer(t);
        out = true;
    };
    auto* card = screen->make_child<mv::Node>("card");
    bool child_resumed = false;
    // Connected before either task starts waiting on the same timer, so the screen is already
    // queued for freeing when their turn comes in that timeout.
    timer->timeout.connect([&] { screen->queue_free(); });  // runs before the coroutines' wake-up
    mv::start(*screen, body(screen, timer, resumed));
    mv::start(*card, body(card, timer, child_resumed));
    // One step longer than the timer's 0.1, so the timeout and both possible wake-ups fall in the
    // same frame.
    tree.step(0.2);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(child_resumed) << "a node inside a freed screen is as good as freed";
}

mv::Task reveal(std::vector<std::string>& log) {
    log.push_back("reveal");
    co_await mv::next_frame();
    log.push_back("revealed");
}

// Each signal is listened to only while the coroutine stands at that wait, so an emission before
// or after it is lost rather than queued.
mv::Task opening(std::vector<std::string>& log, Screen* screen) {
    co_await reveal(log);
    log.push_back("after reveal");
    auto [index, text] = co_await mv::wait_signal(screen->chosen);
    log.push_back("chose " + std::to_string(index) + text);
    co_await mv::wait_signal(screen->closed);
    log.push_back("closed");
}

TEST_F(TaskTest, AwaitsAnotherTaskAndSignalsWithArguments) {
    mv::start(*screen, opening(log, screen));
    screen->chosen.emit(9, "too early");  // still inside reveal
    tree.step(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"reveal", "revealed", "after reveal"}));
    // Resumes the coroutine within the emit: by the next line it already waits on closed, which is
    // why the 3 goes unheard and no step is needed in between.
    screen->chosen.emit(2, "papel");
    screen->chosen.emit(3, "ignored: no longer waiting");
    screen->closed.emit();
    EXPECT_EQ(log.back(), "closed");
    EXPECT_EQ(log[3], "chose 2papel");
    EXPECT_EQ(screen->chosen.connection_count(), 0u) << "the one-shot connection is gone";
}

mv::Task fade(std::vector<std::string>& log, Screen* screen, float* value) {
    auto tween = mv::create_tween(*screen);
    tween->tween_method<float>([value](float v) { *value = v; }, 0.f, 1.f, 0.2);
    const bool finished = co_await mv::wait_tween(tween);
    log.push_back(finished ? "finished" : "killed");
    auto killed = mv::create_tween(*screen);
    killed->tween_interval(5.0);
    tween = killed;
    // Deferred so that the kill comes after the coroutine has suspended on the tween. The 5 s
    // interval cannot finish in the test's 0.4 s, so only the kill can end this wait.
    screen->call_deferred([killed] { killed->kill(); });
    log.push_back(co_await mv::wait_tween(tween) ? "finished" : "killed");
}

TEST_F(TaskTest, AwaitsATweenThatFinishesOrIsKilled) {
    float value = 0;
    mv::start(*screen, fade(log, screen, &value));
    for (int i = 0; i < 4; ++i)
        tree.step(0.1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"finished", "killed"}));
}

// The tree and log are passed separately because screen dangles after the removal and must not be
// used to reach them.
mv::Task self_destruct(mv::SceneTree& tree, Screen* screen, std::vector<std::string>& log) {
    co_await mv::next_frame();
    log.push_back("freeing owner");
    tree.root()
        ->remove_child(screen)
        .reset();                    // destroys the owner, and this frame's owner with it
    log.push_back("still running");  // the frame must survive until it suspends
    co_await mv::next_frame();
    log.push_back("resumed after owner died");
}

TEST_F(TaskTest, CoroutineThatDestroysItsOwnerFinishesItsStepThenIsDropped) {
    mv::start(*screen, self_destruct(tree, screen, log));
    for (int i = 0; i < 3; ++i)
        tree.step(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"freeing owner", "still running"}));
}

mv::Task destroy_then_await_child(mv::SceneTree& tree, Screen* screen,
                                  std::vector<std::string>& log) {
    // There is no wait before this, so the owner dies while mv::start is still running the body.
    tree.root()->remove_child(screen).reset();
    co_await reveal(log);  // must neither run the child nor continue past it
    log.push_back("continued");
}

TEST_F(TaskTest, AwaitingAChildAfterTheOwnerDiedRunsNeither) {
    mv::start(*screen, destroy_then_await_child(tree, screen, log));
    tree.step(0.016);
    // A child that ran would have logged "reveal", and a parent that went on "continued".
    EXPECT_TRUE(log.empty());  // and LeakSanitizer sees no frame left behind
}

TEST_F(TaskTest, CancelAndAwaitingAHandle) {
    mv::TaskHandle slow = mv::start(*screen, wait_frames(log, "slow", 3));
    auto waiter = [](mv::TaskHandle h, std::vector<std::string>& l) -> mv::Task {
        co_await h;
        l.push_back("waiter saw slow end");
    };
    mv::start(*screen, waiter(slow, log));
    for (int i = 0; i < 3; ++i)
        tree.step(0.016);
    EXPECT_EQ(log.back(), "waiter saw slow end");
    mv::TaskHandle cancelled = mv::start(*screen, wait_frames(log, "c", 1));
    // The task has already logged "c start" and stands at its only wait; without the cancel the
    // next step would add "c end".
    cancelled.cancel();
    tree.step(0.016);
    EXPECT_EQ(log.back(), "c start");
    EXPECT_FALSE(cancelled.is_running());
}

TEST_F(TaskTest, TaskNeverStartedIsDestroyedUnrun) {
    { mv::Task t = wait_frames(log, "never", 1); }
    // The body's first statement logs, so an empty log shows that calling the coroutine alone runs
    // nothing.
    EXPECT_TRUE(log.empty());
}

}  // namespace

namespace {

// A panel whose own coroutine touches the panel after each wait, as a reveal animation does.
struct Panel : mv::Node {
    std::vector<std::string>* log;
    int steps = 0;
    explicit Panel(std::vector<std::string>* l) : mv::Node("panel"), log(l) {}
    // The frame keeps only a pointer to the panel, so it must be started with the panel as owner
    // to be dropped along with it.
    mv::Task reveal(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await mv::next_frame();
            ++steps;  // a use after free if this ran on once the panel is gone
        }
        log->push_back("revealed");
    }
};

mv::Task await_reveal(mv::WeakRef<Panel> panel, int frames, std::vector<std::string>& log) {
    Panel* p = panel.get();
    if (!p)
        co_return;
    // The reveal belongs to the panel, but this coroutine belongs to whichever node started it.
    // Freeing the panel therefore ends the reveal and still lets this one resume to report it; p
    // is not touched after the wait.
    const mv::TaskEnd end = co_await mv::start(*p, p->reveal(frames));
    log.push_back(end == mv::TaskEnd::Completed ? "completed" : "cancelled");
}

TEST_F(TaskTest, AwaitingAnotherNodesTaskResumesWithHowItEnded) {
    struct Case {
        const char* what;
        // Compared with the loop index before that frame's step: 1 means one of the three waits
        // has ended, 0 means none has.
        int free_panel_at_frame;  // -1: never
        bool cancel_instead = false;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"runs to its end", -1, false, {"revealed", "completed"}},
        {"panel freed mid-wait", 1, false, {"cancelled"}},
        {"panel freed before its first wait ends", 0, false, {"cancelled"}},
        {"task cancelled by its handle", 1, true, {"cancelled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        auto* panel = screen->make_child<Panel>(&log);
        mv::TaskHandle reveal;
        if (c.cancel_instead) {
            // Started here so the test holds the handle to cancel it.
            reveal = mv::start(*panel, panel->reveal(3));
            // Captures nothing, because the closure dies at the end of this block while its
            // coroutine still waits; the handle is copied into the frame as a parameter.
            auto waiter = [](mv::TaskHandle h, std::vector<std::string>& l) -> mv::Task {
                l.push_back(co_await h == mv::TaskEnd::Completed ? "completed" : "cancelled");
            };
            mv::start(*screen, waiter(reveal, log));
        } else {
            mv::start(*screen, await_reveal(mv::WeakRef<Panel>(panel), 3, log));
        }
        for (int frame = 0; frame < 6; ++frame) {
            if (frame == c.free_panel_at_frame) {
                if (c.cancel_instead)
                    reveal.cancel();
                else
                    panel->queue_free();
            }
            tree.step(0.016);
        }
        EXPECT_EQ(log, c.expected);
        if (c.cancel_instead) {
            EXPECT_TRUE(reveal.is_cancelled());
            // Only the task was cancelled here, so the panel is still alive and has to be freed
            // separately.
            panel->queue_free();
            tree.step(0.016);
        }
    }
}

TEST_F(TaskTest, AwaitingAHandleThatAlreadyEndedAnswersAtOnce) {
    mv::TaskHandle done = mv::start(*screen, wait_frames(log, "quick", 0));
    mv::TaskHandle cancelled = mv::start(*screen, wait_frames(log, "slow", 5));
    cancelled.cancel();
    auto waiter = [](mv::TaskHandle a, mv::TaskHandle b, mv::TaskHandle none,
                     std::vector<std::string>& l) -> mv::Task {
        l.push_back(co_await a == mv::TaskEnd::Completed ? "a completed" : "a cancelled");
        l.push_back(co_await b == mv::TaskEnd::Completed ? "b completed" : "b cancelled");
        l.push_back(co_await none == mv::TaskEnd::Completed ? "none completed" : "none cancelled");
    };
    // Drops what the two tasks logged while starting, leaving only the waiter's entries.
    log.clear();
    mv::start(*screen, waiter(done, cancelled, mv::TaskHandle(), log));
    // No step is taken, so all three waits were answered inside mv::start. An empty handle counts
    // as not completed.
    EXPECT_EQ(log, (std::vector<std::string>{"a completed", "b cancelled", "none cancelled"}));
}

TEST_F(TaskTest, AWaiterFreedBeforeTheCancelledTaskWakesItIsNeverResumed) {
    auto* panel = screen->make_child<Panel>(&log);
    auto* other = screen->make_child<mv::Node>("other");
    mv::start(*other, await_reveal(mv::WeakRef<Panel>(panel), 3, log));
    // Both nodes are queued before the same step: the reveal's end would wake a waiter whose own
    // owner is going too. Had it resumed, it would have logged "cancelled"; the second step leaves
    // room for a late wake-up.
    panel->queue_free();
    other->queue_free();
    tree.step(0.016);
    tree.step(0.016);
    EXPECT_TRUE(log.empty());
}

}  // namespace
