/*
 * Checks how pointer, touch and key events find their control, through picking, mouse filters,
 * capture, hover, focus and cancelled presses. Most tests lay probes over or beside each other
 * under the screen node, send events, then compare the shared log or the state of the gui system.
 * dispatch_input shows its effect as soon as it returns, while queued input, queue_free, window
 * notices and the tooltip delay need a tree step before the result can be read.
 */
#include <functional>
#include <optional>

#include "engine/gui/base_button.h"
#include "gui_fixture.h"

namespace {

using mv::MouseFilter;
using mv::Rect2;
using mv::Vec2;

// At (10, 10) low, high and under overlap, and high wins as the later sibling in spite of low's z
// index of 4000. At (60, 60) the overlay, which covers 50 to 150, wins through its layer of 20.
// Once that layer drops to -10 it lies below the screen's own controls and high is picked again.
TEST_F(GuiTest, PickingGoesByLayerThenTreeOrderNotZ) {
    auto* low = probe(screen, "low", {0, 0, 100, 100});
    low->set_z_index(4000);
    auto* high = probe(screen, "high", {0, 0, 100, 100});
    auto* layer = screen->make_child<mv::CanvasLayer>(20);
    auto* overlay = probe(layer, "overlay", {50, 50, 100, 100});
    auto* below = screen->make_child<mv::CanvasLayer>(-5);
    probe(below, "under", {0, 0, 800, 600});
    EXPECT_EQ(gui().control_at({10, 10}), high) << "z index must not change picking";
    EXPECT_EQ(gui().control_at({60, 60}), overlay);
    // (500, 500) is outside the three 100 by 100 probes, so the pick falls through to the layer at
    // -5.
    EXPECT_EQ(gui().control_at({500, 500})->name(), "under");
    layer->set_level(-10);
    EXPECT_EQ(gui().control_at({60, 60}), high);
    (void)low;
}

// Stop ends the climb at the child, Pass sends the event on to the parent unless the child accepts
// it, and Ignore skips the child altogether. The parent has the fixture's default Stop filter, so
// in all four cases the event ends up handled.
TEST_F(GuiTest, MouseFilterStopPassIgnore) {
    struct Case {
        MouseFilter child_filter;
        bool child_accepts;
        std::vector<std::string> expected;
        bool reaches_unhandled;
    };
    const Case cases[] = {
        {MouseFilter::Stop, false, {"child down"}, false},
        {MouseFilter::Pass, false, {"child down", "parent down"}, false},
        {MouseFilter::Pass, true, {"child down"}, false},
        {MouseFilter::Ignore, false, {"parent down"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.child_filter));
        // Also drops the release entries that the previous case logged after its check.
        log.clear();
        auto* parent = probe(screen, "parent", {0, 0, 200, 200});
        auto* child = probe(parent, "child", {10, 10, 50, 50}, c.child_filter);
        child->accept = c.child_accepts;
        tree.dispatch_input(mv::InputEvent::mouse_button({20, 20}, mv::MouseButton::Left, true));
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(!tree.is_input_handled(), c.reaches_unhandled);
        // Ends the capture taken by the press, so the next case starts with no control held.
        tree.dispatch_input(mv::InputEvent::mouse_button({20, 20}, mv::MouseButton::Left, false));
        parent->queue_free();
        // queue_free only marks the parent. Without a step the old pair would still be in the tree
        // when the next case adds its own.
        tree.step(0.016);
    }
}

// Seeing an event is not the same as consuming it: with Pass all the way up both controls log the
// press, yet it stays open for the unhandled input step.
TEST_F(GuiTest, AllPassChainLeavesTheEventUnhandled) {
    auto* parent = probe(screen, "parent", {0, 0, 200, 200}, MouseFilter::Pass);
    probe(parent, "child", {10, 10, 50, 50}, MouseFilter::Pass);
    tree.dispatch_input(mv::InputEvent::mouse_button({20, 20}, mv::MouseButton::Left, true));
    EXPECT_EQ(log, (std::vector<std::string>{"child down", "parent down"}));
    EXPECT_FALSE(tree.is_input_handled());
}

// The clip covers 100 to 150 on both axes, while its child reaches from 100 to 300. (120, 120) is
// inside both, but (200, 200) is inside the child alone and so hits nothing.
TEST_F(GuiTest, ClipHidesChildrenOutsideAndEventsArriveInLocalCoordinates) {
    auto* clip = probe(screen, "clip", {100, 100, 50, 50});
    clip->set_clip_contents(true);
    auto* inside = probe(clip, "inside", {0, 0, 200, 200});
    EXPECT_EQ(gui().control_at({120, 120}), inside);
    EXPECT_EQ(gui().control_at({200, 200}), nullptr)
        << "the child's part outside the clip can't be hit";
    Vec2 local;
    inside->gui_input.connect([&](const mv::InputEvent& e) { local = e.position; });
    tree.dispatch_input(mv::InputEvent::mouse_motion({130, 140}, {}));
    // The child sits at the clip's origin, so its local position is (130, 140) minus (100, 100).
    EXPECT_EQ(local, Vec2(30, 40));
}

// The motion to x 150 lies over b, which covers 100 to 200, but a holds the capture and gets both
// that motion and the release. Only the motion after the release is picked afresh and reaches b.
TEST_F(GuiTest, PressCapturesTheControlUntilRelease) {
    auto* a = probe(screen, "a", {0, 0, 100, 100});
    probe(screen, "b", {100, 0, 100, 100});
    tree.dispatch_input(mv::InputEvent::mouse_button({50, 50}, mv::MouseButton::Left, true));
    tree.dispatch_input(mv::InputEvent::mouse_motion({150, 50}, {100, 0},
                                                     mv::mouse_button_bit(mv::MouseButton::Left)));
    tree.dispatch_input(mv::InputEvent::mouse_button({150, 50}, mv::MouseButton::Left, false));
    tree.dispatch_input(mv::InputEvent::mouse_motion({160, 50}, {10, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"a down", "a motion", "a up", "b motion"}));
    EXPECT_EQ(gui().hovered()->name(), "b");
    EXPECT_EQ(gui().mouse_captured(), nullptr);
    (void)a;
}

// The layer's Always mode carries down to the dialog, which sets no mode of its own. The game
// control covers the whole canvas, but it is paused, so the click at (10, 10) leaves no entry in
// the log.
TEST_F(GuiTest, PausedTreeStillFeedsAnAlwaysRunningLayer) {
    auto* game = probe(screen, "game", {0, 0, 800, 600});
    auto* layer = screen->make_child<mv::CanvasLayer>(70);
    layer->set_process_mode(mv::ProcessMode::Always);
    auto* dialog = probe(layer, "dialog", {300, 200, 200, 100});
    tree.set_paused(true);
    EXPECT_EQ(gui().control_at({350, 250}), dialog);
    EXPECT_EQ(gui().control_at({10, 10}), nullptr) << "paused controls take no pointer input";
    click({350, 250});
    click({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"dialog down", "dialog up"}));
    (void)game;
}

TEST_F(GuiTest, HoverEnterExitTooltipAfterADelayAndCursorShape) {
    auto* a = probe(screen, "a", {0, 0, 100, 100});
    a->set_tooltip_text("Jogar");
    a->set_cursor_shape(mv::CursorShape::PointingHand);
    std::vector<std::string> hover;
    a->mouse_entered.connect([&] { hover.push_back("enter"); });
    a->mouse_exited.connect([&] { hover.push_back("exit"); });
    // Queued, not dispatched: the motion is delivered by the step on the next line.
    tree.push_input(mv::InputEvent::mouse_motion({10, 10}, {}));
    tree.step(0.1);
    EXPECT_EQ(gui().cursor_shape(), mv::CursorShape::PointingHand);
    // After 0.1 the tooltip delay has not run out yet. The five steps below bring the total to
    // 0.6, by which time the text shows.
    EXPECT_EQ(gui().tooltip_text(), "");
    for (int i = 0; i < 5; ++i)
        tree.step(0.1);
    EXPECT_EQ(gui().tooltip_text(), "Jogar");
    // Leaving the control takes back the hover, the cursor shape and the tooltip at once, with no
    // step in between.
    tree.dispatch_input(mv::InputEvent::mouse_motion({300, 300}, {}));
    EXPECT_EQ(hover, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(gui().cursor_shape(), mv::CursorShape::Arrow);
    EXPECT_EQ(gui().tooltip_text(), "");
}

// A finger stays tied to the control it first touched. Finger 0 starts on left and drags to x 600,
// which is over right, yet left gets the drag; finger 1 does the same the other way round.
TEST_F(GuiTest, TouchFingersKeepTheirOwnTargets) {
    auto* left = probe(screen, "left", {0, 0, 400, 600});
    auto* right = probe(screen, "right", {400, 0, 400, 600});
    std::vector<std::pair<std::string, int>> fingers;
    // Gets one entry for each mouse button event that reaches either probe, so a press mirrored
    // from the second finger would show up as a second entry.
    std::vector<bool> emulated;
    for (Probe* p : {left, right}) {
        p->gui_input.connect([&, p](const mv::InputEvent& e) {
            if (e.type == mv::InputEvent::Type::TouchDrag)
                fingers.emplace_back(p->name(), e.finger);
            if (e.type == mv::InputEvent::Type::MouseButton)
                emulated.push_back(e.emulated_from_touch);
        });
    }
    tree.set_emulate_mouse_from_touch(true);
    tree.dispatch_input(mv::InputEvent::touch(0, {100, 100}, true));
    tree.dispatch_input(mv::InputEvent::touch(1, {500, 100}, true));
    tree.dispatch_input(mv::InputEvent::touch_drag(0, {600, 100}, {500, 0}));  // crosses into right
    tree.dispatch_input(mv::InputEvent::touch_drag(1, {50, 100}, {-450, 0}));
    EXPECT_EQ(fingers, (std::vector<std::pair<std::string, int>>{{"left", 0}, {"right", 1}}));
    EXPECT_EQ(emulated, std::vector<bool>{true})
        << "only the first finger is mirrored as a flagged mouse press";
}

// The child is destroyed on the spot, not queued, while its own gui_input signal is running. The
// press would go on to the parent afterwards, and the release and motion that follow come while
// the control that took the press no longer exists.
TEST_F(GuiTest, HandlerThatFreesItsControlMidEventIsSafe) {
    auto* parent = probe(screen, "parent", {0, 0, 200, 200}, MouseFilter::Stop);
    auto* child = probe(parent, "child", {0, 0, 100, 100}, MouseFilter::Pass);
    // remove_child hands back the owner of the child, and reset destroys it right here. The
    // handler must not touch the child after this.
    child->gui_input.connect([&](const mv::InputEvent&) { parent->remove_child(child).reset(); });
    tree.dispatch_input(mv::InputEvent::mouse_button({10, 10}, mv::MouseButton::Left, true));
    tree.dispatch_input(mv::InputEvent::mouse_button({10, 10}, mv::MouseButton::Left, false));
    tree.dispatch_input(mv::InputEvent::mouse_motion({12, 10}, {2, 0}));
    EXPECT_EQ(parent->child_count(), 0u);
    // The entry is there because _gui_input runs before the signal whose handler destroys the
    // child.
    EXPECT_EQ(log.front(), "child down");
}

// A control that closes itself (queue_free) on the first event that reaches it, as a dialog's
// button does when it opens the next view.
struct SelfClosing : Probe {
    using Probe::Probe;
    void _gui_input(const mv::InputEvent& e) override {
        Probe::_gui_input(e);
        queue_free();
    }
};

// In MouseFilterStopPassIgnore a child with Pass lets the parent hear the press too. Here the
// child queues itself for deletion in its handler, and then the press goes no further and counts
// as handled, even with Pass on both controls.
TEST_F(GuiTest, AControlThatLeavesTheTreeInItsHandlerTakesTheEventWithIt) {
    struct UnhandledLog : mv::Node {
        std::vector<std::string>* log;
        explicit UnhandledLog(std::vector<std::string>* l) : mv::Node("next view"), log(l) {
            set_process_unhandled_input(true);
        }
        void _unhandled_input(const mv::InputEvent&) override { log->push_back("unhandled"); }
    };
    // Writes to the same log as the probes, so a press or key that got past the controls would
    // show as an extra entry.
    screen->make_child<UnhandledLog>(&log);
    for (const MouseFilter filter : {MouseFilter::Pass, MouseFilter::Stop}) {
        SCOPED_TRACE(int(filter));
        log.clear();
        auto* parent = probe(screen, "parent", {0, 0, 200, 200}, MouseFilter::Pass);
        auto* button = parent->make_child<SelfClosing>("button", &log);
        button->place_at({0, 0, 100, 100});
        button->set_mouse_filter(filter);
        button->set_focus_mode(mv::FocusMode::All);
        tree.dispatch_input(mv::InputEvent::mouse_button({10, 10}, mv::MouseButton::Left, true));
        EXPECT_EQ(log, (std::vector<std::string>{"button down"}))
            << "neither the parent nor the unhandled step";
        EXPECT_TRUE(tree.is_input_handled());
        parent->queue_free();
        tree.step(0.016);
    }
    // The same for a key delivered to the focus owner.
    log.clear();
    auto* field = screen->make_child<SelfClosing>("field", &log);
    field->place_at({0, 0, 100, 100});
    field->set_focus_mode(mv::FocusMode::All);
    field->grab_focus();
    // A key goes to the focus owner and needs no position. The handler frees that owner, and the
    // single log entry shows that the key did not carry on to the unhandled node.
    tree.dispatch_input(mv::InputEvent::key_event(mv::Key::Enter, true));
    EXPECT_EQ(log, (std::vector<std::string>{"field down"}));
}

// Layers of their own don't free side and deeper from their ancestors: visibility runs from flow
// through both layers. At (10, 10) the order from the top is deeper on layer 50, side on 40, flow,
// then base.
TEST_F(GuiTest, ALayerInsideAHiddenControlIsNeitherPickedNorFocused) {
    auto* base = probe(screen, "base", {0, 0, 800, 600});
    auto* flow = probe(screen, "flow", {0, 0, 800, 600});
    auto* side_layer = flow->make_child<mv::CanvasLayer>(40);
    auto* side = probe(side_layer, "side panel", {0, 0, 300, 600});
    side->set_focus_mode(mv::FocusMode::All);
    auto* nested = side_layer->make_child<mv::CanvasLayer>(50);
    auto* deeper = probe(nested, "deeper", {0, 0, 100, 100});
    deeper->set_focus_mode(mv::FocusMode::All);
    base->set_focus_mode(mv::FocusMode::All);
    EXPECT_EQ(gui().control_at({10, 10}), deeper);
    EXPECT_TRUE(side->is_visible_in_tree());

    struct Case {
        const char* what;
        // Takes true to hide and false to show, the reverse of set_visible, hence the negation in
        // both lambdas.
        std::function<void(bool)> hide;
    };
    const Case cases[] = {
        {"the control holding the layer", [&](bool h) { flow->set_visible(!h); }},
        {"the layer holding the nested layer", [&](bool h) { side_layer->set_visible(!h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hide(true);
        EXPECT_FALSE(side->is_visible_in_tree());
        EXPECT_FALSE(deeper->is_visible_in_tree());
        // Hiding flow uncovers base. Hiding only the side layer leaves flow, the later sibling, on
        // top of it.
        EXPECT_EQ(gui().control_at({10, 10}), flow->is_visible() ? flow : base);
        EXPECT_EQ(gui().first_focusable(), base);
        // Has no effect on a hidden control, so Tab then starts without an owner and lands on the
        // first focusable control, base.
        deeper->grab_focus();
        EXPECT_EQ(gui().focus_owner(), nullptr);
        key(mv::Key::Tab);
        EXPECT_EQ(gui().focus_owner(), base);
        // Without this the second case would find base still focused where it expects no owner.
        gui().remove_focus();
        c.hide(false);
        EXPECT_EQ(gui().control_at({10, 10}), deeper);
    }
}

// A cancelled press has to be undone in three places: the capture of the gui system, the held
// state of the button, and the start of a drag. Each is tried with its own press below.
TEST_F(GuiTest, CancellingAHeldPressFreesTheCaptureAndTheButtonsPress) {
    auto* list = probe(screen, "list", {0, 0, 200, 200});
    auto* other = probe(screen, "other", {300, 0, 200, 200});
    auto* button = screen->make_child<mv::BaseButton>("button");
    button->place_at({0, 300, 100, 50});
    int presses = 0, ups = 0;
    button->pressed.connect([&] { ++presses; });
    button->button_up.connect([&] { ++ups; });

    // A gesture swallows the release: without the cancel every later event would go to `list`.
    tree.dispatch_input(mv::InputEvent::mouse_button({10, 10}, mv::MouseButton::Left, true));
    EXPECT_EQ(gui().mouse_captured(), list);
    gui().cancel_pointer_press();
    EXPECT_EQ(gui().mouse_captured(), nullptr);
    // Drops the press that list logged, leaving just the two events that must reach other.
    log.clear();
    tree.dispatch_input(mv::InputEvent::mouse_button({310, 10}, mv::MouseButton::Left, true));
    tree.dispatch_input(mv::InputEvent::mouse_button({310, 10}, mv::MouseButton::Left, false));
    EXPECT_EQ(log, (std::vector<std::string>{"other down", "other up"}));

    tree.dispatch_input(mv::InputEvent::mouse_button({10, 310}, mv::MouseButton::Left, true));
    EXPECT_TRUE(button->is_held());
    gui().cancel_pointer_press();
    EXPECT_FALSE(button->is_held());
    // The cancel lets go of the button as a release would, with button_up but without pressed.
    EXPECT_EQ(ups, 1);
    // The real release still arrives, and over the button, where it would complete a click if the
    // press were still alive.
    tree.dispatch_input(mv::InputEvent::mouse_button({10, 310}, mv::MouseButton::Left, false));
    EXPECT_EQ(presses, 0) << "a cancelled press is no click";
    // No drag may start from a cancelled press either.
    button->drag_data_provider = [](mv::Control&, mv::Vec2) {
        return std::optional<mv::Value>(mv::Value(1));
    };
    tree.dispatch_input(mv::InputEvent::mouse_button({10, 310}, mv::MouseButton::Left, true));
    gui().cancel_pointer_press();
    // The event still reports the left button as down and has moved 50 across, so nothing but the
    // cancel keeps a drag from starting.
    tree.dispatch_input(mv::InputEvent::mouse_motion({60, 310}, {50, 0},
                                                     mv::mouse_button_bit(mv::MouseButton::Left)));
    EXPECT_FALSE(gui().is_dragging());
    (void)other;
}

TEST_F(GuiTest, PointerLeavingTheWindowEndsHoverUntilItMovesBackIn) {
    auto* a = probe(screen, "a", {0, 0, 100, 100});
    std::vector<std::string> heard;
    mv::Object listener;  // ends the connections before `heard` goes
    a->mouse_entered.connect(&listener, [&] { heard.push_back("enter"); });
    a->mouse_exited.connect(&listener, [&] { heard.push_back("exit"); });
    tree.pointer_left_window.connect(&listener, [&] { heard.push_back("left window"); });
    // Sends one notice for each time the flag is raised: poll lowers it before pushing, so later
    // steps report nothing.
    struct Source : mv::EventSource {
        bool leave = false;
        void poll(std::vector<mv::InputEvent>&, std::vector<mv::WindowNotice>& notices) override {
            if (!leave)
                return;
            leave = false;
            mv::WindowNotice n;
            n.type = mv::WindowNotice::Type::PointerLeft;
            notices.push_back(n);
        }
    } source;
    tree.set_event_source(&source);
    tree.dispatch_input(mv::InputEvent::mouse_motion({10, 10}, {}));
    // The tree learns of the notice when it polls its source, so it takes a step to arrive.
    source.leave = true;
    tree.step(0.016);
    EXPECT_EQ(gui().hovered(), nullptr);
    EXPECT_FALSE(gui().is_pointer_inside());
    // A release arriving from outside (the button was held as it left) brings no hover back.
    tree.dispatch_input(mv::InputEvent::mouse_button({10, 10}, mv::MouseButton::Right, false));
    EXPECT_EQ(gui().hovered(), nullptr);
    // It takes motion to bring the pointer back inside, and that gives the second "enter".
    tree.dispatch_input(mv::InputEvent::mouse_motion({12, 10}, {2, 0}));
    EXPECT_EQ(gui().hovered(), a);
    // The control hears its exit before the tree announces that the pointer has left.
    EXPECT_EQ(heard, (std::vector<std::string>{"enter", "exit", "left window", "enter"}));
    // The source is a local and is destroyed before the fixture's tree, so the tree has to let go
    // of its pointer first.
    tree.set_event_source(nullptr);
}

}  // namespace
