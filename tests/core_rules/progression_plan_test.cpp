/*
 * Pins the progression rules, which answer from nothing but a level or card id and a map of wins
 * per level. The tests go from opening levels, through the cards those wins earn, to the
 * Portuguese hint texts shown for them. Ownership and hints both follow the reward batches, one
 * batch per win, so a change to the reward tables shifts expectations in several tests at once.
 */
#include "core/progression_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirre {
namespace {

using P = ProgressionPlan;

// Three wins on the level just before open the next one. Nine wins on facil leave dificil locked
// because only medio counts for it, and an unknown level stays locked whatever the map holds.
TEST(ProgressionPlan, Unlocked) {
    struct Case {
        std::string level;
        WinsMap wins;
        bool unlocked;
    };
    const Case cases[] = {
        {"facil", {}, true},
        {"medio", {}, false},
        {"medio", {{"facil", 2}}, false},
        {"medio", {{"facil", 3}}, true},
        {"dificil", {{"facil", 9}}, false},
        {"dificil", {{"medio", 3}}, true},
        {"lenda", {{"dificil", 3}}, true},
        {"lenda", {{"dificil", -4}}, false},
        {"x", {{"facil", 9}, {"medio", 9}, {"dificil", 9}, {"lenda", 9}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(P::unlocked(c.level, c.wins), c.unlocked) << c.level;
    }
}

// The count is three minus the level's own wins, held between 0 and 3: one win leaves 2, seven
// leave 0, and -2 leaves 3 rather than 5. The last level and unknown ones have nothing further to
// open, so they give 0.
TEST(ProgressionPlan, WinsToNextUnlock) {
    struct Case {
        std::string level;
        WinsMap wins;
        int needed;
    };
    const Case cases[] = {
        {"facil", {}, 3},
        {"facil", {{"facil", 1}}, 2},
        {"facil", {{"facil", 3}}, 0},
        {"facil", {{"facil", 7}}, 0},
        {"dificil", {{"dificil", 2}}, 1},
        {"lenda", {}, 0},
        {"lenda", {{"lenda", 1}}, 0},
        {"x", {}, 0},
        {"medio", {{"medio", -2}}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(P::wins_to_next_unlock(c.level, c.wins), c.needed) << c.level;
    }
}

TEST(ProgressionPlan, Owned) {
    const std::vector<std::string> starters(P::STARTER.begin(), P::STARTER.end());
    EXPECT_EQ(P::owned({}), starters);

    // Order matters here: starters first, then two cards from facil, then two from lenda, whose
    // four wins include an empty batch.
    std::vector<std::string> expected = starters;
    for (const char* id :
         {"mula_sem_cabeca", "saci_perere", "lobisomem_transformado", "caipora_enfurecida"}) {
        expected.emplace_back(id);
    }
    EXPECT_EQ(P::owned({{"facil", 2}, {"lenda", 4}}), expected);
    // Entry order in the map must not change the result, and an unknown level adds no cards.
    EXPECT_EQ(P::owned({{"lenda", 4}, {"facil", 2}, {"x", 5}}), expected);

    // Facil has six batches, so wins beyond the sixth earn nothing more.
    EXPECT_EQ(P::owned({{"facil", 9}}), P::owned({{"facil", 6}}));
    EXPECT_EQ(P::owned({{"facil", 6}}).size(), 11u);
    // Locked levels still earn: the plan does not ask when a win was counted.
    EXPECT_EQ(P::owned({{"dificil", 1}}).back(), "vitoria_regia");
    EXPECT_EQ(P::owned({{"facil", 6}, {"medio", 6}, {"dificil", 5}, {"lenda", 4}}).size(), 24u);
}

TEST(ProgressionPlan, UnlockHints) {
    const std::pair<std::string, std::string> cases[] = {
        {"cuca", "Carta inicial"},
        {"boto_cor_de_rosa", "Carta inicial"},
        {"mula_sem_cabeca", "Fácil: vença 1 vezes para liberar."},
        {"lobisomem", "Fácil: vença 6 vezes para liberar."},
        {"anhanga", "Médio: vença 4 vezes para liberar."},
        {"pai_do_mato", "Difícil: vença 5 vezes para liberar."},
        {"caipora_enfurecida", "Lenda: vença 3 vezes para liberar."},
        {"dragao", ""},
        {"human_0__cuca", ""},
    };
    for (const auto& [id, hint] : cases) {
        EXPECT_EQ(P::unlock_hint(id), hint) << id;
    }
}

TEST(ProgressionPlan, NextRewardHintSingularAndPlural) {
    struct Case {
        std::string level;
        int wins;
        std::string hint;
    };
    const std::string all_won = "Todas as cartas deste rival foram conquistadas.";
    // Three wins already finish lenda although it has four batches, since no card is left after
    // the third.
    const Case cases[] = {
        {"facil", 0, "Próxima recompensa: 1 carta em mais 1 vitória no Fácil."},
        {"medio", 5, "Próxima recompensa: 1 carta em mais 1 vitória no Médio."},
        {"lenda", 0, "Próxima recompensa: 1 carta em mais 1 vitória no Lenda."},
        // The empty second batch is skipped: the next card is two wins away.
        {"lenda", 1, "Próxima recompensa: 1 carta em mais 2 vitórias no Lenda."},
        {"lenda", 2, "Próxima recompensa: 1 carta em mais 1 vitória no Lenda."},
        {"lenda", 3, all_won},
        {"lenda", 12, all_won},
        {"dificil", 4, "Próxima recompensa: 1 carta em mais 1 vitória no Difícil."},
        {"dificil", 5, all_won},
        {"facil", 6, all_won},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(P::next_reward_hint(c.level, {{c.level, c.wins}}), c.hint)
            << c.level << " " << c.wins;
    }
}

TEST(ProgressionPlan, RewardTablesAndRivals) {
    const std::pair<std::string, std::size_t> batches[] = {
        {"facil", 6}, {"medio", 6}, {"dificil", 5}, {"lenda", 4}};
    for (const auto& [level, count] : batches) {
        EXPECT_EQ(P::REWARDS.at(level).size(), count) << level;
    }
    // Batches are indexed from zero, so [1] is the second win, the gap that makes the hint after
    // one win ask for two more.
    EXPECT_TRUE(P::REWARDS.at("lenda")[1].empty());
    EXPECT_EQ(P::FIXED_RIVALS.size(), 3u);
    EXPECT_EQ(P::FIXED_RIVALS.at("facil")[4], "mula_sem_cabeca");
    EXPECT_EQ(P::level_name("dificil"), "Difícil");
}

}  // namespace
}  // namespace mirre
