/*
 * Plays duels through a simulated screen and checks that the rules state, the stored match record
 * and the texts shown to the player agree. Every test works on the shared fixture: it prepares
 * stores and hooks, calls open() to build the duel, and then steps the harness so that timed
 * presentations can run. Some tests click like a player, while others write fields of the duel
 * directly to test one text rule alone. Preparation has to come before open(), because the screen
 * takes its level, deck, scenario and rules hook at that point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duel_fixture.h"

namespace mirre::testing_duel {
namespace {

using MatchLoop = DuelTest;

// A whole match at each level, played by clicks with fixed seeds, ends as its scores say, and the
// record the result is built from agrees with the store.
TEST_F(MatchLoop, WholeMatchAtEveryLevelEndsInItsOutcome) {
    // Without this the harder levels are not available and a request for one falls back to
    // "facil", as the next test shows, so the loop would play the same level again.
    unlock_all();
    for (const std::string level : {"facil", "medio", "dificil", "lenda"}) {
        SCOPED_TRACE(level);
        open(level, 11);
        play_to_end();
        ASSERT_EQ(duel->game.phase, "complete");
        // Nine placements fill the board. The two hands hold ten cards together, so one card is
        // left over at the end.
        EXPECT_EQ(duel->game.placements, 9);
        const SideScores s = PrennaZaroRules::scores(duel->game);
        // Both comparisons are strict, so equal scores fall through to "draw": 6 to 4 is a win, 4
        // to 6 a loss and 5 to 5 a draw.
        const std::string outcome = s.human > s.ai ? "win" : (s.human < s.ai ? "loss" : "draw");
        EXPECT_TRUE(duel->match_record.complete);
        EXPECT_EQ(duel->match_record.outcome, outcome);
        // The record's id is the decimal text of the match's luck seed, which ties a stored result
        // to the game that produced it.
        EXPECT_EQ(duel->match_record.match_id, std::to_string(duel->game.luck_seed));
        EXPECT_EQ(status(),
                  "Fim de jogo · " + std::to_string(s.human) + " a " + std::to_string(s.ai));
        auto* heading = harness.find_as<mv::Label>("TurnInstruction");
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text(), "Duelo encerrado");
        // This must hold in both directions: a win is counted, and a loss or draw leaves the flag
        // false.
        EXPECT_EQ(duel->match_record.victory_counted, outcome == "win");
        EXPECT_FALSE(harness.find("CardFlight"));
        EXPECT_FALSE(harness.find("CaptureTurn"));
    }
}

TEST_F(MatchLoop, LockedHeldDifficultyPlaysAndStaysFacil) {
    // No unlock_all() here, so "dificil" is still locked. The fallback has to reach both the
    // running game and the stored selection, or the two would disagree about the level.
    open("dificil");
    EXPECT_EQ(duel->game.difficulty, "facil");
    EXPECT_EQ(audio->selected_difficulty, "facil");
}

// A stored deck that is no longer valid and a scenario that does not exist still give a match.
TEST_F(MatchLoop, BadStoredChoicesStillGiveAMatch) {
    // Both bad choices are stored before open() reads them. The deck is wrong in several ways at
    // once: an unknown card, one card three times, and four entries where a hand needs five.
    audio->selected_scenario_id = 99;
    for (Deck& deck : progress->decks)
        deck.cards = {"no_such_card", "cuca", "cuca", "cuca"};
    open("facil");
    EXPECT_EQ(duel->_map_id, 1);
    EXPECT_EQ(duel->game.hands.human.size(), 5u);
    play_to_end();
    EXPECT_EQ(duel->game.phase, "complete");
}

TEST_F(MatchLoop, OpeningStatusFollowsTheLevel) {
    unlock_all();
    // The level decides who opens: at "facil" the rival, at "medio" and "dificil" a throw, at
    // "lenda" the player. The texts here are those shown before the entrance has finished.
    const std::vector<std::pair<std::string, std::string>> cases = {
        // The rival's turn outranks the first text until the entrance hands it the move.
        {"facil", "A IA está escolhendo uma jogada…"},
        {"medio", "Escolha pedra, papel ou tesoura para decidir quem começa."},
        {"dificil", "Escolha pedra, papel ou tesoura para decidir quem começa."},
        {"lenda", "Você começa esta partida."},
    };
    for (const auto& [level, text] : cases) {
        SCOPED_TRACE(level);
        open(level);
        EXPECT_EQ(status(), text);
        finish_entrance();
        // Only the levels with a fixed opener are checked again; at the other two the entrance
        // leads to the throw, which has its own tests.
        if (level == "facil") {
            EXPECT_EQ(status(), "O rival começa esta partida. Observe a primeira jogada.");
        } else if (level == "lenda") {
            EXPECT_EQ(status(), "Você começa esta partida.");
        }
    }
}

// The status line shows the first rule that applies.
TEST_F(MatchLoop, StatusLinePriority) {
    unlock_all();
    open("lenda");
    settle();
    struct Case {
        const char* name;
        std::string phase, turn;
        bool busy, failed;
        std::string message, selected;
        std::string expected;
    };
    const std::string thinking = "A IA está escolhendo uma jogada…";
    // Most rows also set conditions of lower rank, so the expected text proves the order and not
    // just the wording. The first row is complete, busy, failed, has a message and has a
    // selection, yet shows the final score.
    const std::vector<Case> cases = {
        {"complete beats all", "complete", "none", true, true, "x", "c", "Fim de jogo · 0 a 0"},
        {"busy beats message", "active", "human", true, false, "x", "c", thinking},
        {"rival turn beats message", "active", "ai", false, false, "x", "", thinking},
        {"rival failure beats thinking", "active", "ai", false, true,
         "A IA não encontrou uma jogada disponível.", "",
         "A IA não encontrou uma jogada disponível."},
        {"message beats selection", "active", "human", false, false, "x", "c", "x"},
        {"selection", "active", "human", false, false, "", "c",
         "Carta selecionada. Escolha uma casa vazia."},
        {"idle", "active", "human", false, false, "", "",
         "Sua vez — selecione uma carta e um espaço vazio."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row writes all six inputs, so nothing carries over from the row before. The text is
        // then computed straight from these fields, with no stepping that could let the rival move
        // and change them.
        duel->game.phase = c.phase;
        duel->game.turn = c.turn;
        // An empty board and empty hands make the score 0 to 0, which the expected text needs.
        // They stay empty for the later rows, whose texts do not use the score.
        if (c.phase == "complete") {
            duel->game.board = {};
            duel->game.hands = {};
        }
        duel->_busy = c.busy;
        duel->_ai_failed = c.failed;
        duel->last_message = c.message;
        duel->selected_card_id = c.selected;
        EXPECT_EQ(duel->_status_text(), c.expected);
    }
}

TEST_F(MatchLoop, TurnHeadings) {
    open("facil");
    for (const auto& [turn, text] :
         std::vector<std::pair<std::string, std::string>>{{"pending", "Quem será que vai começar?"},
                                                          {"ai", "VEZ DO RIVAL"},
                                                          {"human", "SUA VEZ"}}) {
        duel->game.turn = turn;
        EXPECT_EQ(duel->_turn_heading(), text);
    }
}

TEST_F(MatchLoop, RejectionTexts) {
    // The first four reasons have a sentence of their own. Any reason without one gets the general
    // text with its code in brackets, as "invalid_cell" shows.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cell_occupied", "Essa casa está ocupada. Escolha outra posição."},
        {"wrong_turn", "Aguarde sua vez."},
        {"card_not_in_hand", "Essa carta não está mais na sua mão."},
        {"match_complete", "O duelo já terminou."},
        {"invalid_cell", "Jogada recusada (invalid_cell). Seu estado foi preservado."},
    };
    for (const auto& [reason, text] : cases)
        EXPECT_EQ(DuelScreen::_rejection_message(reason), text);
}

// Presses count only on the player's open turn: during the rival's turn, a presentation or after
// the end, they change nothing and never reach the rules engine.
TEST_F(MatchLoop, PressesOutsideThePlayersTurnNeverReachTheRules) {
    int rules_calls = 0;
    configure = [&rules_calls](DuelScreen& screen) {
        // The real function is copied out before the member is replaced, since a wrapper that
        // called the member would call itself. The inner lambda holds it by value because this
        // local ends with the hook.
        auto real = screen.rules.resolve_action;
        screen.rules.resolve_action = [real, &rules_calls](const GameState& s,
                                                           std::string_view actor,
                                                           std::string_view card, int cell) {
            // The rival's moves may pass through the same function, so only calls made for the
            // player are counted.
            if (actor == "human")
                ++rules_calls;
            return real(s, actor, card, cell);
        };
    };
    unlock_all();
    open("lenda");
    settle();
    ASSERT_EQ(duel->game.turn, "human");
    click_move();
    ASSERT_EQ(rules_calls, 1);
    // The presentation runs and the rival's turn follows it.
    EXPECT_TRUE(duel->_presentation_pending);
    EXPECT_TRUE(duel->_busy);
    EXPECT_EQ(status(), "A IA está escolhendo uma jogada…");
    // A full copy of the state, so the comparison below catches any change the ignored presses
    // make, not only a new placement.
    const GameState before = duel->game;
    click_move();
    EXPECT_EQ(rules_calls, 1);
    EXPECT_EQ(duel->game, before);
    // The press on the card is refused as well as the one on the cell; a selection kept from here
    // would carry over into the player's next turn.
    EXPECT_TRUE(duel->selected_card_id.empty());

    // After the end nothing is taken either.
    play_to_end();
    ASSERT_EQ(duel->game.phase, "complete");
    // Playing on to the end makes more player moves and raises the counter, so it is read again
    // before the last clicks.
    const int calls = rules_calls;
    for (int i = 0; i < 9; ++i) {
        harness.click_control(*cell(i));
        harness.step();
    }
    EXPECT_EQ(rules_calls, calls);
}

TEST_F(MatchLoop, CellPressWithoutSelectionChangesOnlyTheStatus) {
    unlock_all();
    open("lenda");
    settle();
    const GameState before = duel->game;
    // It is the player's turn and the cell is free, so the missing selection is the only reason
    // for the press to be turned down.
    harness.click_control(*cell(4));
    harness.step();
    EXPECT_EQ(duel->game, before);
    EXPECT_EQ(status(), "Escolha uma carta da sua mão primeiro.");
}

// Asking to inspect with nothing armed, focused or selected only writes the status line.
TEST_F(MatchLoop, InspectingNothingChangesOnlyTheStatusLine) {
    unlock_all();
    open("lenda");
    settle();
    // Compared after the call, so a request that disturbs the running presentation fails the test
    // even when the text is right.
    const std::int64_t generation = duel->_presentation_generation;
    duel->_open_inspection();
    EXPECT_EQ(duel->_presentation_generation, generation);
    EXPECT_EQ(status(), "Selecione uma carta da mão ou uma carta no campo para ver seus detalhes.");
}

TEST_F(MatchLoop, RivalMovesAfterThePlayerWithItsOwnText) {
    unlock_all();
    open("lenda");
    settle();
    click_move();
    settle();
    ASSERT_EQ(duel->game.turn, "human");
    // One placement is the player's and the second the rival's, after which the turn has come back
    // to the player.
    EXPECT_EQ(duel->game.placements, 2);
    EXPECT_EQ(duel->last_resolution.actor, "ai");
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix and leaves the rest of the sentence open.
    EXPECT_EQ(status().rfind("O rival ", 0), 0u) << status();
}

}  // namespace
}  // namespace mirre::testing_duel
