#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prenna_zaro_rules.h"
#include "engine/base/clock.h"

namespace mirre {
namespace {

using R = PrennaZaroRules;

// One line per placement: actor, card, cell, then each comparison and each luck roll.
std::string play_out(GameState s) {
    std::string log = "luck_seed " + std::to_string(s.luck_seed) + "\n";
    while (s.phase == "active") {
        AiMove move;
        if (s.turn == "ai") {
            move = *R::choose_ai_action(s);
        } else {
            const std::vector<AiMove> moves = R::_legal_actions(s, "human");
            move = moves[static_cast<std::size_t>(s.placements * 7) % moves.size()];
        }
        const ActionResult r = R::resolve_action(s, s.turn, move.card_id, move.cell_index);
        EXPECT_TRUE(r.ok);
        log += s.turn + " " + move.card_id + " @" + std::to_string(move.cell_index);
        for (const SideComparison& c : r.comparisons) {
            log += " [" + std::to_string(c.cell_index) + " " +
                   std::string(direction_name(c.direction)) + " " + std::to_string(c.attack) + ":" +
                   std::to_string(c.defense) + " " + std::string(relation_name(c.relation)) + "]";
        }
        for (const LuckRoll& l : r.luck_rolls) {
            log += " luck(" + std::to_string(l.cell_index) + " " +
                   std::string(direction_name(l.direction)) + " " + std::to_string(l.value) + ")";
        }
        log += "\n";
        s = *r.state;
    }
    const SideScores sc = R::scores(s);
    return log + "score " + std::to_string(sc.human) + ":" + std::to_string(sc.ai) + "\n";
}

class GoldenMatch : public ::testing::Test {
protected:
    // The "facil" rival draws from the microsecond clock; a fixed clock makes it repeatable.
    void SetUp() override {
        mv::set_clock_override([] { return std::uint64_t{123456}; });
    }
    void TearDown() override { mv::set_clock_override({}); }
};

// Seed 4107 at "facil" must deal and play the same match on every platform: the shuffle, the
// luck seed, the rival's clock-seeded picks and every lucky roll.
TEST_F(GoldenMatch, Seed4107AtFacil) {
    struct Case {
        std::vector<std::string> deck;
        std::string transcript;
    };
    const Case cases[] = {
        {{},
         "luck_seed 2412749033\n"
         "ai ai_0__caipora_passiva @2\n"
         "human human_0__teiniagua_meia_transformacao @8\n"
         "ai ai_1__teiniagua_meia_transformacao @5 [8 bottom 3:2 greater]\n"
         "human human_4__vitoria_regia @4 [5 right 4:2 greater]\n"
         "ai ai_2__cuca @3 [4 right 3:3 equal]\n"
         "human human_3__lobisomem @7 [8 right 5:2 greater]\n"
         "ai ai_3__boto_cor_de_rosa @6 [7 right 4:3 greater]\n"
         "human human_1__curupira @1 [2 right 6:3 greater]\n"
         "ai ai_4__mula_sem_cabeca @0 [1 right 4:5 lower]\n"
         "score 6:4\n"},
        // Both lucky cards: the right side on cell 8 faces the edge and never rolls.
        {{"cavalo_marinho_macho", "cavalo_marinho_femea", "iara", "boitata", "caipora"},
         "luck_seed 2412749033\n"
         "ai ai_0__caipora_passiva @2\n"
         "human human_0__cavalo_marinho_macho @8\n"
         "ai ai_1__teiniagua_meia_transformacao @5 [8 bottom 3:6 lower]\n"
         "human human_4__caipora @4 [5 right 3:2 greater]\n"
         "ai ai_2__cuca @3 [4 right 3:5 lower]\n"
         "human human_3__boitata @7\n"
         "ai ai_3__boto_cor_de_rosa @6 [7 right 4:3 greater]\n"
         "human human_1__cavalo_marinho_femea @1 [2 right 6:3 greater] luck(1 bottom 5)\n"
         "ai ai_4__mula_sem_cabeca @0 [1 right 4:3 greater]\n"
         "score 5:5\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play_out(R::new_game(4107, "facil", c.deck)), c.transcript);
    }
}

}  // namespace
}  // namespace mirre
