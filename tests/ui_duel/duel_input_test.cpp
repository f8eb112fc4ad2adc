#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "duel_fixture.h"
#include "engine/gui/base_button.h"
#include "engine/scene/canvas_layer.h"

namespace mirre::testing_duel {
namespace {

class DuelInput : public DuelTest {
protected:
    void SetUp() override {
        DuelTest::SetUp();
        unlock_all();
    }
    void open_player_turn() {
        open("lenda");
        settle();
        ASSERT_EQ(duel->game.turn, "human");
    }
    static mv::Vec2 centre(const mv::Control& c) {
        const mv::Rect2 r = c.global_rect();
        return r.position + r.size * 0.5f;
    }
    // A point on the part of a hand card that no later card of the column covers.
    mv::Vec2 grip(const std::string& id) const {
        const mv::Rect2 r = hand_face(id)->global_rect();
        return r.position + mv::Vec2{r.size.x * 0.5f, 8.0f};
    }
    mv::Value payload(const std::string& card) const { return *duel->_make_drag_payload(card); }
    void finger_drag(mv::Vec2 from, mv::Vec2 to, int steps = 8) {
        harness.touch_drag(0, from, to, steps);
    }
    void tap(mv::Vec2 at) {
        harness.touch_down(0, at);
        harness.step();
        harness.touch_up(0, at);
        harness.step();
    }
    mv::Control* focused() { return harness.gui().focus_owner(); }
    // Lifts a hand card with the mouse (button held) or a finger (still down), 40 to the left.
    void lift(const std::string& id, bool finger) {
        const mv::Vec2 from = grip(id);
        if (finger)
            harness.touch_down(0, from);
        else
            harness.mouse_down(from);
        harness.step();
        for (int i = 1; i <= 4; ++i) {
            const mv::Vec2 at = from + mv::Vec2{-10.0f * static_cast<float>(i), 0};
            lifted_at = at;
            if (finger)
                harness.touch_move(0, at);
            else
                harness.mouse_move(at);
            harness.step();
        }
    }
    void release(bool finger) {
        if (finger)
            harness.touch_up(0, lifted_at);
        else
            harness.mouse_up(lifted_at);
        harness.step();
    }
    // Plays the match to its end by pointer: `press` answers the opening throw with `gesture`,
    // `drag` carries the first hand card to the first empty cell, `wait` lets time pass.
    void play_by_pointer(const std::function<void(mv::Vec2)>& press, const std::string& gesture,
                         const std::function<void(mv::Vec2, mv::Vec2)>& drag,
                         const std::function<void()>& wait) {
        for (int i = 0; i < 60 && duel->game.phase != "complete"; ++i) {
            settle();
            if (duel->game.phase == "complete")
                break;
            if (OpeningJokenpoPanel* panel = duel->opening_panel()) {
                press(centre(*panel->gesture_button(gesture)));
            } else if (duel->game.turn == "human") {
                drag(grip(duel->game.hands.human.front()), centre(*cell(first_empty_cell())));
            }
            wait();
        }
        settle();
    }
    mv::Vec2 lifted_at;
    bool carrying() { return harness.gui().is_dragging() || harness.find("TouchCardProxy"); }
    // Nothing of a lifted card is left: no drag, no copy, every hand face shown, no cell lit.
    void expect_nothing_carried() {
        EXPECT_FALSE(harness.gui().is_dragging());
        EXPECT_FALSE(harness.find("TouchCardProxy"));
        EXPECT_FALSE(harness.find("HeldCardDragPreview"));
        EXPECT_EQ(duel->_touch_index, -1);
        EXPECT_TRUE(duel->_drag_card_id.empty());
        for (const std::string& id : duel->game.hands.human) {
            if (MirreCard* face = hand_face(id)) {
                EXPECT_TRUE(face->is_visible()) << id;
            }
        }
        // No cell stays lit as a drop target for a card nobody holds.
        if (duel->selected_card_id.empty()) {
            for (int i = 0; i < 9; ++i) {
                EXPECT_FALSE(cell(i)->available) << i;
            }
        }
    }
};

// What lifting a card asks, and what a drop is checked against.
TEST_F(DuelInput, PayloadsAreRefusedOutsideAnOpenTurn) {
    open_player_turn();
    const std::string card = duel->game.hands.human.front();
    struct Case {
        const char* name;
        std::function<void(DuelScreen&)> change;
        bool granted;
    };
    const std::vector<Case> cases = {
        {"open turn", [](DuelScreen&) {}, true},
        {"rival pending", [](DuelScreen& d) { d._busy = true; }, false},
        {"presentation", [](DuelScreen& d) { d._presentation_pending = true; }, false},
        {"rival's turn", [](DuelScreen& d) { d.game.turn = "ai"; }, false},
        {"match over", [](DuelScreen& d) { d.game.phase = "complete"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameState saved = duel->game;
        c.change(*duel);
        EXPECT_EQ(duel->_make_drag_payload(card).has_value(), c.granted);
        duel->_busy = duel->_presentation_pending = false;
        duel->game = saved;
        duel->_clear_drag();
    }
    EXPECT_FALSE(duel->_make_drag_payload("ai_0__cuca").has_value());
}

TEST_F(DuelInput, DropsAreCheckedAgainstTheMatchAsItIsNow) {
    open_player_turn();
    const std::string card = duel->game.hands.human.front();
    const mv::Value good = payload(card);
    duel->_clear_drag();
    auto with = [&good](const char* key, mv::Value v) {
        mv::Value p = good;
        p.map().set(key, std::move(v));
        return p;
    };
    GameState occupied = duel->game;
    occupied.board[2] = PlacedCard{"cuca", "ai", {1, 1, 1, 1}};
    struct Case {
        const char* name;
        mv::Value payload;
        int cell;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"valid", good, 0, true},
        {"not a record", mv::Value("mirre_card"), 0, false},
        {"other type", with("type", mv::Value("deck_card")), 0, false},
        {"other screen", with("source", mv::Value(std::int64_t{1})), 0, false},
        {"earlier match", with("session", mv::Value(duel->_session_token - 1)), 0, false},
        {"earlier state", with("revision", mv::Value(duel->game.state_revision - 1)), 0, false},
        {"card not in hand", with("card_id", mv::Value("ai_0__cuca")), 0, false},
        {"cell out of range", good, 9, false},
        {"negative cell", good, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(duel->_can_drop_card(c.payload, c.cell), c.accepted);
    }
    const GameState saved = duel->game;
    duel->game = occupied;
    EXPECT_FALSE(duel->_can_drop_card(good, 2));
    duel->game = saved;
}

TEST_F(DuelInput, MouseDragPlacesACardWithoutAFlight) {
    open_player_turn();
    const std::string card = duel->game.hands.human.front();
    harness.drag(grip(card), centre(*cell(4)), 10);
    harness.step();
    ASSERT_EQ(duel->game.placements, 1);
    EXPECT_EQ(duel->game.board[4]->card_id, card);
    EXPECT_TRUE(duel->last_resolution.drag_landing);
    EXPECT_FALSE(duel->last_resolution.card_flight_from.has_area());
    EXPECT_FALSE(duel->_placement_from_drag);
    settle();
    // Onto a taken cell: refused, the card comes back and the status says so.
    const std::string next = duel->game.hands.human.front();
    harness.drag(grip(next), centre(*cell(4)), 10);
    harness.step();
    EXPECT_EQ(duel->game.placements, 2);
    EXPECT_TRUE(hand_face(next)->is_visible());
    EXPECT_EQ(status(), "Deslocamento cancelado. Solte em uma casa vazia.");
}

TEST_F(DuelInput, TouchTapSelectsAndTouchDragPlaces) {
    open_player_turn();
    const std::string card = duel->game.hands.human.front();
    tap(grip(card));
    EXPECT_EQ(duel->selected_card_id, card);
    harness.step_seconds(0.4);
    const std::string other = duel->game.hands.human[1];
    finger_drag(grip(other), centre(*cell(6)));
    ASSERT_EQ(duel->game.placements, 1);
    EXPECT_EQ(duel->game.board[6]->card_id, other);
    EXPECT_TRUE(duel->last_resolution.drag_landing);
    EXPECT_FALSE(harness.find("TouchCardProxy"));
}

// A finger that moves less than 12 is a tap; 12 or more lifts the card; released over no cell,
// the card comes back with its own text.
TEST_F(DuelInput, TouchThresholds) {
    open_player_turn();
    const std::string card = duel->game.hands.human.front();
    const mv::Vec2 from = grip(card);
    harness.touch_down(0, from);
    harness.step();
    harness.touch_move(0, from + mv::Vec2{-11.9f, 0});
    harness.step();
    EXPECT_EQ(duel->_touch_mode, "pending");
    EXPECT_FALSE(harness.find("TouchCardProxy"));
    harness.touch_move(0, from + mv::Vec2{-12.0f, 0});
    harness.step();
    EXPECT_EQ(duel->_touch_mode, "drag");
    EXPECT_TRUE(harness.find("TouchCardProxy"));
    EXPECT_FALSE(hand_face(card)->is_visible());
    harness.touch_up(0, {5, 5});
    harness.step();
    EXPECT_EQ(duel->game.placements, 0);
    EXPECT_EQ(status(), "Essa posição não é uma casa vazia. Deslocamento cancelado.");
    EXPECT_TRUE(hand_face(card)->is_visible());
    EXPECT_FALSE(harness.find("TouchCardProxy"));
    EXPECT_EQ(duel->_touch_index, -1);
}

// Over the hand strip of a tall window, an early sideways move scrolls; a late, steep or
// diagonal one lifts the card; a move short of 12 does neither.
TEST_F(DuelInput, TouchOverTheHandStripTellsScrollFromDrag) {
    harness.resize_window({700, 1000});
    open_player_turn();
    ASSERT_TRUE(harness.find("HandScroll"));
    struct Case {
        mv::Vec2 move;
        double after_seconds;
        const char* mode;
    };
    const std::vector<Case> cases = {
        {{-12, 0}, 0.1, "scroll"},     {{12, 0}, 0.1, "scroll"}, {{-12, 0}, 0.25, "drag"},
        {{-11.9f, 0}, 0.1, "pending"}, {{0, -12}, 0.1, "drag"},  {{-9, -9}, 0.1, "drag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.move.x << "," << c.move.y << " after " << c.after_seconds << " s");
        const std::string card = duel->game.hands.human.back();
        const mv::Vec2 from = grip(card);
        harness.touch_down(0, from);
        harness.step();
        ASSERT_EQ(duel->_touch_mode, "pending");
        harness.step_seconds(c.after_seconds);
        harness.touch_move(0, from + c.move);
        harness.step();
        EXPECT_EQ(duel->_touch_mode, c.mode);
        EXPECT_EQ(harness.find("TouchCardProxy") != nullptr, std::string(c.mode) == "drag");
        // Back over the hand, where no cell takes the card.
        harness.touch_move(0, from);
        harness.step();
        harness.touch_up(0, from);
        harness.step();
        harness.step_seconds(0.4);
        EXPECT_EQ(duel->_touch_index, -1);
        EXPECT_EQ(duel->game.placements, 0);
    }
}

// The clicks a system makes of a second touch just after a hand-card gesture are swallowed; the
// ones that come later reach their button.
TEST_F(DuelInput, EmulatedClicksAfterAGestureAreSwallowedFor300ms) {
    open_player_turn();
    tap(grip(duel->game.hands.human.front()));  // selects the card: the view is rebuilt
    auto* menu = harness.find_as<mv::BaseButton>("MenuButton");
    int presses = 0;
    menu->pressed.connect(menu, [&presses] { ++presses; });
    tap(centre(*menu));
    EXPECT_EQ(presses, 0);
    harness.step_seconds(0.35);
    tap(centre(*menu));
    EXPECT_EQ(presses, 1);
}

// During the rival's turn a touched card is not lifted, and letting go is a tap the card press
// ignores.
TEST_F(DuelInput, TouchDuringTheRivalsTurnLiftsNothing) {
    open_player_turn();
    click_move();
    ASSERT_TRUE(duel->_busy);
    const std::string card = duel->game.hands.human.front();
    const mv::Vec2 from = grip(card);
    harness.touch_down(0, from);
    harness.step();
    harness.touch_move(0, from + mv::Vec2{-60, 0});
    harness.step();
    EXPECT_EQ(duel->_touch_mode, "pending");
    EXPECT_FALSE(harness.find("TouchCardProxy"));
    harness.touch_up(0, from + mv::Vec2{-60, 0});
    harness.step();
    EXPECT_TRUE(duel->selected_card_id.empty());
    EXPECT_EQ(duel->game.placements, 1);
}

// A dialog over the hand takes its own touches: no gesture starts under it.
TEST_F(DuelInput, NoGestureStartsUnderADialog) {
    open_player_turn();
    auto* layer = duel->make_child<mv::CanvasLayer>(60, "RestartConfirmation");
    auto* veil = layer->make_child<mv::Control>("Veil");
    veil->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    harness.step();
    const std::string card = duel->game.hands.human.front();
    finger_drag(grip(card), centre(*cell(4)));
    EXPECT_EQ(duel->game.placements, 0);
    EXPECT_TRUE(duel->selected_card_id.empty());
}

TEST_F(DuelInput, ResizeAndFocusLossEndADragAndTheNextOneWorks) {
    open_player_turn();
    const std::string card = duel->game.hands.human.front();
    for (const char* interruption : {"resize", "focus"}) {
        SCOPED_TRACE(interruption);
        const mv::Vec2 from = grip(card);
        harness.touch_down(0, from);
        harness.step();
        harness.touch_move(0, from + mv::Vec2{-40, 0});
        harness.step();
        ASSERT_TRUE(harness.find("TouchCardProxy"));
        if (std::string(interruption) == "resize")
            duel->_cancel_gesture();  // what the resize handler of the layouts calls
        else
            harness.tree().focus_changed.emit(false);
        harness.step();
        EXPECT_FALSE(harness.find("TouchCardProxy"));
        EXPECT_TRUE(hand_face(card)->is_visible());
        harness.touch_up(0, from);
        harness.step();
        harness.step_seconds(0.35);
    }
    finger_drag(grip(card), centre(*cell(0)));
    EXPECT_EQ(duel->game.placements, 1);
}

// A mouse drag cut short by a resize, a lost focus, the inspection or the zoom gives its card
// back to the hand, and the next drag works.
TEST_F(DuelInput, InterruptedMouseDragGivesTheCardBack) {
    open_player_turn();
    for (const char* interruption : {"resize", "focus", "inspect", "zoom"}) {
        SCOPED_TRACE(interruption);
        const std::string card = duel->game.hands.human.front();
        const mv::Vec2 from = grip(card);
        harness.mouse_down(from);
        harness.step();
        for (int i = 1; i <= 4; ++i) {
            harness.mouse_move(from + mv::Vec2{-10.0f * i, 0});
            harness.step();
        }
        ASSERT_TRUE(harness.gui().is_dragging());
        const std::string which = interruption;
        if (which == "resize") {
            harness.resize_window({1300, 730});
        } else if (which == "focus") {
            harness.tree().focus_changed.emit(false);
        } else if (which == "inspect") {
            harness.tap_key(mv::key_for_char('i'));
        } else {
            duel->_toggle_board_zoom();
        }
        harness.step();
        EXPECT_FALSE(harness.gui().is_dragging());
        harness.mouse_up(from + mv::Vec2{-40, 0});
        harness.step();
        if (MirreCard* face = hand_face(card)) {
            EXPECT_TRUE(face->is_visible());
        }
        if (harness.find("InspectionOverlay")) {
            harness.tap_key(mv::Key::Escape);
            harness.step_frames(2);
            EXPECT_FALSE(harness.find("InspectionOverlay"));
        }
        EXPECT_EQ(duel->game.placements, 0);
    }
    harness.step_seconds(0.5);
    const std::string card = duel->game.hands.human.front();
    harness.drag(grip(card), centre(*cell(8)), 10);
    harness.step();
    EXPECT_EQ(duel->game.placements, 1);
}

// Whatever ends a drag half way (the window changing size or losing focus, MENU, I) takes
// everything of the lifted card away, by mouse and by finger, and the next drag plays.
TEST_F(DuelInput, InterruptionsEndADragAndTheNextOneWorks) {
    struct Interruption {
        const char* name;
        std::function<void()> interrupt;
        std::function<void()> after;  // back to the match
    };
    const std::vector<Interruption> interruptions = {
        {"resize",
         [this] {
             // A new size each time: the window keeps the last case's.
             const float w = harness.display().window_size().x == 1100 ? 1180.0f : 1100.0f;
             harness.resize_window({w, 700});
         },
         {}},
        {"focus loss", [this] { harness.notice(mv::WindowNotice::Type::FocusOut); },
         [this] { harness.notice(mv::WindowNotice::Type::FocusIn); }},
        {"MENU",
         [this] {
             harness.find_as<mv::Control>("MenuButton")->grab_focus();
             harness.tap_key(mv::Key::Enter);
         },
         [this] {
             ASSERT_TRUE(duel->_menu_confirmation_open());
             harness.tap_key(mv::Key::Escape);
         }},
        {"I", [this] { harness.tap_key(mv::key_for_char('i')); },
         [this] {
             if (duel->_inspection_open())
                 harness.tap_key(mv::Key::Escape);
         }},
    };
    for (const bool finger : {false, true}) {
        for (const Interruption& case_ : interruptions) {
            SCOPED_TRACE(std::string(finger ? "finger, " : "mouse, ") + case_.name);
            open_player_turn();
            const std::string card = duel->game.hands.human.front();
            lift(card, finger);
            ASSERT_TRUE(carrying());
            EXPECT_FALSE(hand_face(card)->is_visible());
            case_.interrupt();
            harness.step();
            expect_nothing_carried();
            release(finger);
            if (case_.after)
                case_.after();
            harness.step_seconds(0.4);
            ASSERT_FALSE(duel->_menu_confirmation_open());
            ASSERT_FALSE(duel->_inspection_open());
            EXPECT_EQ(duel->game.placements, 0);
            const std::string next = duel->game.hands.human.front();
            if (finger)
                finger_drag(grip(next), centre(*cell(8)));
            else
                harness.drag(grip(next), centre(*cell(8)), 10);
            harness.step();
            EXPECT_EQ(duel->game.placements, 1);
            EXPECT_TRUE(duel->last_resolution.drag_landing);
        }
    }
}

// The cancel action backs out one step at a time: a drag first, and the selection it left alone
// with the next press.
TEST_F(DuelInput, CancelEndsADragBeforeItDropsTheSelection) {
    open_player_turn();
    const std::string chosen = duel->game.hands.human.front();
    harness.click_control(*hand_face(chosen));
    harness.step();
    ASSERT_EQ(duel->selected_card_id, chosen);
    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        lift(duel->game.hands.human.back(), finger);
        ASSERT_TRUE(carrying());
        harness.tap_key(mv::Key::Escape);
        harness.step();
        expect_nothing_carried();
        EXPECT_EQ(duel->selected_card_id, chosen);
        EXPECT_EQ(status(), "Deslocamento cancelado. Solte em uma casa vazia.");
        release(finger);
        harness.step_seconds(0.4);
    }
    EXPECT_EQ(count_sounds("cue:card_deselect"), 0);
    harness.tap_key(mv::Key::Escape);
    harness.step();
    EXPECT_TRUE(duel->selected_card_id.empty());
    EXPECT_EQ(status(), "Seleção cancelada.");
}

// While a card is carried, Enter neither moves the keyboard's focus (the warp would pull the
// carried card away) nor places the selected card.
TEST_F(DuelInput, NoKeyPlacesWhileACardIsCarried) {
    open_player_turn();
    harness.tap_key(mv::Key::Enter);
    harness.step();
    harness.tap_key(mv::Key::Enter);
    harness.step_frames(2);
    const std::string chosen = duel->selected_card_id;
    ASSERT_FALSE(chosen.empty());
    ASSERT_EQ(focused(), cell(4));
    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        const std::size_t warps = harness.display().warps.size();
        std::string other;
        for (const std::string& id : duel->game.hands.human)
            if (id != chosen)
                other = id;
        lift(other, finger);
        ASSERT_TRUE(carrying());
        for (mv::Key key : {mv::Key::Enter, mv::Key::Space, mv::Key::Right, mv::Key::Enter})
            harness.tap_key(key);
        harness.step_frames(2);
        EXPECT_EQ(duel->game.placements, 0);
        EXPECT_EQ(duel->selected_card_id, chosen);
        EXPECT_EQ(harness.display().warps.size(), warps);
        EXPECT_TRUE(carrying());
        release(finger);
        harness.step_seconds(0.4);
    }
}

// The real restart confirmation takes the keys itself; nothing of the match moves behind it,
// and closing it leaves the match as it was.
TEST_F(DuelInput, RestartConfirmationTakesEveryKey) {
    open_player_turn();
    harness.tap_key(mv::Key::Enter);
    harness.step();
    harness.tap_key(mv::Key::Enter);
    harness.step_frames(2);
    const std::string chosen = duel->selected_card_id;
    ASSERT_FALSE(chosen.empty());
    auto* restart = harness.find_as<mv::Control>("NewButton");
    restart->grab_focus();
    harness.tap_key(mv::Key::Enter);
    harness.step();
    ASSERT_TRUE(harness.find("RestartConfirmation"));
    const std::int64_t generation = duel->_presentation_generation;
    const std::size_t warps = harness.display().warps.size();
    for (mv::Key key : {mv::Key::Left, mv::Key::Right, mv::Key::Up, mv::Key::Down, mv::Key::Tab,
                        mv::key_for_char('i')}) {
        harness.tap_key(key);
        harness.step();
    }
    EXPECT_TRUE(harness.find("RestartConfirmation"));
    EXPECT_FALSE(duel->_inspection_open());
    EXPECT_EQ(duel->selected_card_id, chosen);
    EXPECT_EQ(duel->_presentation_generation, generation);
    EXPECT_EQ(harness.display().warps.size(), warps);
    mv::Control* owner = focused();
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(harness.find("RestartConfirmation")->is_ancestor_of(owner));
    // Escape closes the dialog only: the selection stays for the next Escape.
    harness.tap_key(mv::Key::Escape);
    harness.step_frames(2);
    EXPECT_FALSE(harness.find("RestartConfirmation"));
    EXPECT_EQ(duel->selected_card_id, chosen);
    EXPECT_EQ(duel->game.placements, 0);
}

// ---------------------------------------------------------------- keys

// The key I on a focused hand card selects it, and the empty cells light for it as they do
// for a clicked card, while the inspection is open and after it closes.
TEST_F(DuelInput, InspectingAHandCardLightsTheCellsForIt) {
    open_player_turn();
    GameState s = duel->game;
    s.board[0] = PlacedCard{"cuca", "ai", {1, 1, 1, 1}};
    duel->game = s;
    duel->_render_game("card_first");
    harness.step();
    harness.tap_key(mv::Key::Enter);  // focuses the first card
    harness.step();
    auto* face = dynamic_cast<MirreCard*>(focused());
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(duel->selected_card_id.empty());
    auto expect_lit = [this] {
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(cell(i)->available, i != 0) << "cell " << i;
    };
    harness.tap_key(mv::key_for_char('i'));
    harness.step();
    ASSERT_TRUE(duel->_inspection_open());
    EXPECT_EQ(duel->selected_card_id, face->card_id);
    expect_lit();
    harness.tap_key(mv::Key::Escape);
    harness.step_frames(2);
    ASSERT_FALSE(duel->_inspection_open());
    expect_lit();
}

TEST_F(DuelInput, ArrowsPickTheNearestEmptyCellAhead) {
    open_player_turn();
    GameState s = duel->game;
    for (int taken : {1, 4})
        s.board[static_cast<std::size_t>(taken)] = PlacedCard{"cuca", "ai", {1, 1, 1, 1}};
    duel->game = s;
    duel->selected_card_id = duel->game.hands.human.front();
    duel->_render_game("cell_0");
    harness.step();
    struct Case {
        int from;
        mv::Key key;
        int to;
    };
    const std::vector<Case> cases = {
        {0, mv::Key::Right, 2},                          // over the taken cell 1
        {0, mv::Key::Down, 3},  {3, mv::Key::Right, 5},  // the centre is taken
        {5, mv::Key::Up, 2},    {2, mv::Key::Right, 2},  // nothing ahead: stays
        {8, mv::Key::Left, 7},  {6, mv::Key::Up, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        cell(c.from)->grab_focus();
        harness.tap_key(c.key);
        harness.step();
        EXPECT_EQ(focused(), cell(c.to));
    }
}

TEST_F(DuelInput, EnterSelectsACardThenThePreferredCellThenPlaces) {
    open_player_turn();
    harness.tap_key(mv::Key::Enter);  // focuses the first card
    harness.step();
    ASSERT_NE(dynamic_cast<MirreCard*>(focused()), nullptr);
    const std::string card = static_cast<MirreCard*>(focused())->card_id;
    harness.tap_key(mv::Key::Enter);
    harness.step_frames(2);
    EXPECT_EQ(duel->selected_card_id, card);
    EXPECT_EQ(focused(), cell(4));
    harness.tap_key(mv::Key::Enter);
    harness.step();
    EXPECT_EQ(duel->game.placements, 1);
    EXPECT_EQ(duel->game.board[4]->card_id, card);
}

// With a card selected, Space on a hand card goes to the empty cell with the lowest index.
TEST_F(DuelInput, SpaceOnACardWhileOneIsSelectedGoesToTheFirstEmptyCell) {
    open_player_turn();
    GameState s = duel->game;
    s.board[0] = PlacedCard{"cuca", "ai", {1, 1, 1, 1}};
    duel->game = s;
    duel->selected_card_id = duel->game.hands.human.front();
    duel->_keyboard_mode = true;
    duel->_render_game("card_" + duel->game.hands.human.back());
    harness.step_frames(2);
    hand_face(duel->game.hands.human.back())->grab_focus();
    harness.tap_key(mv::Key::Space);
    harness.step();
    EXPECT_EQ(focused(), cell(1));
    EXPECT_EQ(duel->selected_card_id, duel->game.hands.human.front());
}

TEST_F(DuelInput, EscapeDeselectsAndNoMatchKeyActsBehindTheRestartDialog) {
    open_player_turn();
    harness.tap_key(mv::Key::Enter);
    harness.step();
    harness.tap_key(mv::Key::Enter);
    harness.step_frames(2);
    ASSERT_FALSE(duel->selected_card_id.empty());
    harness.tap_key(mv::Key::Escape);
    harness.step();
    EXPECT_TRUE(duel->selected_card_id.empty());
    EXPECT_EQ(status(), "Seleção cancelada.");
    EXPECT_EQ(count_sounds("cue:card_deselect"), 1);

    // The dialog holds the focus, as the real one does.
    auto* dialog = duel->make_child<mv::CanvasLayer>(60, "RestartConfirmation");
    auto* keep = dialog->make_child<mv::BaseButton>("KeepPlaying");
    keep->set_focus_mode(mv::FocusMode::All);
    keep->grab_focus();
    harness.step();
    const std::int64_t generation = duel->_presentation_generation;
    for (mv::Key key : {mv::Key::Right, mv::Key::Enter, mv::Key::Space, mv::Key::Escape})
        harness.tap_key(key);
    harness.step_frames(3);
    EXPECT_TRUE(duel->selected_card_id.empty());
    EXPECT_EQ(duel->game.placements, 0);
    EXPECT_EQ(duel->_presentation_generation, generation);
}

TEST_F(DuelInput, TabWithNothingFocusedStartsAtTheFirstHandCard) {
    open_player_turn();
    ASSERT_EQ(focused(), nullptr);
    harness.tap_key(mv::Key::Tab);
    harness.step();
    EXPECT_EQ(focused(), hand_face(duel->game.hands.human.front()));
    EXPECT_TRUE(duel->_keyboard_mode);
    EXPECT_EQ(duel->menu_keyboard_navigation_active(), true);
    harness.mouse_move({3, 3});
    harness.step();
    EXPECT_EQ(duel->menu_keyboard_navigation_active(), false);
}

// The pointer's echo of a warp keeps keyboard mode for 12 frames, however long they take; a real
// move, or one after those frames, ends it.
TEST_F(DuelInput, WarpEchoIsCountedInFrames) {
    open_player_turn();
    harness.tap_key(mv::Key::Down);
    harness.step_frames(2);
    ASSERT_TRUE(duel->_keyboard_mode);
    ASSERT_FALSE(harness.display().warps.empty());
    const mv::Vec2 warp = harness.display().warps.back();
    harness.step(0.5);  // one slow frame
    harness.mouse_move(warp + mv::Vec2{1, 1});
    harness.step();
    EXPECT_TRUE(duel->_keyboard_mode);
    harness.mouse_move(warp + mv::Vec2{10, 0});
    harness.step();
    EXPECT_FALSE(duel->_keyboard_mode);

    harness.tap_key(mv::Key::Down);
    harness.step_frames(2);
    ASSERT_TRUE(duel->_keyboard_mode);
    harness.step_frames(13);
    harness.mouse_move(harness.display().warps.back());
    harness.step();
    EXPECT_FALSE(duel->_keyboard_mode);
}

// A drawn throw hides the gestures while it shows both hands; the keyboard gets them back, so
// Enter throws again.
TEST_F(DuelInput, DrawnThrowGivesTheKeyboardItsGesturesBack) {
    auto throws = std::make_shared<int>(0);
    configure = [throws](DuelScreen& screen) {
        screen.rules.resolve_jokenpo = [throws](const GameState& s, std::string_view player,
                                                std::string_view rival) {
            return PrennaZaroRules::resolve_jokenpo(s, player, ++*throws == 1 ? player : rival);
        };
    };
    open("medio");
    settle();
    ASSERT_TRUE(duel->opening_panel_open());
    harness.tap_key(mv::Key::Tab);
    harness.step();
    ASSERT_NE(dynamic_cast<GestureButton*>(focused()), nullptr);
    harness.tap_key(mv::Key::Enter);
    harness.step();
    settle();
    ASSERT_EQ(*throws, 1);
    ASSERT_TRUE(duel->opening_panel_open());
    EXPECT_NE(dynamic_cast<GestureButton*>(focused()), nullptr);
    harness.tap_key(mv::Key::Enter);
    harness.step();
    EXPECT_EQ(*throws, 2);
}

// ---------------------------------------------------------------- whole matches

TEST_F(DuelInput, WholeMatchByKeyboardAlone) {
    // The first throw is a tie, so the choice must come back to the keyboard.
    int throws = 0;
    configure = [&throws](DuelScreen& screen) {
        screen.rules.resolve_jokenpo = [&throws](const GameState& s, std::string_view player,
                                                 std::string_view) {
            return PrennaZaroRules::resolve_jokenpo(s, player, throws++ == 0 ? player : "tesoura");
        };
    };
    open("medio", 21);
    harness.tap_key(mv::Key::Tab);
    for (int i = 0; i < 400 && duel->game.phase != "complete"; ++i) {
        settle();
        if (duel->game.phase == "complete")
            break;
        harness.tap_key(mv::Key::Enter);
        harness.step_frames(2);
    }
    settle();
    harness.step_frames(3);
    EXPECT_EQ(throws, 2);
    EXPECT_EQ(duel->game.phase, "complete");
    EXPECT_TRUE(duel->result_opened());
}

TEST_F(DuelInput, WholeMatchByTouchAlone) {
    open("medio", 23);
    play_by_pointer([&](mv::Vec2 at) { tap(at); }, "tesoura",
                    [&](mv::Vec2 from, mv::Vec2 to) { finger_drag(from, to); },
                    [&] { harness.step_seconds(0.4); });
    harness.step_frames(3);
    EXPECT_EQ(duel->game.phase, "complete");
    EXPECT_TRUE(duel->result_opened());
}

TEST_F(DuelInput, WholeMatchByMouseAlone) {
    open("medio", 25);
    play_by_pointer([&](mv::Vec2 at) { harness.click(at); }, "papel",
                    [&](mv::Vec2 from, mv::Vec2 to) { harness.drag(from, to, 10); },
                    [&] { harness.step(); });
    harness.step_frames(3);
    EXPECT_EQ(duel->game.phase, "complete");
    EXPECT_TRUE(duel->result_opened());
    EXPECT_TRUE(harness.find("ResultOverlay"));
}

}  // namespace
}  // namespace mirre::testing_duel
