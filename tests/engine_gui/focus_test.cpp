/*
 * Checks which control holds the keyboard focus and how it moves. Focus changes through direct and
 * deferred grabs, clicks, Tab and the arrow keys, and is lost when its owner is released, hidden
 * or made unfocusable. Explicit links between controls come before the default order and before
 * geometry. Key events go to the owner first and then to its parent unless the owner accepts them.
 */
#include "gui_fixture.h"

namespace {

using mv::FocusMode;
using mv::Key;

class FocusTest : public GuiTest {
protected:
    Probe* focusable(mv::Node* parent, std::string name, mv::Rect2 r, FocusMode mode = FocusMode::All) {
        Probe* p = probe(parent, std::move(name), r);
        p->set_focus_mode(mode);
        return p;
    }
    // Gives "none" when nothing has the focus, so a failed check prints a readable name instead of
    // reading through a null pointer.
    std::string owner() { return gui().focus_owner() ? gui().focus_owner()->name() : "none"; }
};

TEST_F(FocusTest, TabWithNoOwnerTakesTheFirstOfTheTopLayer) {
    focusable(screen, "Behind", {0, 0, 10, 10});
    auto* layer = screen->make_child<mv::CanvasLayer>(40);
    // First in the layer but focusable by click only, so Tab must pass over it.
    focusable(layer, "Unfocusable", {0, 0, 10, 10}, FocusMode::Click);
    focusable(layer, "First", {0, 20, 10, 10});
    focusable(layer, "Second", {0, 40, 10, 10});
    key(Key::Tab);
    EXPECT_EQ(owner(), "First");
    key(Key::Tab);
    EXPECT_EQ(owner(), "Second");
    key(Key::Tab);
    EXPECT_EQ(owner(), "First") << "the default order wraps within the layer";
}

TEST_F(FocusTest, ExplicitChainDoesNotWrap) {
    auto* a = focusable(screen, "a", {0, 0, 10, 10});
    auto* b = focusable(screen, "b", {0, 20, 10, 10});
    auto* c = focusable(screen, "c", {0, 40, 10, 10});
    // What a focus-order helper builds: ends point at themselves.
    a->set_focus_previous(a);
    a->set_focus_next(b);
    b->set_focus_previous(a);
    b->set_focus_next(c);
    c->set_focus_previous(b);
    c->set_focus_next(c);
    c->grab_focus();
    // c names itself as next, so Tab stays there instead of wrapping to a.
    key(Key::Tab);
    EXPECT_EQ(owner(), "c");
    // The second argument reverses the direction. Three steps go from c to b, to a, and then stay
    // on a, which names itself as previous.
    key(Key::Tab, true);
    key(Key::Tab, true);
    key(Key::Tab, true);
    EXPECT_EQ(owner(), "a");
}

TEST_F(FocusTest, ModesGrabReleaseAndNotices) {
    auto* none = focusable(screen, "none", {0, 0, 10, 10}, FocusMode::None);
    auto* click_only = focusable(screen, "click", {20, 0, 10, 10}, FocusMode::Click);
    auto* all = focusable(screen, "all", {40, 0, 10, 10});
    std::vector<std::string> notices;
    std::vector<mv::Control*> owners;
    gui().focus_changed.connect([&](mv::Control* c) { owners.push_back(c); });
    all->focus_entered.connect([&] { notices.push_back("all in"); });
    all->focus_exited.connect([&] { notices.push_back("all out"); });
    none->grab_focus();
    EXPECT_FALSE(none->has_focus());
    all->grab_focus();
    EXPECT_TRUE(all->has_focus());
    click({25, 5});
    EXPECT_EQ(owner(), "click") << "a click focuses a click-focusable control";
    // The point (5, 5) hits the control with mode None, which neither takes the focus nor clears
    // it.
    click({5, 5});
    EXPECT_EQ(owner(), "click") << "clicking an unfocusable control keeps the focus";
    all->grab_focus();
    all->release_focus();
    EXPECT_EQ(owner(), "none");
    all->grab_focus();
    all->hide();
    EXPECT_EQ(owner(), "none") << "hiding drops the focus";
    // The three exits have different causes: a click that focuses another control, release_focus,
    // and hide.
    EXPECT_EQ(notices, (std::vector<std::string>{"all in", "all out", "all in", "all out", "all in", "all out"}));
    // Null is reported when the focus goes to nobody. A direct move from one control to another
    // reports just the new owner, with no null in between.
    EXPECT_EQ(owners, (std::vector<mv::Control*>{all, click_only, all, nullptr, all, nullptr}));
    // Tab skips click-only controls.
    all->show();
    key(Key::Tab);
    EXPECT_EQ(owner(), "all");
    // Taking away the focus mode of the current owner also takes away its focus.
    all->set_focus_mode(FocusMode::None);
    EXPECT_EQ(owner(), "none");
}

TEST_F(FocusTest, GrabAtTheEndOfTheFrameAfterRebuild) {
    auto* a = focusable(screen, "a", {0, 0, 10, 10});
    a->grab_focus_deferred();
    // Nothing changes until the frame step, which carries out the deferred grab.
    EXPECT_EQ(owner(), "none");
    tree.step(0.016);
    EXPECT_EQ(owner(), "a");
    auto* b = focusable(screen, "b", {0, 0, 10, 10});
    b->grab_focus_deferred();
    // The grab and the freeing wait for the same frame step; the freeing must win, and the focus
    // stays with a.
    b->queue_free();
    tree.step(0.016);
    EXPECT_EQ(owner(), "a") << "a deferred grab of a freed control is dropped";
}

TEST_F(FocusTest, ArrowsUseNeighboursThenTheNearestControlThatWay) {
    // A 3 x 3 board of cells, 100 apart, with the hand row below.
    Probe* cells[9];
    // Column is i % 3 and row is i / 3, so cell 5 sits at (200, 100). Cells are 90 wide, which
    // leaves gaps of 10.
    for (int i = 0; i < 9; ++i)
        cells[i] = focusable(screen, "BoardCell" + std::to_string(i), {100.0f * (i % 3), 100.0f * (i / 3), 90, 90});
    auto* hand = focusable(screen, "Hand", {250, 400, 90, 90});
    struct Step {
        Key key;
        std::string expect;
    };
    cells[4]->grab_focus();
    // The second Right stays on cell 5: Hand starts at x 250, before that cell's right edge at
    // 290, and is not picked. Down from cell 7 does reach Hand, although their columns do not
    // overlap.
    const Step path[] = {
        {Key::Right, "BoardCell5"}, {Key::Right, "BoardCell5"},  // nothing further right
        {Key::Up, "BoardCell2"},    {Key::Left, "BoardCell1"},   {Key::Left, "BoardCell0"},
        {Key::Down, "BoardCell3"},  {Key::Down, "BoardCell6"},   {Key::Right, "BoardCell7"},
        {Key::Down, "Hand"},
    };
    for (const auto& s : path) {
        key(s.key);
        EXPECT_EQ(owner(), s.expect);
    }
    hand->set_focus_neighbor(mv::Side::Top, cells[0]);
    key(Key::Up);
    EXPECT_EQ(owner(), "BoardCell0") << "an explicit neighbour beats geometry";
    // A control that names itself as neighbour keeps the focus on that side.
    cells[0]->set_focus_neighbor(mv::Side::Left, cells[0]);
    key(Key::Left);
    EXPECT_EQ(owner(), "BoardCell0");
}

TEST_F(FocusTest, KeysGoToTheFocusedControlThenBubbleUp) {
    auto* panel = probe(screen, "panel", {0, 0, 100, 100});
    auto* button = focusable(panel, "button", {0, 0, 10, 10});
    button->grab_focus();
    tree.dispatch_input(mv::InputEvent::key_event(Key::Enter, true));
    EXPECT_EQ(log, (std::vector<std::string>{"button down", "panel down"}));
    log.clear();
    // An accepted key stops at the button, so the panel's line is missing from the second log.
    button->accept = true;
    tree.dispatch_input(mv::InputEvent::key_event(Key::Enter, true, true));
    EXPECT_EQ(log, (std::vector<std::string>{"button down"}));
}

}  // namespace
