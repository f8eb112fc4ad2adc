#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/card_definition.h"

namespace mirre {

// How the first mover is decided: method "jokenpo" (a throw), "fixed" (the level) or "tutorial".
struct Initiative {
    std::string method;
    bool resolved = false;

    friend bool operator==(const Initiative&, const Initiative&) = default;
};

// A board cell's content. `values` hold the sides as they stand on the board: a lucky side is "?"
// until it takes its value and keeps that value from then on.
struct PlacedCard {
    std::string card_id;
    std::string owner;  // "human" or "ai"
    SideValues values;

    friend bool operator==(const PlacedCard&, const PlacedCard&) = default;
};

// The card ids still in each side's hand, in hand-index order.
struct Hands {
    std::vector<std::string> human;
    std::vector<std::string> ai;

    // The hand of "human" or "ai"; null for any other side.
    std::vector<std::string>* of(std::string_view side) {
        if (side == "human") {
            return &human;
        }
        return side == "ai" ? &ai : nullptr;
    }
    const std::vector<std::string>* of(std::string_view side) const {
        return const_cast<Hands*>(this)->of(side);
    }

    friend bool operator==(const Hands&, const Hands&) = default;
};

using Board = std::array<std::optional<PlacedCard>, 9>;
using Catalog = std::map<std::string, CardDefinition, std::less<>>;

// The record of one match. Rules operations never change a state they are given; they return a
// successor, which the caller adopts.
struct GameState {
    std::string difficulty;
    std::string phase;  // "active" or "complete"
    std::string turn;   // "human", "ai", "pending" (opening throw open) or "none" (match over)
    Initiative initiative;
    Board board;
    Hands hands;
    // Entries under the 24 figure ids and under each hand-card id of the match.
    Catalog catalog;
    std::uint32_t luck_seed = 0;
    int placements = 0;
    std::int64_t state_revision = 0;

    friend bool operator==(const GameState&, const GameState&) = default;
};

struct SideScores {
    int human = 0;
    int ai = 0;

    friend bool operator==(const SideScores&, const SideScores&) = default;
};

}  // namespace mirre
