/*
 * Pins down what a SceneTree does with its nodes over a frame: input and window notices,
 * processing under pause, deferred calls and the late deletion of freed nodes. step advances a
 * whole frame and takes in what was queued before it, while dispatch_input delivers a single event
 * at once, so each test uses the one whose timing it needs. Small node types record their
 * callbacks in a log or counter for comparison. The rest covers scene switching by path, services,
 * game time and the numbering of fingers.
 */
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/canvas_layer.h"
#include "engine/scene/input_event.h"

namespace {

// The signal is a member of the node, so deleting the node in the middle of an emit would destroy
// the signal while it is still calling its handlers.
struct Sender : mv::Node {
    mv::Signal<> pressed;
};

TEST(SceneTree, NodeFreedInsideItsOwnSignalLivesToTheEndOfTheFrame) {
    mv::SceneTree tree;
    auto* button = tree.root()->make_child<Sender>();
    // Turns empty when the node is destroyed, so the test can ask whether it is alive without
    // touching freed memory.
    mv::WeakRef<Sender> ref(button);
    int after = 0;
    button->pressed.connect([&] { button->queue_free(); });
    button->pressed.connect(
        [&] { ++after; });  // still runs: the sender is alive until the frame ends
    button->pressed.emit();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(button->is_queued_for_deletion());
    // Only the deletion waits for the end of the frame; the node leaves its parent at once.
    EXPECT_EQ(button->parent(), nullptr);
    tree.step(0.016);
    EXPECT_FALSE(ref);
}

TEST(SceneTree, DeferredCallsRunInOrderIncludingOnesQueuedDuringTheFlush) {
    std::vector<std::string> log;
    mv::SceneTree tree;
    // Queued before any frame ran, as a service created before the first screen does.
    tree.call_deferred([&] { log.push_back("early"); });
    auto* node = tree.root()->make_child<mv::Node>("n");
    auto* doomed = tree.root()->make_child<mv::Node>("doomed");
    node->call_deferred([&] {
        log.push_back("a");
        // Goes to the back of the queue being flushed, so it runs after "b" but still within the
        // same step, and so does the call it queues in turn.
        tree.call_deferred([&] {
            log.push_back("queued during flush");
            node->call_deferred([&] { log.push_back("and again"); });
        });
    });
    doomed->call_deferred([&] { log.push_back("doomed ran"); });
    node->call_deferred([&] { log.push_back("b"); });
    // remove_child hands over ownership and reset destroys the node before the flush. A call
    // queued through a node is dropped with it, so "doomed ran" must not appear in the log.
    tree.root()->remove_child(doomed).reset();
    tree.step(0.016);
    EXPECT_EQ(log,
              (std::vector<std::string>{"early", "a", "b", "queued during flush", "and again"}));
    EXPECT_EQ(tree.pending_deferred_count(), 0u);
}

// Counts the frames it was processed in and sums their deltas, so a skipped frame shows in both
// numbers.
struct Counter : mv::Node {
    int frames = 0;
    double total = 0;
    explicit Counter(mv::ProcessMode mode) {
        set_process(true);
        set_process_mode(mode);
    }
    void _process(double delta) override {
        ++frames;
        total += delta;
    }
};

TEST(SceneTree, PauseStopsPausableProcessingButNotAlwaysLayers) {
    mv::SceneTree tree;
    auto* scene = tree.root()->make_child<mv::Node>("scene");
    auto* pausable = scene->make_child<Counter>(mv::ProcessMode::Inherit);
    auto* layer = scene->make_child<mv::CanvasLayer>(60);
    layer->set_process_mode(mv::ProcessMode::Always);
    auto* always = layer->make_child<Counter>(mv::ProcessMode::Inherit);
    // Its own mode wins over the Always it would inherit from the layer.
    auto* forced = layer->make_child<Counter>(mv::ProcessMode::Pausable);
    tree.step(0.5);
    // The first step reaches all three counters. The second reaches only the one that inherits
    // Always, which ends with 0.5 + 0.5 = 1.0.
    tree.set_paused(true);
    tree.step(0.5);
    EXPECT_EQ(pausable->frames, 1);
    EXPECT_EQ(always->frames, 2);
    EXPECT_EQ(forced->frames, 1) << "a pausable node under a running layer still pauses";
    EXPECT_DOUBLE_EQ(always->total, 1.0);
}

// Logs both input phases. With consume set, it marks the event as handled in the first phase,
// which keeps it from the remaining nodes and from the whole unhandled phase.
struct InputLog : mv::Node {
    std::vector<std::string>* log;
    bool consume = false;
    InputLog(std::string name, std::vector<std::string>* l) : mv::Node(std::move(name)), log(l) {
        set_process_input(true);
        set_process_unhandled_input(true);
    }
    void _input(const mv::InputEvent&) override {
        log->push_back("input " + name());
        if (consume)
            tree()->set_input_as_handled();
    }
    void _unhandled_input(const mv::InputEvent&) override { log->push_back("unhandled " + name()); }
};

TEST(SceneTree, InputPhasesObserversFirstThenLastNodeFirstThenUnhandled) {
    mv::SceneTree tree;
    std::vector<std::string> log;
    tree.input_observed.connect([&](const mv::InputEvent&) { log.push_back("observer"); });
    auto* screen = tree.root()->make_child<InputLog>("screen", &log);
    auto* lower = screen->make_child<InputLog>("lower", &log);
    lower->make_child<InputLog>("lower child", &log);
    auto* upper = screen->make_child<InputLog>("upper", &log);
    // Queued until the next step, unlike dispatch_input further down, which delivers before it
    // returns.
    tree.push_input(mv::InputEvent::key_event(mv::Key::Escape, true));
    tree.step(0.016);
    // In tree order the nodes are screen, lower, lower child, upper. Each phase walks that list
    // backwards, and the unhandled phase starts only after the input phase has passed every node.
    EXPECT_EQ(log, (std::vector<std::string>{"observer", "input upper", "input lower child",
                                             "input lower", "input screen", "unhandled upper",
                                             "unhandled lower child", "unhandled lower",
                                             "unhandled screen"}));
    log.clear();
    upper->consume = true;
    tree.dispatch_input(mv::InputEvent::key_event(mv::Key::Escape, true));
    EXPECT_EQ(log, (std::vector<std::string>{"observer", "input upper"}))
        << "the topmost overlay takes Escape";
}

// An overlay that closes itself on the first key it hears.
struct ClosingOverlay : InputLog {
    using InputLog::InputLog;
    // Logs first, then detaches itself while the event is still being delivered. It never marks
    // the event as handled.
    void _input(const mv::InputEvent& e) override {
        InputLog::_input(e);
        queue_free();
    }
};

TEST(SceneTree, ANodeThatLeavesTheTreeWhileHandlingInputEndsTheEvent) {
    mv::SceneTree tree;
    std::vector<std::string> log;
    auto* screen = tree.root()->make_child<InputLog>("screen", &log);
    screen->make_child<ClosingOverlay>("overlay", &log);
    tree.dispatch_input(mv::InputEvent::key_event(mv::Key::Escape, true));
    EXPECT_EQ(log, (std::vector<std::string>{"input overlay"}))
        << "the screen behind must not take the same key";
    // No node called set_input_as_handled; leaving the tree during delivery was enough to set
    // this.
    EXPECT_TRUE(tree.is_input_handled());
}

TEST(SceneTree, GameTimeStandsStillWhilePausedHiddenOrInTheBackground) {
    mv::SceneTree tree;
    struct Source : mv::EventSource {
        std::vector<mv::WindowNotice> next;
        // Hands each notice over once. Without the clear, the same notice would come again at the
        // next poll.
        void poll(std::vector<mv::InputEvent>&, std::vector<mv::WindowNotice>& notices) override {
            notices.insert(notices.end(), next.begin(), next.end());
            next.clear();
        }
    } source;
    tree.set_event_source(&source);
    auto notice = [](mv::WindowNotice::Type type, bool flag = false) {
        mv::WindowNotice n;
        n.type = type;
        n.flag = flag;
        return n;
    };
    tree.step(0.5);
    EXPECT_DOUBLE_EQ(tree.game_time(), 0.5);
    tree.set_paused(true);
    tree.step(0.5);
    tree.set_paused(false);
    EXPECT_DOUBLE_EQ(tree.game_time(), 0.5);
    // The notice takes effect within the step that polls it, so this 0.25 is already left out,
    // while the step that shows the window again counts in full: 0.5 + 0.25 = 0.75.
    source.next = {notice(mv::WindowNotice::Type::VisibilityChanged, false)};
    tree.step(0.25);
    source.next = {notice(mv::WindowNotice::Type::VisibilityChanged, true)};
    tree.step(0.25);
    EXPECT_DOUBLE_EQ(tree.game_time(), 0.75) << "only the frame after the window came back counts";
    // The same holds for the app: the paused step adds nothing, the resumed one brings 0.75 to
    // 1.0, which is 1000 ms.
    source.next = {notice(mv::WindowNotice::Type::AppPaused)};
    tree.step(0.25);
    source.next = {notice(mv::WindowNotice::Type::AppResumed)};
    tree.step(0.25);
    EXPECT_DOUBLE_EQ(tree.game_time(), 1.0);
    EXPECT_EQ(tree.game_time_msec(), 1000u);
}

TEST(SceneTree, WhilePausedOnlyAlwaysRunningNodesHearInput) {
    mv::SceneTree tree;
    std::vector<std::string> log;
    // Keeps its default mode, so the pause silences it in both phases.
    tree.root()->make_child<InputLog>("game", &log);
    auto* dialog = tree.root()->make_child<InputLog>("dialog", &log);
    dialog->set_process_mode(mv::ProcessMode::Always);
    tree.set_paused(true);
    tree.dispatch_input(mv::InputEvent::key_event(mv::Key::Escape, true));
    EXPECT_EQ(log, (std::vector<std::string>{"input dialog", "unhandled dialog"}));
}

TEST(SceneTree, TouchOnTheFirstFingerAlsoArrivesAsFlaggedMouse) {
    mv::SceneTree tree;
    std::vector<mv::InputEvent> seen;
    tree.input_observed.connect([&](const mv::InputEvent& e) { seen.push_back(e); });
    // Finger 0 yields two events, the touch and a left button press at the same spot. Finger 1
    // yields only its touch, which makes three.
    tree.dispatch_input(mv::InputEvent::touch(0, {5, 6}, true));
    tree.dispatch_input(mv::InputEvent::touch(1, {7, 8}, true));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, mv::InputEvent::Type::Touch);
    EXPECT_EQ(seen[1].type, mv::InputEvent::Type::MouseButton);
    // The flag lets a handler tell this press from one made with a real mouse.
    EXPECT_TRUE(seen[1].emulated_from_touch);
    EXPECT_EQ(seen[1].button, mv::MouseButton::Left);
    EXPECT_EQ(seen[1].position, mv::Vec2(5, 6));
    EXPECT_EQ(seen[2].finger, 1) << "a second finger moves no mouse";
}

TEST(FingerIndexMap, SmallIndicesReusedAfterRelease) {
    mv::FingerIndexMap map;
    // Ids can be any number, even negative, and each press takes the lowest free index. Releasing
    // 9001 frees 0, which 77 then takes, while -5 keeps its 1.
    EXPECT_EQ(map.press(9001), 0);
    EXPECT_EQ(map.press(-5), 1);
    EXPECT_EQ(map.press(9001), 0) << "a repeated press keeps its index";
    EXPECT_EQ(map.release(9001), 0);
    EXPECT_EQ(map.press(77), 0);
    EXPECT_EQ(map.find(-5), 1);
    // An id that isn't pressed gives -1.
    EXPECT_EQ(map.release(12345), -1);
}

TEST(SceneTree, TwoSizeNoticesInOneFrameGiveOne) {
    mv::SceneTree tree;
    int notices = 0;
    tree.size_changed.connect([&] { ++notices; });
    // Both notices wait for the step, where the last size wins and the signal fires once.
    tree.push_window_notice({mv::WindowNotice::Type::SizeChanged, {800, 600}});
    tree.push_window_notice({mv::WindowNotice::Type::SizeChanged, {1024, 768}});
    tree.step(0.016);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(tree.canvas_size(), mv::Vec2(1024, 768));
    tree.push_window_notice({mv::WindowNotice::Type::SizeChanged, {1024, 768}});
    tree.push_window_notice({mv::WindowNotice::Type::SizeChanged, {0, 0}});
    tree.step(0.016);
    EXPECT_EQ(notices, 1) << "an unchanged or empty size is no change";
}

struct Screen : mv::Node {
    inline static int made = 0;
    Screen() : mv::Node("Screen") {
        ++made;
        // Answers false on purpose, so that the test can tell a false answer from no answer at
        // all.
        set_query("menu_focus_sounds_armed", [] { return false; });
    }
};

TEST(SceneTree, SceneRegistrySwitchesByPathWithErrorCodes) {
    mv::SceneTree tree;
    tree.register_scene("src/ui/main_menu", [] { return std::make_unique<Screen>(); });
    // A factory that returns null has its own error code, apart from that of an unknown path.
    tree.register_scene("src/ui/broken", [] { return std::unique_ptr<mv::Node>(); });
    EXPECT_EQ(tree.change_scene_to_path("src/ui/nowhere"), mv::SCENE_ERR_NOT_REGISTERED);
    EXPECT_EQ(tree.change_scene_to_path("src/ui/broken"), mv::SCENE_ERR_CANT_CREATE);
    EXPECT_EQ(tree.ask_screen("menu_focus_sounds_armed"), std::nullopt) << "no screen, no answer";
    ASSERT_EQ(tree.change_scene_to_path("src/ui/main_menu"), mv::SCENE_OK);
    mv::WeakRef<mv::Node> first(tree.current_scene());
    ASSERT_EQ(tree.change_scene_to_path("src/ui/main_menu"), mv::SCENE_OK);
    // The old screen is still alive here, so its address can't have been reused and comparing
    // pointers is sound.
    EXPECT_NE(tree.current_scene(), first.get()) << "every arrival is a fresh instance";
    EXPECT_TRUE(first) << "the old screen is destroyed at the end of the frame";
    tree.step(0.016);
    EXPECT_FALSE(first);
    // The optional holds false because the screen answered. The next query was never set on it and
    // gives nullopt.
    EXPECT_EQ(tree.ask_screen("menu_focus_sounds_armed"), false);
    EXPECT_EQ(tree.ask_screen("menu_keyboard_navigation_active"), std::nullopt);
}

TEST(SceneTree, ServicesComeFirstAndShutDownInReverse) {
    std::vector<std::string> log;
    {
        mv::SceneTree tree;
        tree.register_scene("s", [] { return std::make_unique<Screen>(); });
        // The screen enters the root first, yet the services added after it must take the places
        // before it.
        tree.change_scene_to_path("s");
        tree.add_service("PlayerProgress", std::make_unique<mv::Node>(),
                         [&] { log.push_back("progress"); });
        tree.add_service("AudioManager", std::make_unique<mv::Node>(),
                         [&] { log.push_back("audio"); });
        // A name already in use is refused with null, and the first service stays.
        EXPECT_EQ(tree.add_service("AudioManager", std::make_unique<mv::Node>()), nullptr);
        EXPECT_EQ(tree.root()->child(0)->name(), "PlayerProgress");
        EXPECT_EQ(tree.root()->child(1)->name(), "AudioManager");
        EXPECT_NE(tree.service("AudioManager"), nullptr);
        EXPECT_EQ(tree.service("Nope"), nullptr);
    }
    // The inner scope has destroyed the tree by now, so both shutdown callbacks have run, last
    // added first.
    EXPECT_EQ(log, (std::vector<std::string>{"audio", "progress"}));
}

}  // namespace
