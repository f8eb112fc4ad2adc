#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prenna_zaro_rules.h"
#include "engine/base/rng.h"

namespace mirre {
namespace {

using R = PrennaZaroRules;

std::vector<std::string> random_deck(mv::Rng& rng) {
    std::vector<std::string> deck;
    while (deck.size() < 5) {
        const auto& card = R::CATALOG_DATA[static_cast<std::size_t>(rng.randi_range(0, 23))];
        if (std::count(deck.begin(), deck.end(), card.id) < R::copy_limit(card.id)) {
            deck.push_back(card.id);
        }
    }
    return deck;
}

// A state reached by real play: a random level and deck, the opening throw, then random
// placements with luck, stopped on the rival's turn. One in four gets tutorial-style hands of
// bare figure ids, duplicates included.
std::optional<GameState> random_rival_turn(mv::Rng& rng) {
    const auto level = R::DIFFICULTIES[static_cast<std::size_t>(rng.randi_range(0, 3))];
    const bool use_deck = rng.randi_range(0, 2) != 0;
    GameState s = R::new_game(rng.randi() | 1u, level,
                              use_deck ? random_deck(rng) : std::vector<std::string>{});
    if (rng.randi_range(0, 3) == 0) {
        s.hands.human = random_deck(rng);
        s.hands.ai = random_deck(rng);
    }
    while (s.turn == "pending") {
        const auto gesture = [&] {
            return R::JOKENPO_GESTURES[static_cast<std::size_t>(rng.randi_range(0, 2))];
        };
        s = *R::resolve_jokenpo(s, gesture(), gesture()).state;
    }
    const int stop_after = static_cast<int>(rng.randi_range(0, 8));
    while (s.phase == "active") {
        if (s.turn == "ai" && s.placements >= stop_after) {
            return s;
        }
        const std::vector<AiMove> moves = R::_legal_actions(s, s.turn);
        const AiMove& m = moves[static_cast<std::size_t>(
            rng.randi_range(0, static_cast<std::int64_t>(moves.size()) - 1))];
        s = *R::resolve_action(s, s.turn, m.card_id, m.cell_index).state;
    }
    return std::nullopt;
}

// The compact search must make exactly the choices that previews through resolve_action make.
TEST(RivalDifferential, CompactSearchMatchesPlainPreviews) {
    mv::Rng rng(20260101);
    int compared = 0;
    while (compared < 160) {
        const auto state = random_rival_turn(rng);
        if (!state) {
            continue;
        }
        ++compared;
        SCOPED_TRACE("level " + state->difficulty + ", placements " +
                     std::to_string(state->placements));
        EXPECT_EQ(R::_choose_greedy_action(*state), R::_choose_greedy_action_plain(*state));
        EXPECT_EQ(R::_choose_strategic_action(*state, false),
                  R::_choose_strategic_action_plain(*state, false));
        EXPECT_EQ(R::_choose_strategic_action(*state, true),
                  R::_choose_strategic_action_plain(*state, true));
    }
}

// States the compact form cannot hold still get the plain search's answer.
TEST(RivalDifferential, OutsizedValuesFallBackToPlainPreviews) {
    GameState s = R::new_game(77, "lenda");
    s = *R::resolve_action(s, "human", s.hands.human[0], 4).state;
    s.catalog.at(s.hands.ai[1]).top = 300;
    s.board[4]->values.left = -200;
    ASSERT_TRUE(R::_choose_strategic_action_plain(s, true));
    EXPECT_EQ(R::_choose_strategic_action(s, true), R::_choose_strategic_action_plain(s, true));
    EXPECT_EQ(R::_choose_greedy_action(s), R::_choose_greedy_action_plain(s));
}

}  // namespace
}  // namespace mirre
