// The rival's choices. The fast forms run in RivalSearch; the plain forms below make the same
// choices literally, one resolve_action preview at a time.
#include <algorithm>
#include <limits>

#include "core/prenna_zaro_rules.h"
#include "core/rival_search.h"
#include "engine/base/clock.h"
#include "engine/base/rng.h"

namespace mirre {

namespace {

// Whole tenths keep 1.7 exact, so equal positions compare as equal and ties fall to move order,
// not to rounding.
constexpr std::int64_t SCORE_WEIGHT_TENTHS = 100;  // 10 per point of score difference
// The board has twelve inner borders and each can expose one side at most, so exposure adds up to
// no more than 204 tenths. A final lead of one point counts 1000 and outweighs it.
constexpr std::int64_t FINAL_WEIGHT = 10;
constexpr std::int64_t EXPOSURE_TENTHS = 17;  // 1.7 per exposed side

// The highest expected power that `side`'s hand could turn towards `facing`; 0 for an empty hand.
int strongest_reply(const GameState& state, std::string_view side, Direction facing) {
    int strongest = 0;
    if (const std::vector<std::string>* hand = state.hands.of(side)) {
        for (const std::string& id : *hand) {
            const auto entry = state.catalog.find(id);
            if (entry != state.catalog.end()) {
                // Looks at the one side that would touch the target; a lucky side enters with its
                // expected 5, and ids missing from the catalogue are skipped.
                strongest = std::max(strongest, entry->second.side(facing).expected_power());
            }
        }
    }
    return strongest;
}

}  // namespace

std::optional<AiMove> PrennaZaroRules::choose_ai_action(const GameState& state,
                                                        std::string_view difficulty) {
    std::string_view level = difficulty;
    if (std::find(DIFFICULTIES.begin(), DIFFICULTIES.end(), level) == DIFFICULTIES.end()) {
        // If the state's level is unknown as well, none of the tests below match and the greedy
        // choice at the end is used.
        level = state.difficulty;
    }
    if (level == "facil") {
        const std::vector<AiMove> moves = _legal_actions(state, "ai");
        // Must come before the draw, whose range would otherwise run from 0 to -1.
        if (moves.empty()) {
            return std::nullopt;
        }
        // Seeded from the clock, so the same position can get different answers at this level.
        mv::Rng rng(mv::ticks_usec());
        const auto pick = rng.randi_range(0, static_cast<std::int64_t>(moves.size()) - 1);
        return moves[static_cast<std::size_t>(pick)];
    }
    if (level == "dificil") {
        return _choose_strategic_action(state, false);
    }
    if (level == "lenda") {
        return _choose_strategic_action(state, true);
    }
    return _choose_greedy_action(state);
}

std::vector<AiMove> PrennaZaroRules::_legal_actions(const GameState& state,
                                                    std::string_view actor) {
    std::vector<AiMove> moves;
    const std::vector<std::string>* hand = state.hands.of(actor);
    if (state.phase != "active" || state.turn != actor || hand == nullptr) {
        return moves;
    }
    // Sorts a copy, leaving the state's hand as it was. The choosers below keep the first of equal
    // moves, so this order settles their ties: lowest id in text order, then lowest cell.
    std::vector<std::string> ids = *hand;
    std::stable_sort(ids.begin(), ids.end());
    for (const std::string& id : ids) {
        for (int cell = 0; cell < 9; ++cell) {
            if (!state.board[static_cast<std::size_t>(cell)]) {
                moves.push_back({id, cell});
            }
        }
    }
    return moves;
}

std::optional<AiMove> PrennaZaroRules::_choose_greedy_action(const GameState& state) {
    if (const auto search = RivalSearch::from(state)) {
        return search->greedy();
    }
    return _choose_greedy_action_plain(state);
}

std::optional<AiMove> PrennaZaroRules::_choose_strategic_action(const GameState& state,
                                                                bool look_ahead) {
    if (const auto search = RivalSearch::from(state)) {
        return search->strategic(look_ahead);
    }
    return _choose_strategic_action_plain(state, look_ahead);
}

std::optional<AiMove> PrennaZaroRules::_choose_greedy_action_plain(const GameState& state) {
    std::optional<AiMove> best;
    // Starts below zero so that the first legal move is taken even if it captures nothing.
    std::ptrdiff_t best_captures = -1;
    for (const AiMove& move : _legal_actions(state, "ai")) {
        // Previews without rolling: lucky sides count 5, so the choice does not depend on the
        // values the real placement will roll.
        const ActionResult preview =
            resolve_action(state, "ai", move.card_id, move.cell_index, false);
        if (!preview.ok) {
            continue;
        }
        const auto captures = static_cast<std::ptrdiff_t>(preview.captures.size());
        if (captures > best_captures) {
            best_captures = captures;
            best = move;
        }
    }
    return best;
}

std::optional<AiMove> PrennaZaroRules::_choose_strategic_action_plain(const GameState& state,
                                                                      bool look_ahead) {
    // Values in fortieths: 1.5 × worst reply + 0.25 × immediate, both in tenths, times four.
    std::optional<AiMove> best;
    std::int64_t best_value = std::numeric_limits<std::int64_t>::min();
    for (const AiMove& move : _legal_actions(state, "ai")) {
        const ActionResult preview =
            resolve_action(state, "ai", move.card_id, move.cell_index, false);
        if (!preview.ok) {
            continue;
        }
        const GameState& after = *preview.state;
        const std::int64_t immediate = _evaluate_position_tenths(after);
        std::int64_t value = immediate * 4;
        // After the ninth placement there is no reply to weigh, and the immediate value stands
        // alone.
        if (look_ahead && after.phase == "active") {
            std::optional<std::int64_t> worst;
            for (const AiMove& reply : _legal_actions(after, "human")) {
                const ActionResult answer =
                    resolve_action(after, "human", reply.card_id, reply.cell_index, false);
                if (answer.ok) {
                    const std::int64_t v = _evaluate_position_tenths(*answer.state);
                    // Values are seen from the rival's side, so the player's strongest reply is
                    // the lowest one.
                    worst = worst ? std::min(*worst, v) : v;
                }
            }
            if (worst) {
                // With an immediate 200 and a worst reply of -100 this gives -600 + 200 = -400
                // fortieths, or -10 points. Without a reply, 200 × 4 = 800 is on the same scale,
                // so both kinds of move can be compared.
                value = *worst * 6 + immediate;
            }
        }
        if (value > best_value) {
            best_value = value;
            best = move;
        }
    }
    return best;
}

std::int64_t PrennaZaroRules::_evaluate_position_tenths(const GameState& state) {
    const SideScores s = scores(state);
    // A score of 6 to 4 for the rival gives 200, the same lead for the player -200.
    std::int64_t value = std::int64_t{s.ai - s.human} * SCORE_WEIGHT_TENTHS;
    if (state.phase == "complete") {
        return value * FINAL_WEIGHT;
    }
    for (int c = 0; c < 9; ++c) {
        const auto& card = state.board[static_cast<std::size_t>(c)];
        if (!card) {
            continue;
        }
        const std::string_view attacker = card->owner == "ai" ? "human" : "ai";
        // An open side counts by itself, so a card with two threatened sides is charged twice.
        for (const NeighborLink& link : _neighbors(c)) {
            if (state.board[static_cast<std::size_t>(link.index)]) {
                continue;
            }
            // Equal values do not capture, so they are no threat. A rival card showing 4 to an
            // empty cell loses 17 if the player's hand can turn a 6 towards it, and nothing if the
            // best is 4.
            if (strongest_reply(state, attacker, link.opposite) <=
                card->values[link.direction].expected_power()) {
                continue;
            }
            if (card->owner == "ai") {
                value -= EXPOSURE_TENTHS;
            } else if (card->owner == "human") {
                value += EXPOSURE_TENTHS;
            }
        }
    }
    return value;
}

double PrennaZaroRules::_evaluate_position(const GameState& state) {
    return static_cast<double>(_evaluate_position_tenths(state)) / 10.0;
}

}  // namespace mirre
