#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/card_definition.h"
#include "core/draw_source.h"
#include "core/game_state.h"
#include "core/rules_results.h"

namespace mirre {

// The rules engine of the duel: stateless operations over plain records. No operation changes the
// state it is given; where the match moves on, a successor state comes back.
class PrennaZaroRules {
public:
    PrennaZaroRules() = delete;

    static constexpr int MIN_SIDE_VALUE = 1;
    static constexpr int MAX_SIDE_VALUE = 9;
    static constexpr int MIN_LUCKY_SIDE_VALUE = 3;
    static constexpr int MAX_LUCKY_SIDE_VALUE = 7;
    static constexpr double LEGEND_POWER_BUDGET_RATIO = 0.9;
    static constexpr std::array<std::string_view, 2> SIDES = {"human", "ai"};
    static constexpr std::array<std::string_view, 4> DIFFICULTIES = {"facil", "medio", "dificil",
                                                                     "lenda"};
    static constexpr std::array<std::string_view, 3> JOKENPO_GESTURES = {"pedra", "papel",
                                                                         "tesoura"};
    static constexpr std::array<std::string_view, 5> STARTER_DECK = {
        "caipora_passiva", "teiniagua_meia_transformacao", "cuca", "corpo_seco",
        "boto_cor_de_rosa"};

    // The 24 catalogue cards in their fixed order (the base of the shuffle and of every listing).
    // Defined in another translation unit: do not read it during static initialisation.
    static const std::array<CardDefinition, 24> CATALOG_DATA;

    // --- Card ids and decks ---

    // The figure id inside a hand-card id ("human_0__cuca" -> "cuca"); other ids come back as
    // they are.
    static std::string figure_id(std::string_view instance_id);
    // side "_" index "__" figure id.
    static std::string hand_card_id(std::string_view side, int index, std::string_view figure);
    // The catalogue card for a figure id (or a hand-card id's figure); null when there is none.
    static const CardDefinition* catalog_card(std::string_view card_id);
    // 1 for a prismatic card, 2 for every other catalogue card, 0 outside the catalogue.
    static int copy_limit(std::string_view card_id);
    // Exactly five bare catalogue figure ids within their copy limits (ownership aside).
    static bool valid_deck_cards(const std::vector<std::string>& cards);

    // Sum of the expected powers of the four sides (a lucky side counts 5).
    static int card_power(const CardDefinition& card);

    // --- Match setup and scores ---

    // A fresh match. Seed 0 takes a fresh seed from the clocks; any other seed gives the same
    // match every time for the same level and deck.
    static GameState new_game(std::uint64_t seed_value = 0, std::string_view difficulty = "medio",
                              const std::vector<std::string>& player_deck = {});
    // new_game's steps with every draw taken from `draws`, in the same kind and order.
    static GameState _new_game_from(DrawSource& draws, std::string_view difficulty,
                                    const std::vector<std::string>& player_deck);
    // The fallback rival hand at "lenda": the weakest cards, improved by single swaps while the
    // hand stays within `target_power`.
    static std::vector<std::string> _build_legend_budget_hand(const Catalog& catalog,
                                                              double target_power);

    static int score(const GameState& state, std::string_view side);
    static SideScores scores(const GameState& state);

    // --- Moves ---

    // Places `card_id` from `actor`'s hand on `cell_index`. Without `roll_luck` every lucky side
    // that comes into contact takes 5 and nothing is drawn (the rival's previews).
    static ActionResult resolve_action(const GameState& state, std::string_view actor,
                                       std::string_view card_id, int cell_index,
                                       bool roll_luck = true);
    // One rock-paper-scissors throw of the opening; the loser of a decisive throw moves first.
    static JokenpoResult resolve_jokenpo(const GameState& state, std::string_view player_gesture,
                                         std::string_view rival_gesture);
    // Neighbours of a cell, listed top, right, bottom, left where they exist.
    static std::vector<NeighborLink> _neighbors(int cell_index);

    // --- The rival ---

    // The rival's next placement at `difficulty` (or, when that is not a level, the state's
    // level); nothing when "ai" has no move.
    static std::optional<AiMove> choose_ai_action(const GameState& state,
                                                  std::string_view difficulty = {});
    // Card-major (hand ids in text order), cell-minor; empty unless it is `actor`'s turn.
    static std::vector<AiMove> _legal_actions(const GameState& state, std::string_view actor);
    static std::optional<AiMove> _choose_greedy_action(const GameState& state);
    static std::optional<AiMove> _choose_strategic_action(const GameState& state, bool look_ahead);
    // The same choices made literally: every preview through resolve_action on a full copy of the
    // state. Serves states the compact search cannot hold, and as its reference.
    static std::optional<AiMove> _choose_greedy_action_plain(const GameState& state);
    static std::optional<AiMove> _choose_strategic_action_plain(const GameState& state,
                                                                bool look_ahead);
    // The value of a state for the rival, in exact tenths, and as a number.
    static std::int64_t _evaluate_position_tenths(const GameState& state);
    static double _evaluate_position(const GameState& state);
};

}  // namespace mirre
