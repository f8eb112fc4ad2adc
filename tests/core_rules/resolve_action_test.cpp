#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/prenna_zaro_rules.h"
#include "engine/base/hash.h"
#include "engine/base/rng.h"
#include "rules_fixture.h"

namespace mirre {
namespace {

using R = PrennaZaroRules;
using testing::blank_state;
using testing::define;
using testing::put;

const SideValue LUCKY = SideValue::lucky();

// The draws a placement makes, from the generator its documented seed gives.
std::vector<int> expected_rolls(const GameState& s, int cell, const std::string& card_id, int n) {
    const std::uint64_t seed = std::uint64_t{s.luck_seed} ^
                               ((static_cast<std::uint64_t>(s.state_revision) + 1) * 73856093ULL) ^
                               (static_cast<std::uint64_t>(cell) * 19349663ULL) ^
                               mv::fnv1a_32(card_id);
    mv::Rng rng(seed);
    std::vector<int> values;
    for (int i = 0; i < n; ++i) {
        values.push_back(static_cast<int>(rng.randi_range(3, 7)));
    }
    return values;
}

TEST(ResolveAction, RefusalsInTheirOrder) {
    // "human_1__iara" stands in the hand but not in this match's catalogue.
    GameState running = blank_state({"cuca", "human_1__iara"}, {});
    put(running, 4, "ai_2__cuca", "ai");
    GameState finished = running;
    finished.phase = "complete";
    finished.turn = "none";
    GameState pending = running;
    pending.turn = "pending";

    struct Case {
        const GameState* state;
        std::string actor;
        std::string card;
        int cell;
        std::string reason;
    };
    const Case cases[] = {
        {&finished, "rival", "cuca", 0, "invalid_side"},
        {&running, "", "cuca", 0, "invalid_side"},
        {&finished, "human", "nada", 42, "match_complete"},
        {&running, "ai", "nada", 42, "wrong_turn"},
        {&pending, "human", "cuca", 0, "wrong_turn"},
        {&running, "human", "nada", -1, "invalid_cell"},
        {&running, "human", "nada", 9, "invalid_cell"},
        {&running, "human", "nada", 4, "cell_occupied"},
        {&running, "human", "ai_2__cuca", 0, "card_not_in_hand"},
        {&running, "human", "human_1__iara", 0, "unknown_card"},
    };
    for (const Case& c : cases) {
        const GameState before = *c.state;
        const ActionResult r = R::resolve_action(*c.state, c.actor, c.card, c.cell);
        EXPECT_EQ(r, ActionResult::refused(c.reason)) << c.actor << " " << c.card << " @" << c.cell;
        EXPECT_EQ(*c.state, before);
    }
}

TEST(ResolveAction, PlacementMovesTheMatchOnAndLeavesTheGivenStateAlone) {
    const GameState s = R::new_game(4107, "lenda");
    const GameState before = s;
    const std::string card = s.hands.human[2];
    const ActionResult r = R::resolve_action(s, "human", card, 6);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(s, before);
    const GameState& next = *r.state;
    EXPECT_EQ(next.board[6], (PlacedCard{card, "human", s.catalog.at(card).sides()}));
    EXPECT_EQ(next.hands.human.size(), 4u);
    EXPECT_EQ(std::count(next.hands.human.begin(), next.hands.human.end(), card), 0);
    EXPECT_EQ(next.turn, "ai");
    EXPECT_EQ(next.placements, 1);
    EXPECT_EQ(next.state_revision, 1);
    EXPECT_TRUE(r.comparisons.empty());
    EXPECT_TRUE(r.captures.empty());
}

// The centre card beats two of four neighbours: ties and lower sides keep their owners, the
// player's own card is not compared, and cards beside the captured ones stay as they were.
TEST(ResolveAction, ComparesEachRivalNeighbourOnceInCellOrder) {
    GameState s = blank_state({"atk"}, {});
    define(s, "atk", {5, 4, 8, 7});
    define(s, "n1", {1, 1, 5, 1});  // above: its bottom 5 against top 5
    define(s, "n3", {1, 6, 1, 1});  // left: its right 6 against left 7
    define(s, "n5", {1, 1, 1, 6});  // right: its left 6 against right 4
    define(s, "n7", {2, 1, 1, 1});  // below: its top 2 against bottom 8
    define(s, "own", {9, 9, 9, 9});
    put(s, 1, "n1", "ai");
    put(s, 3, "n3", "ai");
    put(s, 5, "n5", "ai");
    put(s, 7, "n7", "ai");
    put(s, 0, "own", "ai");
    put(s, 6, "own", "human");

    const ActionResult r = R::resolve_action(s, "human", "atk", 4);
    ASSERT_TRUE(r.ok);
    const std::vector<SideComparison> expected = {
        {1, Direction::top, 5, 5, Relation::equal},
        {3, Direction::left, 7, 6, Relation::greater},
        {5, Direction::right, 4, 6, Relation::lower},
        {7, Direction::bottom, 8, 2, Relation::greater},
    };
    EXPECT_EQ(r.comparisons, expected);
    EXPECT_EQ(r.captures, (std::vector<std::string>{"n3", "n7"}));
    const Board& b = r.state->board;
    const std::pair<int, std::string> owners[] = {
        {0, "ai"}, {1, "ai"}, {3, "human"}, {4, "human"}, {5, "ai"}, {6, "human"}, {7, "human"}};
    for (const auto& [cell, owner] : owners) {
        EXPECT_EQ(b[static_cast<std::size_t>(cell)]->owner, owner) << cell;
    }
    EXPECT_EQ(R::scores(*r.state), (SideScores{4, 3}));
}

// Two board cards may share an id (the tutorial deals bare figure ids); only the defeated one
// changes sides.
TEST(ResolveAction, CaptureTurnsTheDefendingCellOnly) {
    GameState s = blank_state({"iara"}, {});
    put(s, 4, "cuca", "ai");  // right side 3, faces the placement on cell 5
    put(s, 0, "cuca", "ai");  // same id, elsewhere
    define(s, "iara", {1, 1, 1, 9});
    const ActionResult r = R::resolve_action(s, "human", "iara", 5);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.captures, std::vector<std::string>{"cuca"});
    EXPECT_EQ(r.state->board[4]->owner, "human");
    EXPECT_EQ(r.state->board[0]->owner, "ai");
}

// Every lucky side in contact: the placed card's side first, then the neighbour's, neighbours in
// increasing cell index; one generator seeded from the state, the cell and the card id.
TEST(ResolveAction, LuckRollsWhereLuckySidesTouch) {
    GameState s = blank_state({"h_0__sorte"}, {});
    s.luck_seed = 0xDEADBEEF;
    s.state_revision = 6;
    define(s, "h_0__sorte", {LUCKY, LUCKY, LUCKY, LUCKY});
    define(s, "n1", {1, 1, LUCKY, 1});
    define(s, "n3", {1, LUCKY, 1, 1});
    define(s, "n5", {1, 1, 1, 4});
    put(s, 1, "n1", "ai");
    put(s, 3, "n3", "human");  // the actor's own card rolls too, but is not compared
    put(s, 5, "n5", "ai");

    const ActionResult r = R::resolve_action(s, "human", "h_0__sorte", 4);
    ASSERT_TRUE(r.ok);
    const std::vector<int> v = expected_rolls(s, 4, "h_0__sorte", 5);
    const std::vector<LuckRoll> expected = {
        {4, Direction::top, v[0]},   {1, Direction::bottom, v[1]}, {4, Direction::left, v[2]},
        {3, Direction::right, v[3]}, {4, Direction::right, v[4]},
    };
    EXPECT_EQ(r.luck_rolls, expected);
    for (const LuckRoll& roll : r.luck_rolls) {
        EXPECT_GE(roll.value, 3);
        EXPECT_LE(roll.value, 7);
    }
    ASSERT_EQ(r.comparisons.size(), 2u);
    EXPECT_EQ(r.comparisons[0], (SideComparison{1, Direction::top, v[0], v[1],
                                                v[0] > v[1]    ? Relation::greater
                                                : v[0] == v[1] ? Relation::equal
                                                               : Relation::lower}));
    EXPECT_EQ(r.comparisons[1].attack, v[4]);

    const Board& b = r.state->board;
    EXPECT_EQ(b[4]->values,
              (SideValues{v[0], v[4], LUCKY, v[2]}));  // the bottom faces an empty cell
    EXPECT_EQ(b[1]->values.bottom, v[1]);
    EXPECT_EQ(b[3]->values.right, v[3]);

    // The same placement on the same state always takes the same values.
    EXPECT_EQ(R::resolve_action(s, "human", "h_0__sorte", 4), r);
}

TEST(ResolveAction, PreviewWithoutLuckTakesFive) {
    GameState s = blank_state({"h_0__sorte"}, {});
    define(s, "h_0__sorte", {LUCKY, LUCKY, LUCKY, LUCKY});
    define(s, "n1", {1, 1, LUCKY, 1});
    put(s, 1, "n1", "ai");
    const ActionResult r = R::resolve_action(s, "human", "h_0__sorte", 4, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.luck_rolls,
              (std::vector<LuckRoll>{{4, Direction::top, 5}, {1, Direction::bottom, 5}}));
    EXPECT_EQ(r.comparisons.at(0).relation, Relation::equal);
    EXPECT_EQ(r.state->board[4]->values.top, 5);
    EXPECT_EQ(r.state->board[1]->values.bottom, 5);
}

// A lucky side facing an empty cell waits for a card there (either side's); one facing the edge
// of the board stays "?" for the whole match.
TEST(ResolveAction, LuckySideFacingEmptyCellOrEdge) {
    GameState s = blank_state({"cavalo_marinho_macho", "cuca", "iara"}, {"boitata", "caipora"});
    ASSERT_TRUE(s.catalog.at("cavalo_marinho_macho").right.is_lucky());

    // On cell 2 the lucky right side faces the edge; on cell 0 it faces cell 1.
    ActionResult r = R::resolve_action(s, "human", "cavalo_marinho_macho", 0);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.luck_rolls.empty());
    r = R::resolve_action(*r.state, "ai", "boitata", 1);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.luck_rolls.size(), 1u);
    EXPECT_EQ(r.luck_rolls[0].cell_index, 0);
    EXPECT_EQ(r.luck_rolls[0].direction, Direction::right);
    EXPECT_EQ(r.state->board[0]->values.right, r.luck_rolls[0].value);

    GameState edge = s;
    r = R::resolve_action(edge, "human", "cavalo_marinho_macho", 2);
    for (const auto& [actor, card, cell] : std::vector<std::tuple<std::string, std::string, int>>{
             {"ai", "boitata", 1}, {"human", "cuca", 5}, {"ai", "caipora", 4}}) {
        ASSERT_TRUE(r.ok);
        r = R::resolve_action(*r.state, actor, card, cell);
        EXPECT_TRUE(r.luck_rolls.empty());
    }
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.state->board[2]->values.right.is_lucky());
}

TEST(ResolveAction, NinthPlacementEndsTheMatch) {
    GameState s = R::new_game(4107, "facil");
    ActionResult r;
    for (int placement = 0; placement < 9; ++placement) {
        const AiMove move = R::_legal_actions(s, s.turn).front();
        r = R::resolve_action(s, s.turn, move.card_id, move.cell_index);
        ASSERT_TRUE(r.ok);
        s = *r.state;
    }
    EXPECT_EQ(s.phase, "complete");
    EXPECT_EQ(s.turn, "none");
    EXPECT_EQ(s.placements, 9);
    // The rival placed first and five times; the player still holds a card, and it counts.
    EXPECT_TRUE(s.hands.ai.empty());
    EXPECT_EQ(s.hands.human.size(), 1u);
    const SideScores sc = R::scores(s);
    EXPECT_EQ(sc.human + sc.ai, 10);
    EXPECT_EQ(R::resolve_action(s, "human", s.hands.human[0], 0).reason, "match_complete");
}

TEST(Neighbors, ListedTopRightBottomLeft) {
    using L = NeighborLink;
    const std::pair<int, std::vector<NeighborLink>> cases[] = {
        {0, {L{1, Direction::right, Direction::left}, L{3, Direction::bottom, Direction::top}}},
        {4,
         {L{1, Direction::top, Direction::bottom}, L{5, Direction::right, Direction::left},
          L{7, Direction::bottom, Direction::top}, L{3, Direction::left, Direction::right}}},
        {5,
         {L{2, Direction::top, Direction::bottom}, L{8, Direction::bottom, Direction::top},
          L{4, Direction::left, Direction::right}}},
        {8, {L{5, Direction::top, Direction::bottom}, L{7, Direction::left, Direction::right}}},
        {-1, {}},
        {9, {}},
    };
    for (const auto& [cell, links] : cases) {
        EXPECT_EQ(R::_neighbors(cell), links) << cell;
    }
}

}  // namespace
}  // namespace mirre
