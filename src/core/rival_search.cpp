/*
 * Picks the rival's next card and cell by trying each known card in each empty cell on a small
 * copy of the match. RivalSearch::from converts the game state once into sorted hand tables and a
 * root node, or gives up if the state does not fit. After that, play derives successor nodes
 * without touching their parent, and evaluate_tenths scores a node from the rival's point of view.
 * The greedy search compares captures alone, while the strategic one compares scores and can also
 * weigh the human's most damaging reply. Hand entries are named by bit position in a node's mask,
 * so the hand tables must keep their order once the root is built.
 */
#include "core/rival_search.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace mirre {

namespace {

struct Link {
    int index;
    Direction direction;
    Direction opposite;
};

// Just the first count entries are valid: 2 for a corner, 3 for an edge, 4 for the centre. Cell 4,
// for instance, links to 1, 3, 5 and 7 in that order.
struct Links {
    std::array<Link, 4> link{};
    int count = 0;
};

// Neighbours in increasing cell index (the order resolve_action visits them); the evaluation only
// sums over them, so one table serves both.
constexpr std::array<Links, 9> make_links() {
    std::array<Links, 9> table{};
    for (int c = 0; c < 9; ++c) {
        Links& l = table[static_cast<std::size_t>(c)];
        const int row = c / 3;
        const int column = c % 3;
        if (row > 0) {
            l.link[static_cast<std::size_t>(l.count++)] = {c - 3, Direction::top,
                                                           Direction::bottom};
        }
        if (column > 0) {
            l.link[static_cast<std::size_t>(l.count++)] = {c - 1, Direction::left,
                                                           Direction::right};
        }
        if (column < 2) {
            l.link[static_cast<std::size_t>(l.count++)] = {c + 1, Direction::right,
                                                           Direction::left};
        }
        if (row < 2) {
            l.link[static_cast<std::size_t>(l.count++)] = {c + 3, Direction::bottom,
                                                           Direction::top};
        }
    }
    return table;
}

constexpr std::array<Links, 9> LINKS = make_links();

constexpr std::size_t at(Direction d) {
    return static_cast<std::size_t>(d);
}

// The lower bound is exclusive because the smallest int8_t is the LUCKY marker; a plain -128 would
// be read back as a lucky side.
bool fits_compact(SideValue v) {
    return v.is_lucky() || (v.number() > std::numeric_limits<std::int8_t>::min() &&
                            v.number() <= std::numeric_limits<std::int8_t>::max());
}

}  // namespace

std::optional<RivalSearch> RivalSearch::from(const GameState& state) {
    if (state.phase != "active" || state.turn != "ai") {
        return std::nullopt;
    }
    RivalSearch search;
    const std::array<const std::vector<std::string>*, 2> hands = {&state.hands.human,
                                                                  &state.hands.ai};
    for (std::size_t side = 0; side < 2; ++side) {
        std::vector<std::string> ids = *hands[side];
        if (ids.size() > 32) {
            return std::nullopt;
        }
        // Both searches keep the first of equally good moves, so this order settles ties between
        // cards.
        std::stable_sort(ids.begin(), ids.end());
        for (std::string& id : ids) {
            HandCard card;
            const auto entry = state.catalog.find(id);
            if (entry != state.catalog.end()) {
                // A card without a catalogue entry stays in the hand with known unset. It still
                // counts as a card in the evaluation but is never tried as a move.
                card.known = true;
                for (const Direction d : DIRECTIONS) {
                    const SideValue v = entry->second.side(d);
                    if (!fits_compact(v)) {
                        return std::nullopt;
                    }
                    card.value[at(d)] = v.is_lucky() ? LUCKY : static_cast<std::int8_t>(v.number());
                    card.power[at(d)] = static_cast<std::int8_t>(v.expected_power());
                }
            }
            card.id = std::move(id);
            search.hands_[side].push_back(std::move(card));
        }
        const auto count = search.hands_[side].size();
        // Sets one bit per card, so 3 cards give 0b111. A full 32 needs its own case because
        // shifting a 32-bit value by 32 is undefined.
        search.root_.hand[side] = count == 32 ? ~0u : (1u << count) - 1u;
    }
    for (std::size_t c = 0; c < 9; ++c) {
        const auto& placed = state.board[c];
        if (!placed) {
            continue;
        }
        Cell& cell = search.root_.cells[c];
        cell.owner = placed->owner == "human" ? HUMAN : placed->owner == "ai" ? AI : OTHER;
        for (const Direction d : DIRECTIONS) {
            const SideValue v = placed->values[d];
            if (!fits_compact(v)) {
                return std::nullopt;
            }
            cell.value[at(d)] = v.is_lucky() ? LUCKY : static_cast<std::int8_t>(v.number());
        }
    }
    search.root_.placements = state.placements;
    return search;
}

// Returns the position after one placement, without checking it: the caller must pass an empty
// cell and an entry whose bit is still set. Captures reach direct neighbours and do not chain
// onwards from a captured card.
RivalSearch::Node RivalSearch::play(const Node& node, int side, int entry, int cell,
                                    int* captures) const {
    Node next = node;
    std::array<std::int8_t, 4> placed =
        hands_[static_cast<std::size_t>(side)][static_cast<std::size_t>(entry)].value;
    int captured = 0;
    const Links& links = LINKS[static_cast<std::size_t>(cell)];
    for (int k = 0; k < links.count; ++k) {
        const Link& l = links.link[static_cast<std::size_t>(k)];
        Cell& neighbor = next.cells[static_cast<std::size_t>(l.index)];
        if (neighbor.owner == EMPTY) {
            continue;
        }
        // These are references, so a lucky side that meets an occupied cell keeps LUCKY_POWER in
        // the successor node, on the placed card and on the neighbour alike. This happens before
        // owners are compared, so it also applies between two cards of the same side.
        std::int8_t& attack = placed[at(l.direction)];
        std::int8_t& defense = neighbor.value[at(l.opposite)];
        if (attack == LUCKY) {
            attack = SideValue::LUCKY_POWER;
        }
        if (defense == LUCKY) {
            defense = SideValue::LUCKY_POWER;
        }
        // An equal value does not capture.
        if (neighbor.owner != side && attack > defense) {
            neighbor.owner = static_cast<std::int8_t>(side);
            ++captured;
        }
    }
    Cell& target = next.cells[static_cast<std::size_t>(cell)];
    target.value = placed;
    target.owner = static_cast<std::int8_t>(side);
    next.hand[static_cast<std::size_t>(side)] &= ~(1u << static_cast<unsigned>(entry));
    next.placements += 1;
    next.complete = next.placements >= 9;
    if (captures != nullptr) {
        *captures = captured;
    }
    return next;
}

// Scores a node in tenths of a point, higher being better for the rival. Each card of difference,
// in hand or on the board, is worth 100, so placing a card changes nothing by itself and capturing
// one human card swings 200. On a full board the difference counts ten times as much: 6 cards to 4
// gives 2000 instead of 200.
std::int64_t RivalSearch::evaluate_tenths(const Node& node) const {
    int owned[3] = {0, 0, 0};
    for (const Cell& c : node.cells) {
        if (c.owner != EMPTY) {
            ++owned[c.owner];
        }
    }
    const int human = std::popcount(node.hand[HUMAN]) + owned[HUMAN];
    const int ai = std::popcount(node.hand[AI]) + owned[AI];
    std::int64_t value = std::int64_t{ai - human} * 100;
    if (node.complete) {
        return value * 10;
    }

    // The strongest side each hand could turn towards each direction; 0 for an empty hand.
    std::array<std::array<int, 4>, 2> strongest{};
    for (std::size_t side = 0; side < 2; ++side) {
        // Visits the remaining cards: countr_zero finds the lowest set bit, and bits &= bits - 1
        // clears it.
        for (std::uint32_t bits = node.hand[side]; bits != 0; bits &= bits - 1) {
            const HandCard& card = hands_[side][static_cast<std::size_t>(std::countr_zero(bits))];
            if (!card.known) {
                continue;
            }
            for (std::size_t d = 0; d < 4; ++d) {
                strongest[side][d] = std::max<int>(strongest[side][d], card.power[d]);
            }
        }
    }
    for (std::size_t c = 0; c < 9; ++c) {
        const Cell& cell = node.cells[c];
        if (cell.owner == EMPTY) {
            continue;
        }
        const std::size_t attacker = cell.owner == AI ? HUMAN : AI;
        // A side that the opponent's hand could beat costs 17 on a rival card and gains 17 on a
        // human one. A cell with any other owner weighs 0, so the attacker chosen for it has no
        // effect.
        const int weight = cell.owner == AI ? -17 : cell.owner == HUMAN ? 17 : 0;
        const Links& links = LINKS[c];
        for (int k = 0; k < links.count; ++k) {
            const Link& l = links.link[static_cast<std::size_t>(k)];
            // A side facing an occupied cell can no longer be attacked by a new card, so it is no
            // threat.
            if (node.cells[static_cast<std::size_t>(l.index)].owner != EMPTY) {
                continue;
            }
            const std::int8_t v = cell.value[at(l.direction)];
            // The lower limit of 1 keeps an empty hand, whose strongest value is 0, from
            // threatening a numbered side.
            const int power = v == LUCKY ? SideValue::LUCKY_POWER : std::clamp<int>(v, 1, 9);
            if (strongest[attacker][at(l.opposite)] > power) {
                value += weight;
            }
        }
    }
    return value;
}

std::optional<AiMove> RivalSearch::greedy() const {
    std::optional<AiMove> best;
    // Starting at -1 lets a move with no captures be chosen; the result is empty just when there
    // is no known card or no free cell.
    int best_captures = -1;
    const auto& hand = hands_[AI];
    for (std::size_t e = 0; e < hand.size(); ++e) {
        if (!hand[e].known) {
            continue;
        }
        for (int cell = 0; cell < 9; ++cell) {
            if (root_.cells[static_cast<std::size_t>(cell)].owner != EMPTY) {
                continue;
            }
            int captures = 0;
            play(root_, AI, static_cast<int>(e), cell, &captures);
            if (captures > best_captures) {
                best_captures = captures;
                best = AiMove{hand[e].id, cell};
            }
        }
    }
    return best;
}

std::optional<AiMove> RivalSearch::strategic(bool look_ahead) const {
    // Values in fortieths, so that 1.5 × reply + 0.25 × immediate stays a whole number.
    std::optional<AiMove> best;
    std::int64_t best_value = std::numeric_limits<std::int64_t>::min();
    const auto& ai_hand = hands_[AI];
    const auto& human_hand = hands_[HUMAN];
    for (std::size_t e = 0; e < ai_hand.size(); ++e) {
        if (!ai_hand[e].known) {
            continue;
        }
        for (int cell = 0; cell < 9; ++cell) {
            if (root_.cells[static_cast<std::size_t>(cell)].owner != EMPTY) {
                continue;
            }
            const Node preview = play(root_, AI, static_cast<int>(e), cell, nullptr);
            const std::int64_t immediate = evaluate_tenths(preview);
            // Tenths times 4 gives fortieths, the same scale as the look-ahead value below, so
            // both kinds can be compared.
            std::int64_t value = immediate * 4;
            if (look_ahead && !preview.complete) {
                // Stays false when the human has no known card left to play. The immediate score
                // then stands, and the starting maximum in worst is never multiplied, which would
                // overflow.
                bool replied = false;
                std::int64_t worst = std::numeric_limits<std::int64_t>::max();
                for (std::uint32_t bits = preview.hand[HUMAN]; bits != 0; bits &= bits - 1) {
                    const int r = std::countr_zero(bits);
                    if (!human_hand[static_cast<std::size_t>(r)].known) {
                        continue;
                    }
                    for (int reply_cell = 0; reply_cell < 9; ++reply_cell) {
                        if (preview.cells[static_cast<std::size_t>(reply_cell)].owner != EMPTY) {
                            continue;
                        }
                        const Node reply = play(preview, HUMAN, r, reply_cell, nullptr);
                        // The human is assumed to pick the reply that is worst for the rival,
                        // hence the minimum.
                        worst = std::min(worst, evaluate_tenths(reply));
                        replied = true;
                    }
                }
                if (replied) {
                    // In fortieths, 1.5 × reply is worst * 6 and 0.25 × immediate is immediate
                    // itself. With worst = -100 and immediate = 100 this gives -500, or -12.5
                    // points.
                    value = worst * 6 + immediate;
                }
            }
            // Strictly greater, so a tie keeps the earlier card in sorted order and then the lower
            // cell.
            if (value > best_value) {
                best_value = value;
                best = AiMove{ai_hand[e].id, cell};
            }
        }
    }
    return best;
}

}  // namespace mirre
