#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/rules_results.h"

namespace mirre {

// The rival's search over a compact copy of the match: a few dozen bytes per preview over card
// tables built once per call and shared by every preview. It makes exactly the choices that
// previews through resolve_action (without luck) and _evaluate_position would make, in the same
// order; PrennaZaroRules keeps that plain form as the reference.
class RivalSearch {
public:
    // Null when the state is not the rival's turn of a running match, or when it holds something
    // the compact form cannot (side values beyond ±127, more than 32 cards in a hand); the caller
    // then searches the plain way.
    static std::optional<RivalSearch> from(const GameState& state);

    // The first move capturing the most cards ("medio").
    std::optional<AiMove> greedy() const;
    // The best move by evaluation, with one reply of look-ahead at "lenda".
    std::optional<AiMove> strategic(bool look_ahead) const;

private:
    static constexpr std::int8_t LUCKY = INT8_MIN;
    static constexpr std::int8_t EMPTY = -1;
    static constexpr std::int8_t HUMAN = 0;
    static constexpr std::int8_t AI = 1;
    static constexpr std::int8_t OTHER = 2;  // an owner that is neither side

    struct HandCard {
        std::string id;
        std::array<std::int8_t, 4> value{};  // by Direction; LUCKY for "?"
        std::array<std::int8_t, 4> power{};  // expected power of each side
        bool known = false;  // has a catalogue entry (else every preview is refused)
    };

    struct Cell {
        std::array<std::int8_t, 4> value{};
        std::int8_t owner = EMPTY;
    };

    struct Node {
        std::array<Cell, 9> cells;
        std::array<std::uint32_t, 2> hand{};  // bit i: sorted hand entry i of that side remains
        int placements = 0;
        bool complete = false;
    };

    Node play(const Node& node, int side, int entry, int cell, int* captures) const;
    std::int64_t evaluate_tenths(const Node& node) const;

    std::array<std::vector<HandCard>, 2> hands_;  // each side's hand in text order
    Node root_;
};

}  // namespace mirre
