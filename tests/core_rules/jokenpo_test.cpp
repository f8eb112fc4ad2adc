/*
 * Checks the opening throw that decides the first turn at the levels which start with turn
 * "pending". resolve_jokenpo takes a state and two gestures and returns either a new state or a
 * refusal with a reason. The given state is not changed, so tests can reuse one starting state for
 * many throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/prenna_zaro_rules.h"

namespace mirre {
namespace {

using R = PrennaZaroRules;

TEST(Jokenpo, ThrowDecidesWhoPlacesFirst) {
    struct Case {
        std::string player;
        std::string rival;
        bool tie;
        std::string winner;
        std::string turn;
    };
    // The winner of the throw places second: pedra beats tesoura for the human, so the turn goes
    // to "ai". A tie names no winner and leaves the turn pending.
    const Case cases[] = {
        {"pedra", "pedra", true, "", "pending"},    {"papel", "papel", true, "", "pending"},
        {"pedra", "tesoura", false, "human", "ai"}, {"papel", "pedra", false, "human", "ai"},
        {"tesoura", "papel", false, "human", "ai"}, {"tesoura", "pedra", false, "ai", "human"},
        {"pedra", "papel", false, "ai", "human"},   {"papel", "tesoura", false, "ai", "human"},
    };
    const GameState s = R::new_game(12, "medio");
    for (const Case& c : cases) {
        const JokenpoResult r = R::resolve_jokenpo(s, c.player, c.rival);
        // Has to stop the test on failure, because the lines below dereference r.state.
        ASSERT_TRUE(r.ok) << c.player << " " << c.rival;
        EXPECT_EQ(r.tie, c.tie);
        EXPECT_EQ(r.winner, c.winner);
        EXPECT_EQ(r.state->turn, c.turn);
        EXPECT_EQ(r.state->initiative.resolved, !c.tie);
        // Stays 1 in each pass since each throw starts again from s at revision 0. A tie counts as
        // a change too.
        EXPECT_EQ(r.state->state_revision, 1);
    }
    EXPECT_EQ(s.state_revision, 0);
    EXPECT_EQ(s.turn, "pending");
}

TEST(Jokenpo, TieKeepsTheThrowOpen) {
    const JokenpoResult tie = R::resolve_jokenpo(R::new_game(12, "dificil"), "pedra", "pedra");
    ASSERT_TRUE(tie.ok);
    // The second throw starts from the state the tie returned, so the revision goes from 1 to 2.
    // Papel beats pedra, and the losing "ai" gets the turn.
    const JokenpoResult again = R::resolve_jokenpo(*tie.state, "papel", "pedra");
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.state->state_revision, 2);
    EXPECT_EQ(again.state->turn, "ai");
    // Placements wait for the throw.
    const GameState& open = *tie.state;
    // The card is in the hand and no card has been placed, so only the pending turn can be the
    // cause, for either side.
    EXPECT_EQ(R::resolve_action(open, "human", open.hands.human[0], 0).reason, "wrong_turn");
    EXPECT_EQ(R::resolve_action(open, "ai", open.hands.ai[0], 0).reason, "wrong_turn");
}

TEST(Jokenpo, Refusals) {
    const GameState medio = R::new_game(3, "medio");
    const GameState decided = *R::resolve_jokenpo(medio, "papel", "pedra").state;
    // Each copy below spoils one condition of a pending throw and leaves the others as they were,
    // so each condition is shown to be enough for a refusal by itself.
    GameState finished = medio;
    finished.phase = "complete";
    GameState resolved_but_pending = medio;
    resolved_but_pending.initiative.resolved = true;
    GameState fixed_but_pending = medio;
    fixed_but_pending.initiative.method = "fixed";

    struct Case {
        GameState state;
        std::string player;
        std::string rival;
        std::string reason;
    };
    // The state is checked before the gestures: "lagarto" at "facil" reports
    // initiative_not_pending, and only the pending medio state reports invalid_gesture. Either
    // player's gesture can cause that, including an empty one.
    const Case cases[] = {
        {R::new_game(3, "facil"), "pedra", "papel", "initiative_not_pending"},
        {R::new_game(3, "lenda"), "pedra", "papel", "initiative_not_pending"},
        {decided, "pedra", "papel", "initiative_not_pending"},
        {finished, "pedra", "papel", "initiative_not_pending"},
        {resolved_but_pending, "pedra", "papel", "initiative_not_pending"},
        {fixed_but_pending, "pedra", "papel", "initiative_not_pending"},
        {R::new_game(3, "facil"), "lagarto", "papel", "initiative_not_pending"},
        {medio, "lagarto", "papel", "invalid_gesture"},
        {medio, "pedra", "", "invalid_gesture"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R::resolve_jokenpo(c.state, c.player, c.rival), JokenpoResult::refused(c.reason))
            << c.reason << " " << c.player;
    }
}

}  // namespace
}  // namespace mirre
