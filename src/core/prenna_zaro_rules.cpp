/*
 * Deals a match on a 3×3 board, applies placements, settles the opening throw and counts scores.
 * new_game makes a seeded generator and passes it to _new_game_from, which copies the catalogue
 * into the state, chooses both hands and decides who starts. Dealt cards get ids of their own that
 * are also catalogue keys, so resolve_action can look a card up by the id it is played under.
 * resolve_action and resolve_jokenpo change a copy of the given state and return it inside a
 * result, or return a refusal with a reason. The turn field joins the two: while it is "pending",
 * placements are refused until a decisive throw names a side.
 */
#include "core/prenna_zaro_rules.h"

#include <algorithm>
#include <utility>

#include "core/progression_plan.h"
#include "engine/base/clock.h"
#include "engine/base/hash.h"
#include "engine/base/rng.h"

namespace mirre {

namespace {

constexpr std::string_view HUMAN = "human";
constexpr std::string_view AI = "ai";

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Seed 0 asks for a fresh match. The monotonic clock alone restarts near the same value in every
// run, so two runs could deal the same match (and repeat its match id); the wall clock tells runs
// apart. splitmix64's finaliser spreads the wall reading over all bits before they are combined.
std::uint64_t fresh_seed() {
    std::uint64_t wall = mv::wall_clock_usec();
    // An xor with a right shift and a multiplication by an odd constant can both be undone, so two
    // different wall readings cannot mix to the same value.
    wall = (wall ^ (wall >> 30u)) * 0xbf58476d1ce4e5b9ULL;
    wall = (wall ^ (wall >> 27u)) * 0x94d049bb133111ebULL;
    wall ^= wall >> 31u;
    return mv::ticks_usec() ^ wall;
}

// A lucky side is returned before number() is asked for, so it stays lucky in the catalogue; plain
// values are forced into 1 to 9, for example 12 becomes 9 and 0 becomes 1.
SideValue clamp_side(SideValue v) {
    if (v.is_lucky()) {
        return v;
    }
    return std::clamp(v.number(), PrennaZaroRules::MIN_SIDE_VALUE, PrennaZaroRules::MAX_SIDE_VALUE);
}

// An id outside the catalogue adds 0 instead of failing, so a power sum is defined for whatever
// ids a hand holds.
int power_in(const Catalog& catalog, std::string_view id) {
    const auto it = catalog.find(id);
    return it == catalog.end() ? 0 : PrennaZaroRules::card_power(it->second);
}

int hand_power(const Catalog& catalog, const std::vector<std::string>& hand) {
    int power = 0;
    for (const std::string& id : hand) {
        power += power_in(catalog, id);
    }
    return power;
}

// Compares whole ids: "cuca" and "human_0__cuca" count as different cards, so copy limits are
// checked on bare figure ids.
long copies_in(const std::vector<std::string>& hand, std::string_view id) {
    return std::count(hand.begin(), hand.end(), id);
}

// "power <= P * 0.9" in whole numbers, so that a budget met exactly is never missed by rounding.
bool within_legend_budget(int power, int player_power) {
    // With a player power of 100 the right side is 900: a hand of 90 fits (900), one of 91 does
    // not (910).
    return power * 10 <= player_power * 9;
}

// 48 trials drawn from the match generator; the strongest candidate within the budget, the
// earliest among equals. Empty when no trial fits.
std::vector<std::string> legend_trials(DrawSource& rng, const Catalog& catalog, int player_power) {
    constexpr int TRIALS = 48;
    const auto& rows = PrennaZaroRules::CATALOG_DATA;
    std::vector<std::string> best_hand;
    int best_power = -1;
    for (int trial = 0; trial < TRIALS; ++trial) {
        std::vector<std::string> candidate;
        // A card over its copy limit is dropped and another is drawn, so the number of draws
        // differs from trial to trial and whatever is drawn afterwards shifts with it.
        while (candidate.size() < 5) {
            const auto index = rng.randi_range(0, static_cast<std::int64_t>(rows.size()) - 1);
            const std::string& id = rows[static_cast<std::size_t>(index)].id;
            if (copies_in(candidate, id) < PrennaZaroRules::copy_limit(id)) {
                candidate.push_back(id);
            }
        }
        const int power = hand_power(catalog, candidate);
        if (within_legend_budget(power, player_power) && power > best_power) {
            best_power = power;
            // The moved-from candidate is not read again; the next trial starts with a new vector.
            best_hand = std::move(candidate);
        }
    }
    return best_hand;
}

}  // namespace

// --- Card ids and decks ---

std::string PrennaZaroRules::figure_id(std::string_view instance_id) {
    // In "human_0__cuca" the mark is at 7, so the rest starts at 9 and gives "cuca". A second "__"
    // ends the figure id: "a__b__c" gives "b".
    const auto mark = instance_id.find("__");
    if (mark == std::string_view::npos) {
        return std::string(instance_id);
    }
    std::string_view rest = instance_id.substr(mark + 2);
    return std::string(rest.substr(0, rest.find("__")));
}

std::string PrennaZaroRules::hand_card_id(std::string_view side, int index,
                                          std::string_view figure) {
    // The index keeps two copies of one figure apart, as in "ai_0__cuca" and "ai_1__cuca", and the
    // side does the same when both hands hold that figure.
    return std::string(side) + "_" + std::to_string(index) + "__" + std::string(figure);
}

// The pointer leads into the static table, so callers may keep it. It shows the sides as listed
// there, whereas the copies in a match's state have been clamped.
const CardDefinition* PrennaZaroRules::catalog_card(std::string_view card_id) {
    const std::string figure = figure_id(card_id);
    for (const CardDefinition& c : CATALOG_DATA) {
        if (c.id == figure) {
            return &c;
        }
    }
    return nullptr;
}

int PrennaZaroRules::copy_limit(std::string_view card_id) {
    const CardDefinition* c = catalog_card(card_id);
    if (c == nullptr) {
        return 0;
    }
    return c->finish == "prismatic" ? 1 : 2;
}

bool PrennaZaroRules::valid_deck_cards(const std::vector<std::string>& cards) {
    if (cards.size() != 5) {
        return false;
    }
    for (const std::string& id : cards) {
        // catalog_card strips a hand-card prefix by itself, so without the first test
        // "human_0__cuca" would pass as a deck card.
        if (figure_id(id) != id || catalog_card(id) == nullptr ||
            copies_in(cards, id) > copy_limit(id)) {
            return false;
        }
    }
    return true;
}

int PrennaZaroRules::card_power(const CardDefinition& card) {
    int power = 0;
    for (const Direction d : DIRECTIONS) {
        power += card.side(d).expected_power();
    }
    return power;
}

// --- Match setup ---

GameState PrennaZaroRules::new_game(std::uint64_t seed_value, std::string_view difficulty,
                                    const std::vector<std::string>& player_deck) {
    // The generator lives for this call alone; what later moves need from it is stored in the
    // state as luck_seed.
    RngDrawSource draws(seed_value != 0 ? seed_value : fresh_seed());
    return _new_game_from(draws, difficulty, player_deck);
}

// The order of draws is part of the result: shuffle, then the trials at "lenda", then the luck
// seed. Moving or adding a draw changes the match that a given seed produces.
GameState PrennaZaroRules::_new_game_from(DrawSource& rng, std::string_view difficulty,
                                          const std::vector<std::string>& player_deck) {
    GameState state;
    std::vector<std::string> shuffled;
    shuffled.reserve(CATALOG_DATA.size());
    for (const CardDefinition& row : CATALOG_DATA) {
        CardDefinition copy = row;
        // Clamped here, before hands are dealt, so that power sums, dealt cards and comparisons
        // work with the same limited values.
        copy.top = clamp_side(copy.top);
        copy.right = clamp_side(copy.right);
        copy.bottom = clamp_side(copy.bottom);
        copy.left = clamp_side(copy.left);
        state.catalog.emplace(row.id, std::move(copy));
        shuffled.push_back(row.id);
    }

    // The shuffle always runs, so the draws that follow do not depend on the deck.
    for (std::size_t i = shuffled.size() - 1; i >= 1; --i) {
        // Walks from the last position down to 1 and may pick j equal to i, which leaves a card in
        // place; without that choice the orders would not be equally likely. A list of 24 cards
        // takes 23 draws.
        const auto j = static_cast<std::size_t>(rng.randi_range(0, static_cast<std::int64_t>(i)));
        std::swap(shuffled[i], shuffled[j]);
    }

    std::vector<std::string> player_hand;
    // A deck that fails the check, the empty default included, is replaced as a whole by the first
    // five shuffled figures. Those are distinct, so they keep the copy limits.
    if (valid_deck_cards(player_deck)) {
        player_hand = player_deck;
    } else {
        player_hand.assign(shuffled.begin(), shuffled.begin() + 5);
    }

    // An unknown level is replaced before it is used, so the branches below and the stored
    // difficulty see one of the four known names.
    const std::string level =
        contains(DIFFICULTIES, difficulty) ? std::string(difficulty) : "medio";

    std::vector<std::string> rival_hand;
    if (level == "lenda") {
        const int player_power = hand_power(state.catalog, player_hand);
        rival_hand = legend_trials(rng, state.catalog, player_power);
        // Reached when none of the 48 trials stayed within the budget, as can happen with a weak
        // player hand.
        if (rival_hand.empty()) {
            rival_hand =
                _build_legend_budget_hand(state.catalog, player_power * LEGEND_POWER_BUDGET_RATIO);
        }
    } else {
        const auto& fixed = ProgressionPlan::FIXED_RIVALS.at(level);
        rival_hand.assign(fixed.begin(), fixed.end());
    }

    const auto deal = [&state](std::string_view side, const std::vector<std::string>& figures) {
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            std::string id = hand_card_id(side, static_cast<int>(i), figures[i]);
            // The dealt id gets its own copy of the figure's entry. Without it resolve_action
            // would refuse the card as unknown.
            state.catalog.emplace(id, state.catalog.at(figures[i]));
            ids.push_back(std::move(id));
        }
        return ids;
    };
    state.hands.human = deal(HUMAN, player_hand);
    state.hands.ai = deal(AI, rival_hand);

    if (level == "medio" || level == "dificil") {
        // The second value marks the throw as unresolved; resolve_jokenpo demands exactly this
        // method, flag and turn before it accepts gestures.
        state.initiative = {"jokenpo", false};
        state.turn = "pending";
    } else {
        state.initiative = {"fixed", true};
        // Without a throw the rival opens at "facil" and the player at "lenda".
        state.turn = level == "facil" ? AI : HUMAN;
    }

    // Later lucky values are derived from this number together with the revision, cell and card,
    // so they can be worked out again from the state.
    state.luck_seed = rng.randi();
    state.difficulty = level;
    state.phase = "active";
    state.placements = 0;
    state.state_revision = 0;
    return state;
}

std::vector<std::string> PrennaZaroRules::_build_legend_budget_hand(const Catalog& catalog,
                                                                    double target_power) {
    // Holds a card once per permitted copy, so taking the first five entries cannot break a copy
    // limit.
    std::vector<std::pair<int, std::string>> pool;
    for (const CardDefinition& row : CATALOG_DATA) {
        for (int copy = 0; copy < copy_limit(row.id); ++copy) {
            pool.emplace_back(power_in(catalog, row.id), row.id);
        }
    }
    // Pairs sort by power and then by id, which makes the starting hand the same on each call even
    // when powers are equal.
    std::sort(pool.begin(), pool.end());

    std::vector<std::string> hand;
    for (std::size_t i = 0; i < 5 && i < pool.size(); ++i) {
        hand.push_back(pool[i].second);
    }

    // Each round makes the one swap that gives the highest total within the target. The total
    // rises strictly with each swap, so the loop ends. If the five weakest cards already exceed
    // the target, no swap qualifies and they are returned as they are.
    for (;;) {
        const int current = hand_power(catalog, hand);
        int best_power = current;
        std::size_t best_slot = 0;
        const CardDefinition* best_card = nullptr;
        for (std::size_t slot = 0; slot < hand.size(); ++slot) {
            for (const CardDefinition& row : CATALOG_DATA) {
                // The outgoing card has a different id from the incoming one, so its departure
                // does not free a copy and the count can be taken on the unchanged hand.
                if (row.id == hand[slot] || copies_in(hand, row.id) + 1 > copy_limit(row.id)) {
                    continue;
                }
                const int power =
                    current - power_in(catalog, hand[slot]) + power_in(catalog, row.id);
                if (power <= target_power && power > best_power) {
                    best_power = power;
                    best_slot = slot;
                    // Points into the static catalogue, not at a loop copy, so it is still valid
                    // after both loops.
                    best_card = &row;
                }
            }
        }
        if (best_card == nullptr) {
            return hand;
        }
        hand[best_slot] = best_card->id;
    }
}

// --- Scores ---

int PrennaZaroRules::score(const GameState& state, std::string_view side) {
    // Cards still in hand count as well as owned cells. From a deal of five each the two scores
    // add up to ten throughout: a placement leaves them at 5 and 5, and one capture makes them 6
    // and 4.
    const std::vector<std::string>* hand = state.hands.of(side);
    int total = hand == nullptr ? 0 : static_cast<int>(hand->size());
    for (const auto& cell : state.board) {
        if (cell && cell->owner == side) {
            ++total;
        }
    }
    return total;
}

SideScores PrennaZaroRules::scores(const GameState& state) {
    return {score(state, HUMAN), score(state, AI)};
}

// --- Moves ---

ActionResult PrennaZaroRules::resolve_action(const GameState& state, std::string_view actor,
                                             std::string_view card_id, int cell_index,
                                             bool roll_luck) {
    const auto refuse = ActionResult::refused;
    // The side and cell checks must stay ahead of the lines that dereference the actor's hand and
    // index the board, since those do not check again.
    if (!contains(SIDES, actor)) {
        return refuse("invalid_side");
    }
    if (state.phase != "active") {
        return refuse("match_complete");
    }
    if (state.turn != actor) {
        return refuse("wrong_turn");
    }
    if (cell_index < 0 || cell_index > 8) {
        return refuse("invalid_cell");
    }
    if (state.board[static_cast<std::size_t>(cell_index)]) {
        return refuse("cell_occupied");
    }
    const std::vector<std::string>& hand = *state.hands.of(actor);
    const auto in_hand = std::find(hand.begin(), hand.end(), card_id);
    if (in_hand == hand.end()) {
        return refuse("card_not_in_hand");
    }
    const auto entry = state.catalog.find(card_id);
    if (entry == state.catalog.end()) {
        return refuse("unknown_card");
    }

    ActionResult result;
    result.ok = true;
    GameState next = state;
    // A copy of the sides: lucky values settled below go to the board, while the catalogue entry
    // stays lucky.
    SideValues placed = entry->second.sides();

    // 64-bit arithmetic with wrap-around, so that no revision can overflow into undefined
    // behaviour; for every ordinary match the value is the same as with plain signed numbers.
    const auto revision = static_cast<std::uint64_t>(state.state_revision);
    // The same state, cell and card give the same seed, so repeating a call repeats its rolls.
    const std::uint64_t luck = std::uint64_t{state.luck_seed} ^ ((revision + 1) * 73856093ULL) ^
                               (static_cast<std::uint64_t>(cell_index) * 19349663ULL) ^
                               std::uint64_t{mv::fnv1a_32(card_id)};
    mv::Rng rng(luck);
    // Values are drawn one after another from a single generator, so the order in which lucky
    // sides are met decides which gets which.
    const auto take_value = [&] {
        return roll_luck
                   ? static_cast<int>(rng.randi_range(MIN_LUCKY_SIDE_VALUE, MAX_LUCKY_SIDE_VALUE))
                   : SideValue::LUCKY_POWER;
    };

    struct Neighbor {
        int index;
        Direction facing;
    };
    // Increasing cell index: above, left, right, below.
    const int row = cell_index / 3;
    const int column = cell_index % 3;
    // Cell 4 fills the slots with 1, 3, 5, 7 and cell 0 with 1, 3. _neighbors lists in another
    // order; using it here would change rolls and the order of captures.
    Neighbor around[4];
    int count = 0;
    if (row > 0) {
        around[count++] = {cell_index - 3, Direction::top};
    }
    if (column > 0) {
        around[count++] = {cell_index - 1, Direction::left};
    }
    if (column < 2) {
        around[count++] = {cell_index + 1, Direction::right};
    }
    if (row < 2) {
        around[count++] = {cell_index + 3, Direction::bottom};
    }

    std::vector<int> captured_cells;
    for (int k = 0; k < count; ++k) {
        const Neighbor n = around[k];
        auto& neighbor = next.board[static_cast<std::size_t>(n.index)];
        if (!neighbor) {
            continue;
        }
        const Direction back = opposite(n.facing);
        // Luck settles on contact, before ownership is looked at, so touching a friendly card also
        // fixes both facing sides. The numbers stay on the board for later moves.
        if (placed[n.facing].is_lucky()) {
            placed[n.facing] = take_value();
            result.luck_rolls.push_back({cell_index, n.facing, placed[n.facing].number()});
        }
        if (neighbor->values[back].is_lucky()) {
            neighbor->values[back] = take_value();
            result.luck_rolls.push_back({n.index, back, neighbor->values[back].number()});
        }
        if (neighbor->owner == actor) {
            continue;
        }
        const int attack = placed[n.facing].number();
        const int defense = neighbor->values[back].number();
        const Relation relation = attack > defense    ? Relation::greater
                                  : attack == defense ? Relation::equal
                                                      : Relation::lower;
        result.comparisons.push_back({n.index, n.facing, attack, defense, relation});
        // A strictly higher value is needed: 7 against 5 captures, 5 against 5 does not.
        if (relation == Relation::greater) {
            result.captures.push_back(neighbor->card_id);
            captured_cells.push_back(n.index);
        }
    }

    std::vector<std::string>& next_hand = *next.hands.of(actor);
    // The iterator belongs to the old state's hand, so its offset is applied to the copy.
    next_hand.erase(next_hand.begin() + (in_hand - hand.begin()));
    next.board[static_cast<std::size_t>(cell_index)] =
        PlacedCard{std::string(card_id), std::string(actor), placed};
    // By cell: a tutorial hand may put two cards of one figure id on the board, and only the
    // defeated one changes sides.
    for (const int cell : captured_cells) {
        // Owners change after the comparisons are done and nothing is compared again, so a
        // captured card does not capture in turn.
        next.board[static_cast<std::size_t>(cell)]->owner = std::string(actor);
    }

    next.placements += 1;
    next.state_revision += 1;
    if (next.placements >= 9) {
        next.phase = "complete";
        next.turn = "none";
    } else {
        next.turn = actor == HUMAN ? AI : HUMAN;
    }
    result.state = std::move(next);
    return result;
}

JokenpoResult PrennaZaroRules::resolve_jokenpo(const GameState& state,
                                               std::string_view player_gesture,
                                               std::string_view rival_gesture) {
    if (state.phase != "active" || state.turn != "pending" ||
        state.initiative.method != "jokenpo" || state.initiative.resolved) {
        return JokenpoResult::refused("initiative_not_pending");
    }
    if (!contains(JOKENPO_GESTURES, player_gesture) || !contains(JOKENPO_GESTURES, rival_gesture)) {
        return JokenpoResult::refused("invalid_gesture");
    }
    JokenpoResult result;
    GameState next = state;
    // A tie raises the revision too, although the turn stays "pending" for another throw. As the
    // revision feeds the luck seed, the number of throws affects later lucky values.
    next.state_revision += 1;
    result.ok = true;
    if (player_gesture == rival_gesture) {
        result.tie = true;
    } else {
        // Ties are already excluded, so a pair not listed here is a win for the rival.
        const bool player_wins = (player_gesture == "pedra" && rival_gesture == "tesoura") ||
                                 (player_gesture == "papel" && rival_gesture == "pedra") ||
                                 (player_gesture == "tesoura" && rival_gesture == "papel");
        result.winner = player_wins ? HUMAN : AI;
        // The loser of the throw places first.
        next.turn = player_wins ? AI : HUMAN;
        next.initiative.resolved = true;
    }
    result.state = std::move(next);
    return result;
}

// Cell 5 is row 1, column 2 and yields 2, 8 and 4, with no right neighbour. A link names the
// cell's own side first and then the neighbour's side that touches it.
std::vector<NeighborLink> PrennaZaroRules::_neighbors(int cell_index) {
    std::vector<NeighborLink> links;
    if (cell_index < 0 || cell_index > 8) {
        return links;
    }
    const int row = cell_index / 3;
    const int column = cell_index % 3;
    if (row > 0) {
        links.push_back({cell_index - 3, Direction::top, Direction::bottom});
    }
    if (column < 2) {
        links.push_back({cell_index + 1, Direction::right, Direction::left});
    }
    if (row < 2) {
        links.push_back({cell_index + 3, Direction::bottom, Direction::top});
    }
    if (column > 0) {
        links.push_back({cell_index - 1, Direction::left, Direction::right});
    }
    return links;
}

}  // namespace mirre
