#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/card_definition.h"
#include "core/game_state.h"

namespace mirre {

enum class Relation : std::uint8_t { greater, equal, lower };

constexpr std::string_view relation_name(Relation r) {
    switch (r) {
        case Relation::greater:
            return "greater";
        case Relation::equal:
            return "equal";
        case Relation::lower:
            break;
    }
    return "lower";
}

// One touching pair of the placed card and a rival card; only `greater` captures.
struct SideComparison {
    int cell_index = 0;                    // the rival card's cell
    Direction direction = Direction::top;  // the placed card's side that faces it
    int attack = 0;
    int defense = 0;
    Relation relation = Relation::lower;

    friend bool operator==(const SideComparison&, const SideComparison&) = default;
};

// One lucky side that took its value, on the placed card's cell or a neighbour's.
struct LuckRoll {
    int cell_index = 0;
    Direction direction = Direction::top;
    int value = 0;

    friend bool operator==(const LuckRoll&, const LuckRoll&) = default;
};

// The outcome of one placement: a successor state, or a refusal with its reason code and nothing
// else.
struct ActionResult {
    bool ok = false;
    std::optional<GameState> state;
    std::vector<SideComparison> comparisons;
    std::vector<LuckRoll> luck_rolls;
    std::vector<std::string> captures;  // card ids that changed owner, in comparison order
    std::string reason;

    static ActionResult refused(std::string reason) {
        ActionResult r;
        r.reason = std::move(reason);
        return r;
    }

    friend bool operator==(const ActionResult&, const ActionResult&) = default;
};

// The outcome of one opening throw.
struct JokenpoResult {
    bool ok = false;
    bool tie = false;
    std::string winner;  // "human", "ai", or empty on a tie
    std::optional<GameState> state;
    std::string reason;

    static JokenpoResult refused(std::string reason) {
        JokenpoResult r;
        r.reason = std::move(reason);
        return r;
    }

    friend bool operator==(const JokenpoResult&, const JokenpoResult&) = default;
};

// One neighbour of a board cell.
struct NeighborLink {
    int index = 0;
    Direction direction =
        Direction::top;  // the side of a card on the first cell that faces the neighbour
    Direction opposite = Direction::bottom;  // the neighbour's side that faces back

    friend bool operator==(const NeighborLink&, const NeighborLink&) = default;
};

// One placement the rival may make.
struct AiMove {
    std::string card_id;
    int cell_index = 0;

    friend bool operator==(const AiMove&, const AiMove&) = default;
};

}  // namespace mirre
