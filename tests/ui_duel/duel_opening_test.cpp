/*
 * Checks how a duel begins and how the rival's turn runs, including what happens when either is
 * interrupted. A match goes from the timed entrance to its first turn, at "medio" by way of a
 * throw in the opening panel, and the tests step simulated time to land before, inside or after
 * each stage. Rebuilds, new rounds, resizes, pauses and refused menu switches are put in at those
 * moments. The checks then look for work that was lost, done twice or carried into the wrong
 * match. Rules and sound hooks are set before open() so that the new screen carries them from the
 * start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duel_fixture.h"
#include "engine/gui/base_button.h"
#include "engine/scene/canvas_layer.h"

namespace mirre::testing_duel {
namespace {

// The opening throw at "medio", with the rival's gesture chosen by the test so that every
// outcome can be asked for; "refused" makes the rules refuse the throw.
class OpeningThrow : public DuelTest {
protected:
    // The base fixture is set up first because the unlocking and the hook build on it. "medio"
    // must be unlocked, or the match would open at another level and have no throw.
    void SetUp() override {
        DuelTest::SetUp();
        unlock_all();
        configure = [this](DuelScreen& screen) {
            // The gesture offered by the screen is left unnamed and replaced by the test's own.
            // The lambda holds the fixture pointer, so rival is read at the moment of each throw
            // and a test can change it between two presses.
            screen.rules.resolve_jokenpo = [this](const GameState& s, std::string_view player,
                                                  std::string_view) {
                // Counted ahead of the refusal check, so a refused throw counts too.
                ++throws;
                if (rival == "refused")
                    return JokenpoResult::refused("invalid_gesture");
                return PrennaZaroRules::resolve_jokenpo(s, player, rival);
            };
        };
    }
    // A failed ASSERT returns from this helper only, and it needs the helper to return void.
    void open_to_the_throw() {
        open("medio");
        finish_entrance();
        ASSERT_TRUE(duel->opening_panel_open());
    }
    // The button is looked up afresh for each press, so the panel must be open when this is
    // called.
    void press(const char* gesture) {
        harness.click_control(*duel->opening_panel()->gesture_button(gesture));
        harness.step();
    }
    // A missing label gives an empty string, so the caller's comparison fails with a readable
    // message instead of reading through a null pointer.
    std::string heading() const {
        auto* l = harness.find_as<mv::Label>("TurnInstruction");
        return l ? l->text() : std::string();
    }

    std::string rival = "pedra";
    int throws = 0;
};

TEST_F(OpeningThrow, TieKeepsThePanelAndTakesANewThrow) {
    open_to_the_throw();
    press("pedra");
    // This wait outlasts the reveal of a throw. Tests that step only 1.0 second after the press
    // are still in the middle of it.
    harness.step_seconds(5.2);
    EXPECT_EQ(duel->game.turn, "pending");
    ASSERT_TRUE(duel->opening_panel_open());
    EXPECT_FALSE(duel->opening_panel()->locked());
    EXPECT_FALSE(duel->_opening_resolution_busy);
    // Stone against stone was the tie; stone against scissors now decides, so the second press
    // closes the panel and brings the count to two.
    rival = "tesoura";
    press("pedra");
    harness.step_seconds(5.2);
    EXPECT_EQ(throws, 2);
    EXPECT_FALSE(duel->opening_panel_open());
}

// The winner of the throw moves second.
TEST_F(OpeningThrow, DecisiveThrowsSetWhoMovesFirst) {
    struct Case {
        const char* rival;
        const char* turn;
        const char* status;
        const char* heading;
    };
    // The player shows stone each time. Against scissors the player wins and the rival opens;
    // against paper the player loses and opens.
    const std::vector<Case> cases = {
        {"tesoura", "ai", "Você venceu! O rival começa e você joga em segundo.", "VEZ DO RIVAL"},
        {"papel", "human", "Você começa! O rival venceu e joga em segundo.", "SUA VEZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rival);
        rival = c.rival;
        open_to_the_throw();
        press("pedra");
        harness.step_seconds(5.2);
        EXPECT_FALSE(harness.find("OpeningJokenpoLayer"));
        EXPECT_EQ(duel->game.turn, c.turn);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(heading(), c.heading);
        // Only a rival who opens moves without input. In the other case the board waits for the
        // player, so there is no placement to check.
        if (std::string(c.turn) == "ai") {
            settle();
            EXPECT_EQ(duel->game.placements, 1);
            EXPECT_EQ(duel->last_resolution.actor, "ai");
        }
    }
}

TEST_F(OpeningThrow, RefusedThrowKeepsTheStateAndArmsThePanelAgain) {
    rival = "refused";
    open_to_the_throw();
    const GameState before = duel->game;
    press("papel");
    // One step is enough here and the reveal time is not waited for: a refusal has nothing to
    // show, so the panel must be free again at once.
    harness.step();
    EXPECT_EQ(duel->game, before);
    EXPECT_FALSE(duel->_opening_resolution_busy);
    ASSERT_TRUE(duel->opening_panel_open());
    EXPECT_FALSE(duel->opening_panel()->locked());
    // The same panel is used again without reopening it, which shows that the refusal left its
    // buttons working.
    rival = "pedra";
    press("papel");
    harness.step_seconds(5.2);
    EXPECT_EQ(duel->game.turn, "ai");  // paper beats stone: the rival opens
}

// Rebuilds of the view while the throw is still to be made (a text, the zoom, a refused menu
// switch) keep its panel, also during a reveal, and the throw still decides the opening.
TEST_F(OpeningThrow, RebuildsKeepThePanelAndTheThrowWorks) {
    rival = "tesoura";
    open_to_the_throw();
    // The first rebuild comes before any gesture is made; the one further down comes a second into
    // the reveal.
    duel->_render_game("inspect");
    harness.step();
    ASSERT_TRUE(duel->opening_panel_open());
    press("pedra");
    harness.step_seconds(1.0);
    duel->_render_game("zoom");
    // A result other than zero makes the switch fail, and the code appears in the status text.
    switch_result = 3;
    duel->_transition_to_menu();
    EXPECT_EQ(status(), "Não foi possível voltar ao menu. Código 3.");
    // Together with the 1.0 second before, this is 5.1 seconds from the press, so the reveal has
    // to carry on through the rebuild and the failed switch and not begin again.
    harness.step_seconds(4.1);
    EXPECT_FALSE(duel->_opening_resolution_busy);
    EXPECT_FALSE(duel->opening_panel_open());
    settle();
    EXPECT_EQ(duel->game.placements, 1);  // the rival's turn was not stranded
    EXPECT_EQ(duel->last_resolution.actor, "ai");
}

TEST_F(OpeningThrow, NothingUnderThePanelOpens) {
    open_to_the_throw();
    const std::int64_t generation = duel->_presentation_generation;
    // The signal is emitted directly, so the panel lying on top cannot stop the press. The
    // handlers themselves have to refuse while the throw is open, and so do the two methods called
    // below.
    for (const char* name : {"BoardZoomButton", "InspectButton"})
        harness.find_as<mv::BaseButton>(name)->pressed.emit();
    const std::string before = status();
    duel->_open_inspection();
    duel->_toggle_board_zoom();
    EXPECT_EQ(duel->_presentation_generation, generation);
    EXPECT_TRUE(duel->opening_panel_open());
    EXPECT_FALSE(harness.find("InspectionOverlay"));
    // Even the status line stays as it was. With no panel open, a request to inspect nothing would
    // write a hint there.
    EXPECT_EQ(status(), before);
}

// A keyboard player can throw: the first gesture takes the focus, the match view none, and the
// view's focus comes back once the panel has gone.
TEST_F(OpeningThrow, KeyboardPlayerThrowsAndGetsTheViewBack) {
    // The first gesture is stone, so paper makes the player lose the throw and move first. The
    // board is then the player's to use when its focus is checked at the end.
    rival = "papel";
    open("medio");
    harness.tap_key(mv::Key::Tab);
    finish_entrance();
    ASSERT_TRUE(duel->opening_panel_open());
    EXPECT_EQ(harness.gui().focus_owner(), duel->opening_panel()->gesture_button("pedra"));
    // Cells and hand cards refuse focus while the panel is up, so the keyboard cannot wander into
    // the view beneath it.
    EXPECT_EQ(cell(0)->focus_mode(), mv::FocusMode::None);
    EXPECT_EQ(hand_face(duel->game.hands.human.front())->focus_mode(), mv::FocusMode::None);
    harness.tap_key(mv::Key::Enter);
    harness.step();
    // A locked panel shows that Enter on the focused gesture was taken as a throw.
    EXPECT_TRUE(duel->opening_panel()->locked());
    harness.step_seconds(5.2);
    EXPECT_FALSE(duel->opening_panel_open());
    EXPECT_EQ(cell(0)->focus_mode(), mv::FocusMode::All);
}

TEST_F(OpeningThrow, NewRoundDuringTheRevealLeavesTheNextThrowWorking) {
    rival = "tesoura";
    open_to_the_throw();
    press("pedra");
    harness.step_seconds(1.0);
    duel->_new_round();
    harness.step();
    // Checked long before the old reveal would have run out, so it is the new round that clears
    // the flag and not the end of that reveal.
    EXPECT_FALSE(duel->_opening_resolution_busy);
    finish_entrance();
    ASSERT_TRUE(duel->opening_panel_open());
    // The abandoned throw, stone against scissors, would have given the rival the turn. "pending"
    // shows that its result did not reach the new match.
    EXPECT_EQ(duel->game.turn, "pending");
    press("pedra");
    harness.step_seconds(5.2);
    EXPECT_EQ(duel->game.turn, "ai");
}

using Entrance = DuelTest;

TEST_F(Entrance, DealsTenCardsAlternatingAndHandsOverOnce) {
    unlock_all();
    std::vector<std::pair<std::string, std::uint64_t>> timed;
    configure = [this, &timed](DuelScreen& screen) {
        // Each sound is stored with the harness clock, so the spacing of the deal can be measured
        // in simulated time.
        screen.audio_observer = [this, &timed](const std::string& s) {
            timed.emplace_back(s, harness.now_usec());
        };
    };
    open("lenda");
    finish_entrance();
    std::vector<std::uint64_t> deals;
    for (const auto& [s, t] : timed)
        if (s == "cue:card_deal")
            deals.push_back(t);
    ASSERT_EQ(deals.size(), 10u);
    // Times are in microseconds. Starting at 1 compares each deal with the one before it: ten
    // deals give nine gaps of about 0.12 seconds, or roughly 1.08 seconds from first to last.
    for (std::size_t i = 1; i < deals.size(); ++i)
        EXPECT_NEAR(static_cast<double>(deals[i] - deals[i - 1]) / 1e6, 0.12, 0.02);
    // Five flips against ten deals: only the player's hand is turned face up.
    EXPECT_EQ(std::count_if(timed.begin(), timed.end(),
                            [](const auto& e) { return e.first == "cue:card_flip"; }),
              5);
    for (MirreCard* face : duel->hand_buttons)
        EXPECT_FALSE(face->concealed);
    EXPECT_FALSE(duel->_presentation_pending);
}

TEST_F(Entrance, ReducedMotionHandsOverAtOnceWithoutCues) {
    // Set before open(), since the entrance starts with the screen.
    audio->reduced_motion = true;
    open("facil");
    harness.step();
    EXPECT_TRUE(duel->_intro_sequence_completed);
    // At "facil" the rival opens, so being busy this early means that the turn has already been
    // handed over and the rival is thinking.
    EXPECT_TRUE(duel->_busy);
    EXPECT_EQ(status(), "O rival começa esta partida. Observe a primeira jogada.");
    for (const char* cue : {"cue:match_start", "cue:card_deal", "cue:card_flip"})
        EXPECT_EQ(count_sounds(cue), 0) << cue;
}

// A rebuild during the entrance stops its reveal; the safety timer still hands over, once.
TEST_F(Entrance, RebuildDuringTheEntranceStillHandsOverOnce) {
    unlock_all();
    open("medio");
    // Half a second in, the deal is still running when the view is rebuilt.
    harness.step_seconds(0.5);
    duel->_render_game("card_first");
    harness.step_seconds(1.0);
    // At 1.5 seconds the handover is still due, and at 4.5 seconds it must have happened, so the
    // timer has to fire between the two.
    EXPECT_FALSE(duel->_intro_sequence_completed);
    harness.step_seconds(3.0);
    EXPECT_TRUE(duel->_intro_sequence_completed);
    EXPECT_TRUE(duel->opening_panel_open());
    int layers = 0;
    // Each match adds 1 to the sum. A second handover would add a second panel layer, which a
    // plain search by name would not show.
    for (const auto& child : duel->children())
        layers += child->name() == "OpeningJokenpoLayer";
    EXPECT_EQ(layers, 1);
    for (MirreCard* face : duel->hand_buttons)
        EXPECT_FALSE(face->concealed);
}

// A resize in the middle of the deal leaves every card where the new layout puts it.
TEST_F(Entrance, ResizeDuringTheDealEndsAtTheNewPlaces) {
    unlock_all();
    open("lenda");
    harness.step_seconds(0.3);
    // Window and canvas are resized together, so that input and layout work with the same size.
    harness.resize_window({1600, 900});
    harness.tree().set_canvas_size({1600, 900});
    finish_entrance();
    std::vector<mv::Vec2> shown;
    for (MirreCard* face : duel->hand_buttons)
        shown.push_back(face->position());
    // The places are noted first and the layout is then run once more. Cards that already stand
    // where it puts them do not move, while one left at a place from the old size would.
    duel->_layout_pass();
    for (std::size_t i = 0; i < duel->hand_buttons.size(); ++i)
        EXPECT_EQ(duel->hand_buttons[i]->position(), shown[i]) << i;
}

using RivalTurn = DuelTest;

TEST_F(RivalTurn, NewRoundWhileTheRivalThinksLeavesTheNewMatchAlone) {
    unlock_all();
    open("lenda");
    settle();
    click_move();
    ASSERT_TRUE(duel->_busy);
    duel->_new_round();
    // Three seconds is more than the rival needs to think, so a thought left over from the old
    // match would have placed a card in the new one by now.
    harness.step_seconds(3.0);
    EXPECT_EQ(duel->game.placements, 0);
    EXPECT_EQ(duel->game.turn, "human");
    EXPECT_FALSE(duel->_busy);
}

TEST_F(RivalTurn, RivalWithoutAMoveSaysSo) {
    configure = [](DuelScreen& screen) {
        // An empty optional is how the rules say that no move was found.
        screen.rules.choose_ai_action = [](const GameState&) { return std::optional<AiMove>(); };
    };
    unlock_all();
    open("lenda");
    settle();
    click_move();
    harness.step_seconds(3.0);
    // The screen stops being busy although the turn stays with the rival. The failure text
    // therefore has to outrank the usual thinking text.
    EXPECT_FALSE(duel->_busy);
    EXPECT_EQ(duel->game.turn, "ai");
    EXPECT_EQ(status(), "A IA não encontrou uma jogada disponível.");
    // A further second shows that the message stays and is not replaced by a new attempt.
    harness.step_seconds(1.0);
    EXPECT_EQ(status(), "A IA não encontrou uma jogada disponível.");
}

// A refused switch to the menu changes nothing of the match: the rival still moves.
TEST_F(RivalTurn, FailedMenuSwitchStrandsNothing) {
    unlock_all();
    open("lenda");
    settle();
    click_move();
    switch_result = 2;
    duel->_transition_to_menu();
    // The request was made exactly once, so the text below reports a real refusal by the switch.
    EXPECT_EQ(switches, (std::vector<std::string>{"src/ui/main_menu"}));
    EXPECT_EQ(status(), "Não foi possível voltar ao menu. Código 2.");
    settle();
    EXPECT_EQ(duel->game.placements, 2);
}

TEST_F(RivalTurn, ThePausedGameHoldsTheRivalsThought) {
    unlock_all();
    open("lenda");
    settle();
    click_move();
    harness.tree().set_paused(true);
    // Long enough for the rival to move if the game were running, so the single placement is still
    // the player's own.
    harness.step_seconds(3.0);
    EXPECT_EQ(duel->game.placements, 1);
    harness.tree().set_paused(false);
    // The thought is held and not dropped: once the pause ends, the rival moves without further
    // input.
    settle();
    EXPECT_EQ(duel->game.placements, 2);
}

}  // namespace
}  // namespace mirre::testing_duel
