// The layouts through the duel screen itself: which one a size opens with, the zoom button, the
// resize handler mid-entrance and mid-reflow, and the footer buttons under the pointer.
#include <gtest/gtest.h>

#include <cmath>

#include "../ui_duel/duel_fixture.h"
#include "engine/gui/button.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/texture_rect.h"
#include "ui/duel_atmosphere.h"
#include "ui/duel_layout.h"

namespace mirre {
namespace {

using mv::Rect2;
using mv::Vec2;
using testing_duel::DuelTest;

// Adds to the duel fixture what the layout tests share. A test opens the screen at a size, lets
// the entrance end with settle or finish_entrance unless the entrance is what it studies, then
// acts and steps the harness, so that the change is handled before anything is checked.
class DuelScreenLayout : public DuelTest {
protected:
    // The window is resized and stepped before the duel opens, because the opening layout, zoom
    // included, is chosen from the size found at that moment.
    DuelScreen* open_at(Vec2 window) {
        harness.resize_window(window);
        harness.step();
        return open("facil");
    }
    mv::Control* node(const char* name) const { return harness.find_as<mv::Control>(name); }
    // A node that does not exist counts as not shown. Tests that care about the difference compare
    // node() with nullptr instead.
    bool shown(const char* name) const {
        const mv::Control* c = node(name);
        return c && c->is_visible_in_tree();
    }
    std::string zoom_text() const {
        auto* b = harness.find_as<mv::Button>("BoardZoomButton");
        return b ? b->text() : std::string();
    }
    // Every hand card and rival back stands where a fresh layout pass would put it.
    void expect_cards_in_final_places() {
        std::vector<Vec2> now;
        for (MirreCard* face : duel->hand_buttons)
            now.push_back(face->position());
        for (mv::TextureRect* back : duel->_opponent_back_controls)
            now.push_back(back->position());
        duel->_layout_pass();
        // One index runs through both lists, so the two loops must visit the hand and then the
        // backs, in the order they were recorded.
        std::size_t i = 0;
        for (MirreCard* face : duel->hand_buttons)
            EXPECT_EQ(face->position(), now[i++]) << face->card_id;
        for (mv::TextureRect* back : duel->_opponent_back_controls)
            EXPECT_EQ(back->position(), now[i++]) << back->name();
    }
};

TEST_F(DuelScreenLayout, OpeningLayoutBySize) {
    struct Case {
        Vec2 window;
        bool wide, zoomed;
        const char* zoom_text;
    };
    const Case cases[] = {
        {{1280, 720}, true, false, ""},
        {{700, 700}, true, false, ""},  // square is wide
        {{700, 1000}, false, false, "AMPLIAR"},
        {{500, 900}, false, true, "VISÃO GERAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        open_at(c.window);
        EXPECT_EQ(duel->_wide, c.wide);
        EXPECT_EQ(duel->_board_zoom, c.zoomed);
        // The scroll views are created only for the layouts that need them, so their existence is
        // checked. The buttons and the rival's hand below are checked for visibility.
        EXPECT_EQ(node("HandScroll") != nullptr, !c.wide);
        EXPECT_EQ(node("BoardZoomScroll") != nullptr, c.zoomed);
        EXPECT_EQ(shown("BoardZoomButton"), !c.wide);
        // The wide layout hides the button, so its text does not matter there.
        if (!c.wide) {
            EXPECT_EQ(zoom_text(), c.zoom_text);
        }
        EXPECT_EQ(shown("NewButton"), !c.zoomed);
        EXPECT_EQ(shown("OpponentHand"), !c.zoomed);
    }
}

TEST_F(DuelScreenLayout, WideBoardStandsOnTheBackdropsSockets) {
    for (Vec2 window : {Vec2{1280, 720}, Vec2{1600, 900}}) {
        SCOPED_TRACE(window.x);
        open_at(window);
        finish_entrance();
        auto* backdrop = harness.find_as<DuelAtmosphere>(DuelAtmosphere::NODE_NAME);
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop->map_id(), duel->_map_id);
        // The backdrop works out its own socket rectangles, so this compares two separate results:
        // where the picture shows the sockets and where the duel put the cells.
        const std::array<Rect2, 9> sockets = backdrop->board_socket_rects();
        for (int n = 0; n < 9; ++n) {
            // Global rectangles, because a cell's own position is relative to its parent.
            const Rect2 got = cell(n)->global_rect();
            const Rect2& want = sockets[static_cast<std::size_t>(n)];
            EXPECT_NEAR(got.position.x, want.position.x, 0.5f) << n;
            EXPECT_NEAR(got.position.y, want.position.y, 0.5f) << n;
            EXPECT_NEAR(got.size.x, want.size.x, 0.5f) << n;
            EXPECT_TRUE(cell(n)->integrated_art);
        }
    }
}

TEST_F(DuelScreenLayout, ZoomButtonSwitchesAndRefusesWhileBusy) {
    open_at({700, 1000});
    // The button refuses while a presentation is running, so the entrance has to be over before
    // the first click.
    settle();
    ASSERT_FALSE(duel->_board_zoom);
    harness.click_control(*node("BoardZoomButton"));
    harness.step();
    EXPECT_TRUE(duel->_board_zoom);
    EXPECT_NE(node("BoardZoomScroll"), nullptr);
    EXPECT_EQ(zoom_text(), "VISÃO GERAL");
    harness.click_control(*node("BoardZoomButton"));
    harness.step();
    EXPECT_FALSE(duel->_board_zoom);
    EXPECT_EQ(node("BoardZoomScroll"), nullptr);

    // Refused while the rival's move is pending, during a presentation and after the match.
    struct Refusal {
        const char* name;
        std::function<void(DuelScreen&)> set, reset;
    };
    const Refusal refusals[] = {
        {"busy", [](DuelScreen& d) { d._busy = true; }, [](DuelScreen& d) { d._busy = false; }},
        {"presenting", [](DuelScreen& d) { d._presentation_pending = true; },
         [](DuelScreen& d) { d._presentation_pending = false; }},
        {"complete", [](DuelScreen& d) { d.game.phase = "complete"; },
         [](DuelScreen& d) { d.game.phase = "playing"; }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // The reset of the last entry writes "playing", whatever the phase was before. Saving the
        // phase and putting it back leaves the duel as the loop found it.
        const std::string phase = duel->game.phase;
        r.set(*duel);
        // Called directly, not through a click, so the refusal is shown to be in the handler
        // itself. The zoom is off at this point, so a toggle that went through would turn it on.
        duel->_toggle_board_zoom();
        EXPECT_FALSE(duel->_board_zoom);
        r.reset(*duel);
        duel->game.phase = phase;
    }
}

TEST_F(DuelScreenLayout, TurningToLandscapeEndsTheZoomForGood) {
    open_at({500, 900});
    ASSERT_TRUE(duel->_board_zoom);
    harness.resize_window({900, 500});
    harness.step();
    EXPECT_FALSE(duel->_board_zoom);
    EXPECT_TRUE(duel->_wide);
    EXPECT_EQ(node("BoardZoomScroll"), nullptr);
    EXPECT_EQ(node("HandScroll"), nullptr);
    harness.resize_window({500, 900});
    harness.step();
    // 500 x 900 opened zoomed at the top of this test, but the same size reached by a resize does
    // not. The wide layout cleared the flag, and the automatic choice is made only on opening.
    EXPECT_FALSE(duel->_board_zoom);
    EXPECT_FALSE(duel->_wide);
    EXPECT_NE(node("HandScroll"), nullptr);
    EXPECT_EQ(zoom_text(), "AMPLIAR");
}

TEST_F(DuelScreenLayout, ResizeDuringTheEntranceLeavesCardsInTheirNewPlaces) {
    open_at({1280, 720});
    ASSERT_FALSE(duel->_intro_sequence_completed);
    // Three frames are enough to start the flight but not to end it; the two checks below confirm
    // that, since a finished entrance would make the resize an ordinary one.
    harness.step_frames(3);
    ASSERT_FALSE(duel->_intro_sequence_completed) << "the cards should be flying in";
    ASSERT_LT(duel->hand_buttons.front()->modulate().a, 1.0f);
    harness.resize_window({1024, 640});
    harness.step();
    expect_cards_in_final_places();
    // The second check is the one that catches a leftover animation: a flight still aimed at the
    // 1280 x 720 places would pull the cards away from the new ones as it ended.
    finish_entrance();
    expect_cards_in_final_places();
}

TEST_F(DuelScreenLayout, ResizeDuringAReflowStopsItAndPlacesEveryCard) {
    open_at({1280, 720});
    settle();
    ASSERT_EQ(duel->game.turn, "human");
    // A copy, because the move takes a card out of the hand.
    const std::vector<std::string> before = duel->game.hands.human;
    // Play the top card of the column: the cards below it slide into the gap.
    harness.click_control(*hand_face(before.back()));
    harness.step();
    harness.click_control(*cell(first_empty_cell()));
    // The slide starts some frames after the click, so the test waits for the first tween, up to
    // 30 frames. Without the assertion after the loop, a slide that never began would let the test
    // pass.
    for (int i = 0; i < 30 && duel->_view_layout.reflow_tweens.empty(); ++i)
        harness.step();
    ASSERT_FALSE(duel->_view_layout.reflow_tweens.empty()) << "no card slid after the move";
    harness.resize_window({1366, 768});
    harness.step();
    // A tween left running would go on writing old positions over the ones the resize has just
    // set.
    EXPECT_TRUE(duel->_view_layout.reflow_tweens.empty());
    expect_cards_in_final_places();
}

TEST_F(DuelScreenLayout, FooterButtonsTakeThePointerInTheWideLayout) {
    // The board grid covers the screen in this layout: clicks must still reach the footer.
    for (Vec2 window : {Vec2{1280, 720}, Vec2{960, 540}}) {
        SCOPED_TRACE(window.x);
        open_at(window);
        settle();
        harness.click_control(*node("NewButton"));
        harness.step();
        mv::Node* restart = harness.find("RestartConfirmation");
        ASSERT_NE(restart, nullptr) << "REINICIAR did not take the click";
        // The confirmation has to go before the next click, or it could take the click meant for
        // MENU. queue_free only schedules the removal, so a step follows.
        restart->queue_free();
        harness.step();
        harness.click_control(*node("MenuButton"));
        harness.step();
        EXPECT_NE(harness.find("MenuConfirmationLayer"), nullptr) << "MENU did not take the click";
    }
}

TEST_F(DuelScreenLayout, DraggingNearTheZoomedBoardsEdgeScrollsIt) {
    open_at({480, 700});  // the zoomed board is taller than its view here
    settle();
    ASSERT_TRUE(duel->_board_zoom);
    auto* view = harness.find_as<mv::ScrollContainer>("BoardZoomScroll");
    ASSERT_NE(view, nullptr);
    // 0.2 seconds at 260 a second needs 52 units of travel. With a shorter range the scroll would
    // stop at the end and the measured distance would be wrong.
    ASSERT_GT(view->max_scroll().y, 60);
    MirreCard* card = hand_face(duel->game.hands.human.front());
    const Vec2 grab = card->global_rect().center();
    harness.mouse_down(grab);
    harness.step();
    // A press alone is not a drag. This short move starts it, and the next one carries the card to
    // 10 above the lower edge, inside the scrolling band.
    harness.mouse_move(grab + Vec2{0, -20});
    harness.step();
    const Rect2 area = view->global_rect();
    harness.mouse_move({area.center().x, area.end().y - 10});
    harness.step();
    ASSERT_TRUE(harness.gui().is_dragging());
    // Read after the drag has reached the edge, because the step above may already have scrolled a
    // little.
    const float before = view->v_scroll();
    harness.step_seconds(0.2);
    // The expected distance is 52. The slack of 8 is about 0.03 seconds of scrolling, which allows
    // for the harness stepping in whole frames.
    EXPECT_NEAR(view->v_scroll() - before, 0.2f * 260, 8);  // 260 a second downwards
    // More than 24 outside the view, nothing moves.
    harness.mouse_move({area.center().x, area.end().y + 40});
    harness.step();
    const float held = view->v_scroll();
    harness.step_seconds(0.2);
    EXPECT_EQ(view->v_scroll(), held);
    // Releasing outside the board ends the drag, so the test does not finish with a card still
    // held.
    harness.mouse_up({area.center().x, area.end().y + 40});
    harness.step();
}

TEST_F(DuelScreenLayout, TinyAndHugeWindowsKeepTheMatchGoing) {
    open_at({1280, 720});
    settle();
    // Goes through very small and very large windows of both orientations without reopening the
    // duel, and ends at the starting size so that the move below has normal cells to click.
    for (Vec2 window : {Vec2{320, 240}, Vec2{240, 320}, Vec2{380, 300}, Vec2{3840, 2160},
                        Vec2{2160, 3840}, Vec2{1280, 720}}) {
        SCOPED_TRACE(window.x);
        harness.resize_window(window);
        harness.step();
        for (int n = 0; n < 9; ++n) {
            EXPECT_GE(cell(n)->size().x, 0);
            EXPECT_GE(cell(n)->size().y, 0);
        }
    }
    // The match still plays.
    const std::size_t hand = duel->game.hands.human.size();
    click_move();
    settle();
    // Less than, not exactly one less: what matters is that the move was accepted after all the
    // resizing.
    EXPECT_LT(duel->game.hands.human.size(), hand);
}

}  // namespace
}  // namespace mirre
