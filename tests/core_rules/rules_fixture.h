#pragma once

#include <string>
#include <vector>

#include "core/prenna_zaro_rules.h"

namespace mirre::testing {

// A running match with an empty board and the given hands and turn, over the full match
// catalogue of a seeded "facil" game; hand ids must be figure ids or hand-card ids of that
// catalogue unless a test adds entries of its own.
inline GameState blank_state(std::vector<std::string> human, std::vector<std::string> ai,
                             std::string turn = "human") {
    GameState s = PrennaZaroRules::new_game(4107, "facil");
    s.hands.human = std::move(human);
    s.hands.ai = std::move(ai);
    s.turn = std::move(turn);
    s.board = {};
    return s;
}

// Puts a card on the board with its catalogue values (or the values given).
inline void put(GameState& s, int cell, const std::string& card_id, const std::string& owner) {
    s.board[static_cast<std::size_t>(cell)] =
        PlacedCard{card_id, owner, s.catalog.at(card_id).sides()};
    s.placements += 1;
}

inline void put(GameState& s, int cell, const std::string& card_id, const std::string& owner,
                SideValues values) {
    s.board[static_cast<std::size_t>(cell)] = PlacedCard{card_id, owner, values};
    s.placements += 1;
}

// A made-up catalogue card, stored under `id` in the state's catalogue.
inline void define(GameState& s, const std::string& id, SideValues values) {
    CardDefinition c;
    c.id = id;
    c.name = id;
    c.top = values.top;
    c.right = values.right;
    c.bottom = values.bottom;
    c.left = values.left;
    s.catalog[id] = c;
}

inline int hand_power(const GameState& s, const std::vector<std::string>& hand) {
    int power = 0;
    for (const std::string& id : hand) {
        power += PrennaZaroRules::card_power(s.catalog.at(id));
    }
    return power;
}

}  // namespace mirre::testing
