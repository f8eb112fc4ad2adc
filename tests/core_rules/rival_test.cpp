#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prenna_zaro_rules.h"
#include "engine/base/clock.h"
#include "engine/base/rng.h"
#include "rules_fixture.h"

namespace mirre {
namespace {

using R = PrennaZaroRules;
using testing::blank_state;
using testing::define;
using testing::put;

const SideValue LUCKY = SideValue::lucky();

GameState rival_to_move_on_empty_board(const std::string& level) {
    GameState s = R::new_game(21, level);
    s.turn = "ai";
    s.initiative.resolved = true;
    return s;
}

TEST(LegalActions, CardMajorInTextOrderThenCells) {
    GameState s = blank_state({}, {"ai_1__b", "ai_0__a"}, "ai");
    put(s, 0, "cuca", "human");
    put(s, 5, "cuca", "ai");
    const std::vector<AiMove> moves = R::_legal_actions(s, "ai");
    ASSERT_EQ(moves.size(), 14u);
    EXPECT_EQ(moves.front(), (AiMove{"ai_0__a", 1}));
    EXPECT_EQ(moves[3], (AiMove{"ai_0__a", 4}));
    EXPECT_EQ(moves[4], (AiMove{"ai_0__a", 6}));
    EXPECT_EQ(moves[7], (AiMove{"ai_1__b", 1}));
    EXPECT_TRUE(R::_legal_actions(s, "human").empty());
    s.phase = "complete";
    EXPECT_TRUE(R::_legal_actions(s, "ai").empty());
}

class FacilRival : public ::testing::Test {
protected:
    void TearDown() override { mv::set_clock_override({}); }
};

// A uniform pick among the legal moves, from a generator seeded with the microsecond clock.
TEST_F(FacilRival, PicksTheMoveTheClockSeededDrawNames) {
    const GameState s = R::new_game(4107, "facil");
    const std::vector<AiMove> moves = R::_legal_actions(s, "ai");
    ASSERT_EQ(moves.size(), 45u);
    for (const std::uint64_t now : {1u, 777u, 123456u, 98765432u}) {
        mv::set_clock_override([now] { return now; });
        mv::Rng rng(now);
        const auto expected = moves[static_cast<std::size_t>(rng.randi_range(0, 44))];
        EXPECT_EQ(R::choose_ai_action(s), expected) << now;
    }
}

TEST(Rival, NoMoveOutsideItsTurnAtEveryLevel) {
    GameState finished = R::new_game(4107, "facil");
    finished.phase = "complete";
    finished.turn = "none";
    for (const std::string_view level : R::DIFFICULTIES) {
        const GameState humans_turn = R::new_game(3, "lenda");
        EXPECT_FALSE(R::choose_ai_action(humans_turn, level)) << level;
        EXPECT_FALSE(R::choose_ai_action(finished, level)) << level;
        EXPECT_FALSE(R::choose_ai_action(R::new_game(3, "medio"), level)) << level;  // pending
    }
}

TEST(MedioRival, EmptyBoardGivesFirstCardOnFirstCell) {
    const GameState s = rival_to_move_on_empty_board("medio");
    EXPECT_EQ(R::choose_ai_action(s), (AiMove{s.hands.ai[0], 0}));
}

// Two captures beat one; among equals the lower-sorted card, then the lower cell, wins. A lucky
// side counts 5 in the preview.
TEST(MedioRival, MostCapturesThenFirstInOrder) {
    GameState s = blank_state({"cuca"}, {"ai_1__q", "ai_0__p"}, "ai");
    define(s, "ai_0__p", {9, 9, 9, 9});
    define(s, "ai_1__q", {9, 9, 9, 9});
    define(s, "weak", {1, 1, 1, 1});
    put(s, 0, "weak", "ai");
    put(s, 1, "weak", "human");  // beside cells 2 and 4
    put(s, 3, "weak", "human");  // beside cells 4 and 6
    EXPECT_EQ(R::choose_ai_action(s, "medio"), (AiMove{"ai_0__p", 4}));

    define(s, "ai_0__p", {1, 1, 1, 1});
    EXPECT_EQ(R::choose_ai_action(s, "medio"), (AiMove{"ai_1__q", 4}));

    GameState lucky = blank_state({"cuca"}, {"ai_0__l"}, "ai");
    define(lucky, "ai_0__l", {1, 1, 1, LUCKY});
    define(lucky, "four", {4, 4, 4, 4});
    define(lucky, "five", {5, 5, 5, 5});
    put(lucky, 1, "five", "human");  // the lucky left side on cell 2 meets 5: equal
    put(lucky, 6, "four", "human");  // on cell 7 it meets 4: captured
    EXPECT_EQ(R::choose_ai_action(lucky, "medio"), (AiMove{"ai_0__l", 7}));
}

// The evaluation in tenths: ten per point of score, a hundred once the match is over, and 1.7 per
// exposed side (against the rival's cards, for the player's).
TEST(Evaluation, ExactTenths) {
    struct Case {
        std::string name;
        GameState state;
        std::int64_t tenths;
    };
    std::vector<Case> cases;

    cases.push_back({"fresh match", R::new_game(4107, "lenda"), 0});

    GameState finished = blank_state({}, {"x"}, "none");
    finished.phase = "complete";
    define(finished, "x", {1, 1, 1, 1});
    for (int c = 0; c < 9; ++c) {
        put(finished, c, "x", c < 4 ? "human" : "ai");
    }
    cases.push_back({"complete 4 to 6", finished, 2000});

    // A rival card whose weak bottom side faces an empty cell, and a player card on the edge.
    GameState exposed = blank_state({"h"}, {"a"}, "ai");
    define(exposed, "h", {6, 6, 6, 6});
    define(exposed, "a", {7, 7, 7, 7});
    define(exposed, "board", {9, 9, 2, 9});
    put(exposed, 0, "board", "ai");     // bottom 2 faces cell 3; the player holds a 6 there
    put(exposed, 8, "board", "human");  // bottom faces the edge; its top 9 and left 9 hold
    cases.push_back({"rival card exposed", exposed, -17});

    GameState both = exposed;
    put(both, 2, "board", "human");  // bottom 2 under the rival's 7: exposed for the player
    cases.push_back({"both exposed", both, -100 - 17 + 17});

    GameState lucky = exposed;
    define(lucky, "lucky_bottom", {9, 9, LUCKY, 9});
    put(lucky, 0, "lucky_bottom", "ai");     // "?" counts 5, still below 6
    put(lucky, 2, "lucky_bottom", "human");  // 5 against the rival's 7
    cases.push_back({"lucky sides count five", lucky, -100 - 17 + 17});

    // Only the side the attacker would turn towards the card counts: a card placed on cell 3
    // faces cell 0 with its top.
    GameState top_only = exposed;
    define(top_only, "h", {9, 1, 1, 1});
    cases.push_back({"attacker's facing side", top_only, -17});
    GameState bottom_only = exposed;
    define(bottom_only, "h", {1, 1, 9, 1});
    cases.push_back({"attacker's other sides", bottom_only, 0});

    GameState empty_hand = exposed;
    empty_hand.hands.human.clear();  // nothing can attack; the score drops by one
    cases.push_back({"empty attacker hand", empty_hand, 100});

    for (const Case& c : cases) {
        EXPECT_EQ(R::_evaluate_position_tenths(c.state), c.tenths) << c.name;
        EXPECT_EQ(R::_evaluate_position(c.state), static_cast<double>(c.tenths) / 10.0) << c.name;
    }
}

// Equal positions must compare equal whatever the order of their cells: adding and taking 1.7 in
// floating point gives -3.4 for one order of four exposures and -3.3999999999999995 for another.
TEST(Evaluation, EqualPositionsCompareEqual) {
    GameState a = blank_state({"h", "h", "h"}, {"r"}, "ai");
    define(a, "h", {6, 6, 6, 6});
    define(a, "r", {7, 7, 7, 7});
    define(a, "weak_bottom", {9, 9, 2, 9});
    define(a, "weak_top", {2, 9, 9, 9});
    put(a, 0, "weak_bottom", "ai");
    put(a, 1, "weak_bottom", "human");
    put(a, 2, "weak_bottom", "ai");
    put(a, 6, "weak_top", "ai");
    GameState b = a;
    b.board[1]->owner = "ai";
    b.board[6]->owner = "human";
    EXPECT_EQ(R::_evaluate_position_tenths(a), -34);
    EXPECT_EQ(R::_evaluate_position_tenths(b), -34);
    EXPECT_EQ(R::_evaluate_position(a), R::_evaluate_position(b));
}

// Ninth-placement previews are valued by the final score alone: ×100 per point.
TEST(DificilRival, FinalPlacementUsesTheFinalScore) {
    GameState s = blank_state({}, {"ai_0__lose", "ai_1__win"}, "ai");
    define(s, "ai_0__lose", {1, 1, 1, 1});
    define(s, "ai_1__win", {9, 9, 9, 9});
    define(s, "mid", {5, 5, 5, 5});
    for (int c = 0; c < 8; ++c) {
        put(s, c, "mid", c % 2 == 0 ? "human" : "ai");
    }
    // Cell 8 touches cells 5 and 7; with 7 the player's, the strong card takes it and wins 6 to 4.
    s.board[7]->owner = "human";
    const auto preview = R::resolve_action(s, "ai", "ai_1__win", 8, false);
    ASSERT_TRUE(preview.ok);
    ASSERT_EQ(preview.state->phase, "complete");
    EXPECT_EQ(R::_evaluate_position(*preview.state), 100.0 * (6 - 4));
    EXPECT_EQ(R::choose_ai_action(s, "dificil"), (AiMove{"ai_1__win", 8}));
}

// An empty board: a card whose weak bottom faces an empty cell is exposed, so the best moves are
// on the bottom row, and the first of them wins the tie.
TEST(DificilRival, AvoidsExposureAndFirstWinsTies) {
    GameState s = blank_state({"h"}, {"ai_1__y", "ai_0__x"}, "ai");
    define(s, "h", {8, 8, 8, 8});
    define(s, "ai_0__x", {9, 9, 1, 9});
    define(s, "ai_1__y", {9, 9, 9, 9});
    EXPECT_EQ(R::choose_ai_action(s, "dificil"), (AiMove{"ai_0__x", 6}));
}

// The eighth placement at "lenda": taking cell 0 captures now but lets the reply on cell 2 take
// two cards back; "medio" and "dificil" see only the capture, "lenda" sees the reply.
GameState eighth_placement() {
    GameState s = blank_state({"y"}, {"x"}, "ai");
    s.difficulty = "medio";
    define(s, "x", {5, 5, 5, 5});
    define(s, "y", {1, 1, 9, 9});
    define(s, "c1", {9, 5, 9, 1});  // left 1 gives way to x on cell 0; right 5 holds x on cell 2
    define(s, "c5", {1, 5, 5, 5});  // top 1 gives way to y on cell 2
    define(s, "filler", {5, 5, 5, 5});
    put(s, 1, "c1", "human");
    put(s, 3, "filler", "human");
    put(s, 4, "filler", "ai");
    put(s, 5, "c5", "ai");
    put(s, 6, "filler", "human");
    put(s, 7, "filler", "ai");
    put(s, 8, "filler", "ai");
    return s;
}

TEST(LendaRival, LooksOneReplyAhead) {
    const GameState s = eighth_placement();
    ASSERT_EQ(s.placements, 7);
    struct Case {
        std::string level;
        int cell;
    };
    const Case cases[] = {
        {"medio", 0}, {"dificil", 0},
        {"lenda", 2}, {"x", 0},  // not a level: the state's own, "medio"
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R::choose_ai_action(s, c.level), (AiMove{"x", c.cell})) << c.level;
    }
    GameState lenda_state = s;
    lenda_state.difficulty = "lenda";
    EXPECT_EQ(R::choose_ai_action(lenda_state), (AiMove{"x", 2}));
    EXPECT_EQ(R::choose_ai_action(lenda_state, "dificil"), (AiMove{"x", 0}));
}

// The look-ahead takes the reply worst for the rival, and among moves whose worst replies tie,
// the move's own evaluation decides.
TEST(LendaRival, WorstReplyThenOwnEvaluation) {
    struct Case {
        std::string name;
        GameState state;
        AiMove expected;
    };
    std::vector<Case> cases;

    // A harmless second card would make cell 0 look best (its reply on cell 2 gives way); the
    // strong one takes two cards back there.
    GameState two_replies = eighth_placement();
    two_replies.hands.human.push_back("z");
    define(two_replies, "z", {1, 1, 1, 1});
    cases.push_back({"two replies", two_replies, {"x", 2}});

    // On cell 2, x captures c1 and the reply on cell 0 takes it back; on cell 0 nothing is
    // captured. Both end 4 to 5, but the capture leaves a better position (+8.3 against -10).
    GameState own = blank_state({"y"}, {"x"}, "ai");
    define(own, "x", {5, 5, 5, 5});
    define(own, "y", {1, 9, 1, 1});
    define(own, "c1", {5, 1, 5, 5});
    define(own, "filler", {5, 5, 5, 5});
    put(own, 1, "c1", "human");
    const std::pair<int, const char*> owners[] = {{3, "ai"},    {4, "human"}, {5, "ai"},
                                                  {6, "human"}, {7, "ai"},    {8, "human"}};
    for (const auto& [cell, owner] : owners) {
        put(own, cell, "filler", owner);
    }
    cases.push_back({"tied replies", own, {"x", 2}});

    for (const Case& c : cases) {
        EXPECT_EQ(R::choose_ai_action(c.state, "lenda"), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace mirre
