/*
 * Pins the card ids, deck rules and card data that the rest of the game reads through
 * PrennaZaroRules. The id tests come first because the copy limit depends on them: it accepts both
 * a plain figure id and a hand id such as human_3__cuca. The catalogue tests then check the data
 * against itself and against ProgressionPlan, so a card added or removed in one place only is
 * noticed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/prenna_zaro_rules.h"
#include "core/progression_plan.h"

namespace mirre {
namespace {

using R = PrennaZaroRules;

TEST(CardIds, FigureIdOfBothForms) {
    // The figure is the second piece between double underscores, not the last, so "a__b__c" gives
    // "b" and "x__" gives an empty id. A single underscore does not split, which keeps saci_perere
    // whole.
    const std::pair<std::string, std::string> cases[] = {
        {"human_0__cuca", "cuca"},
        {"cuca", "cuca"},
        {"ai_4__lobisomem_transformado", "lobisomem_transformado"},
        {"a__b__c", "b"},
        {"x__", ""},
        {"", ""},
        {"saci_perere", "saci_perere"},
    };
    for (const auto& [id, figure] : cases) {
        EXPECT_EQ(R::figure_id(id), figure) << id;
    }
    EXPECT_EQ(R::hand_card_id("human", 0, "cuca"), "human_0__cuca");
}

TEST(CardIds, CopyLimit) {
    // An unknown or empty id gets 0 rather than an error, so a limit of 0 also means the card does
    // not exist.
    const std::pair<std::string, int> cases[] = {
        {"caipora_enfurecida", 1},
        {"ai_2__lobisomem_transformado", 1},
        {"cuca", 2},
        {"human_3__cuca", 2},
        {"lobisomem_transformado", 1},
        {"dragao", 0},
        {"", 0},
    };
    for (const auto& [id, limit] : cases) {
        EXPECT_EQ(R::copy_limit(id), limit) << id;
    }
}

TEST(Decks, ValidDeckCards) {
    const std::vector<std::string> starter(R::STARTER_DECK.begin(), R::STARTER_DECK.end());
    struct Case {
        std::vector<std::string> cards;
        bool valid;
    };
    // A deck needs exactly five plain, known ids within their copy limits. The limit counts per
    // card, so two different single-copy cards may share a deck. A hand id is refused here
    // although copy_limit accepts it. Ownership plays no part, since the rule sees only the cards.
    const Case cases[] = {
        {starter, true},
        {{"cuca", "cuca", "iara", "boitata", "caipora"}, true},
        {{"cuca", "cuca", "cuca", "boitata", "caipora"}, false},
        {{"caipora_enfurecida", "caipora_enfurecida", "iara", "boitata", "caipora"}, false},
        {{"caipora_enfurecida", "lobisomem_transformado", "iara", "boitata", "caipora"}, true},
        {{"cuca", "iara", "boitata", "caipora"}, false},
        {{"cuca", "iara", "boitata", "caipora", "curupira", "anhanga"}, false},
        {{"human_0__cuca", "iara", "boitata", "caipora", "curupira"}, false},
        {{"dragao", "iara", "boitata", "caipora", "curupira"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R::valid_deck_cards(c.cards), c.valid) << ::testing::PrintToString(c.cards);
    }
}

TEST(Catalog, CardsPowersAndTheirPlaceInTheCampaign) {
    std::set<std::string> ids;
    for (const CardDefinition& c : R::CATALOG_DATA) {
        ids.insert(c.id);
        bool has_lucky_side = false;
        for (const Direction d : DIRECTIONS) {
            const SideValue v = c.side(d);
            has_lucky_side = has_lucky_side || v.is_lucky();
            // The lucky test comes first so that number() is read only on a side with a fixed
            // value.
            EXPECT_TRUE(v.is_lucky() || (v.number() >= 1 && v.number() <= 9)) << c.id;
        }
        // Works in both directions: a lucky side needs a rule text, and a rule text needs a lucky
        // side.
        EXPECT_EQ(!c.special_rule.empty(), has_lucky_side) << c.id;
    }
    EXPECT_EQ(ids.size(), 24u);

    // A lucky side counts with a fixed share. For cavalo_marinho_macho the rule text gives 6 + 3 +
    // 3 = 12 on the plain sides, which leaves 5 of the 17, the middle of its 3 to 7 roll.
    const std::pair<std::string, int> powers[] = {
        {"caipora_passiva", 10},
        {"teiniagua_meia_transformacao", 10},
        {"cuca", 12},
        {"corpo_seco", 12},
        {"cavalo_marinho_macho", 17},
        {"cavalo_marinho_femea", 17},
        {"lobisomem_transformado", 21},
        {"caipora_enfurecida", 24},
    };
    for (const auto& [id, power] : powers) {
        EXPECT_EQ(R::card_power(*R::catalog_card(id)), power) << id;
    }
    int starter_power = 0;
    for (const std::string_view id : R::STARTER_DECK) {
        starter_power += R::card_power(*R::catalog_card(id));
    }
    EXPECT_EQ(starter_power, 58);

    // The starters and the reward cards are the whole catalogue, each once.
    std::multiset<std::string> campaign(ProgressionPlan::STARTER.begin(),
                                        ProgressionPlan::STARTER.end());
    for (const auto& [level, batches] : ProgressionPlan::REWARDS) {
        for (const auto& batch : batches) {
            campaign.insert(batch.begin(), batch.end());
        }
    }
    // The set comparison proves that the same ids occur on both sides but hides repeats. The
    // multiset size below adds the rest: 24 entries over 24 distinct ids means no card is given
    // twice.
    EXPECT_EQ(std::set<std::string>(campaign.begin(), campaign.end()), ids);
    EXPECT_EQ(campaign.size(), 24u);
    // Order counts here as well as content, and the four-iterator form also fails when the lengths
    // differ.
    EXPECT_TRUE(std::equal(R::STARTER_DECK.begin(), R::STARTER_DECK.end(),
                           ProgressionPlan::STARTER.begin(), ProgressionPlan::STARTER.end()));
}

TEST(Catalog, LuckyCardsCarryTheirRules) {
    const CardDefinition& macho = *R::catalog_card("cavalo_marinho_macho");
    EXPECT_TRUE(macho.right.is_lucky());
    EXPECT_EQ(
        macho.special_rule,
        "LADOS DE SORTE: cima 6, baixo e esquerda 3. O lado direito sorteia um valor de 3 a 7 "
        "no contato; o resultado fica fixo nesse lado.");
    const CardDefinition& femea = *R::catalog_card("cavalo_marinho_femea");
    EXPECT_TRUE(femea.bottom.is_lucky());
    EXPECT_EQ(femea.name, "Cavalo-marinho fêmea");
    const CardDefinition& fury = *R::catalog_card("caipora_enfurecida");
    EXPECT_EQ(fury.finish, "prismatic");
    EXPECT_TRUE(fury.complete_card_art);
    EXPECT_FALSE(R::catalog_card("cuca")->complete_card_art);
}

}  // namespace
}  // namespace mirre
