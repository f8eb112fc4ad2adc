#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "core/prenna_zaro_rules.h"
#include "core/progression_plan.h"
#include "engine/base/clock.h"
#include "rules_fixture.h"

namespace mirre {
namespace {

using R = PrennaZaroRules;
using testing::hand_power;

const std::vector<std::string> STARTER(R::STARTER_DECK.begin(), R::STARTER_DECK.end());

// Records every draw and answers from a script; past its end, ranged draws count up through the
// range (so legend trials always fill) and 32-bit draws give 0xC0FFEE.
class CountingDraws : public DrawSource {
public:
    struct Draw {
        bool ranged;
        std::int64_t from;
        std::int64_t to;
    };
    std::vector<Draw> draws;
    std::deque<std::int64_t> script;

    std::int64_t randi_range(std::int64_t from, std::int64_t to) override {
        draws.push_back({true, from, to});
        const std::int64_t counted = from + counter_++ % (to - from + 1);
        return next(counted);
    }
    std::uint32_t randi() override {
        draws.push_back({false, 0, 0});
        return static_cast<std::uint32_t>(next(0xC0FFEE));
    }

private:
    std::int64_t counter_ = 0;

    std::int64_t next(std::int64_t fallback) {
        if (script.empty()) {
            return fallback;
        }
        const std::int64_t v = script.front();
        script.pop_front();
        return v;
    }
};

TEST(NewGame, DrawOrderAtFixedLevels) {
    for (const std::string level : {"facil", "medio", "dificil", "x"}) {
        CountingDraws draws;
        const GameState s = R::_new_game_from(draws, level, STARTER);
        ASSERT_EQ(draws.draws.size(), 24u) << level;
        for (int k = 0; k < 23; ++k) {
            const auto& d = draws.draws[static_cast<std::size_t>(k)];
            EXPECT_TRUE(d.ranged);
            EXPECT_EQ(d.from, 0);
            EXPECT_EQ(d.to, 23 - k);
        }
        EXPECT_FALSE(draws.draws.back().ranged);
        EXPECT_EQ(s.luck_seed, 0xC0FFEEu);
    }
}

// Always drawing j = 0 moves the entry at 0 to the back each step, rotating the list left:
// positions 0..4 then hold the catalogue rows 2..6.
TEST(NewGame, ShuffleSwapsFromTheTopAndDealsTheFirstFive) {
    CountingDraws draws;
    draws.script.assign(23, 0);
    const GameState s = R::_new_game_from(draws, "facil", {});
    const std::vector<std::string> expected = {"human_0__saci_perere", "human_1__iara",
                                               "human_2__boitata", "human_3__boto_cor_de_rosa",
                                               "human_4__caipora"};
    EXPECT_EQ(s.hands.human, expected);

    // j = i every time leaves the table order untouched.
    CountingDraws identity;
    for (int i = 23; i >= 1; --i) {
        identity.script.push_back(i);
    }
    const GameState t = R::_new_game_from(identity, "facil", {"bad"});
    EXPECT_EQ(t.hands.human.front(), "human_0__mula_sem_cabeca");
    EXPECT_EQ(t.hands.human.back(), "human_4__boto_cor_de_rosa");
}

// The trials draw catalogue rows (table order) right after the shuffle; the strongest candidate
// within the budget wins, the earliest among equals. Past the scripted rows, each trial takes five
// consecutive rows, all far above these budgets.
TEST(NewGame, LegendTrialsDrawCatalogueRowsAfterTheShuffle) {
    struct Case {
        std::string name;
        std::vector<std::string> deck;
        std::vector<int> rows;
        std::vector<std::string> hand;
    };
    const std::string passiva = "caipora_passiva";
    const std::string meia = "teiniagua_meia_transformacao";
    const Case cases[] = {
        // Row 19 (caipora_passiva, limit 2) a third time is dropped and drawn again; power 52
        // within 52.2.
        {"copy limit",
         STARTER,
         {19, 19, 19, 22, 22, 9},
         {passiva, passiva, meia, meia, "corpo_seco"}},
        // Two trials of power 52: the first stays.
        {"earliest among equals",
         STARTER,
         {22, 22, 19, 19, 9, 19, 19, 22, 22, 9},
         {meia, meia, passiva, passiva, "corpo_seco"}},
        // Player power 60: a candidate of exactly 54 meets the budget.
        {"budget met exactly",
         {passiva, passiva, meia, meia, "pai_do_mato"},
         {19, 19, 22, 22, 4},
         {passiva, passiva, meia, meia, "boto_cor_de_rosa"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingDraws draws;
        for (int i = 23; i >= 1; --i) {
            draws.script.push_back(i);  // a shuffle that keeps the table order
        }
        draws.script.insert(draws.script.end(), c.rows.begin(), c.rows.end());
        const GameState s = R::_new_game_from(draws, "lenda", c.deck);
        ASSERT_GE(draws.draws.size(), 23u + 48u * 5u + 1u);
        for (std::size_t k = 23; k + 1 < draws.draws.size(); ++k) {
            EXPECT_TRUE(draws.draws[k].ranged);
            EXPECT_EQ(draws.draws[k].from, 0);
            EXPECT_EQ(draws.draws[k].to, 23);
        }
        EXPECT_FALSE(draws.draws.back().ranged);
        std::vector<std::string> figures;
        for (const std::string& id : s.hands.ai) {
            figures.push_back(R::figure_id(id));
        }
        EXPECT_EQ(figures, c.hand);
        EXPECT_EQ(s.hands.ai.front(), "ai_0__" + c.hand.front());
    }
}

TEST(NewGame, SameSeedSameMatch) {
    EXPECT_EQ(R::new_game(4107, "facil"), R::new_game(4107, "facil"));
    EXPECT_EQ(R::new_game(99, "lenda", STARTER), R::new_game(99, "lenda", STARTER));
    EXPECT_NE(R::new_game(4107, "facil"), R::new_game(4108, "facil"));
}

class SeedZero : public ::testing::Test {
protected:
    void TearDown() override {
        mv::set_clock_override({});
        mv::set_wall_clock_override({});
    }
};

TEST_F(SeedZero, DiffersFromCallToCall) {
    EXPECT_NE(R::new_game(0, "facil").luck_seed, R::new_game(0, "facil").luck_seed);
}

// Two runs read the same microseconds since start; only the wall clock tells them apart.
TEST_F(SeedZero, TakesInTheWallClock) {
    mv::set_clock_override([] { return std::uint64_t{1800}; });
    mv::set_wall_clock_override([] { return std::uint64_t{1'767'225'600'000'000}; });
    const GameState first = R::new_game(0, "lenda");
    EXPECT_EQ(R::new_game(0, "lenda"), first);
    mv::set_wall_clock_override([] { return std::uint64_t{1'767'225'600'000'001}; });
    EXPECT_NE(R::new_game(0, "lenda").luck_seed, first.luck_seed);
}

TEST(NewGame, FreshMatchRecord) {
    const GameState s = R::new_game(4107, "facil", STARTER);
    EXPECT_EQ(s.phase, "active");
    EXPECT_EQ(s.placements, 0);
    EXPECT_EQ(s.state_revision, 0);
    EXPECT_TRUE(std::all_of(s.board.begin(), s.board.end(), [](const auto& c) { return !c; }));
    EXPECT_EQ(s.hands.human.front(), "human_0__caipora_passiva");
    EXPECT_EQ(s.hands.ai, (std::vector<std::string>{
                              "ai_0__caipora_passiva", "ai_1__teiniagua_meia_transformacao",
                              "ai_2__cuca", "ai_3__boto_cor_de_rosa", "ai_4__mula_sem_cabeca"}));
    EXPECT_EQ(R::scores(s), (SideScores{5, 5}));

    // 24 figure entries and 10 hand-card entries, each a copy of its figure's entry.
    EXPECT_EQ(s.catalog.size(), 34u);
    EXPECT_EQ(s.catalog.at("human_2__cuca"), s.catalog.at("cuca"));
    EXPECT_EQ(s.catalog.at("human_2__cuca").id, "cuca");
}

TEST(NewGame, TwoCopiesOfAFigureGetTwoEntries) {
    const GameState s = R::new_game(5, "medio", {"cuca", "cuca", "iara", "boitata", "caipora"});
    EXPECT_EQ(s.catalog.size(), 34u);
    EXPECT_TRUE(s.catalog.count("human_0__cuca"));
    EXPECT_TRUE(s.catalog.count("human_1__cuca"));
}

TEST(NewGame, InvalidDeckDealsFiveDifferentShuffledCards) {
    const std::vector<std::vector<std::string>> decks = {
        {}, {"cuca", "cuca", "cuca", "iara", "boitata"}, {"human_0__cuca"}};
    for (const auto& deck : decks) {
        const GameState s = R::new_game(31, "dificil", deck);
        std::set<std::string> figures;
        for (const std::string& id : s.hands.human) {
            figures.insert(R::figure_id(id));
        }
        EXPECT_EQ(figures.size(), 5u);
        EXPECT_EQ(s.hands.human, R::new_game(31, "dificil", {}).hands.human);
    }
}

TEST(NewGame, OpeningPerLevel) {
    struct Case {
        std::string level;
        std::string difficulty;
        std::string turn;
        std::string method;
        bool resolved;
    };
    const Case cases[] = {
        {"facil", "facil", "ai", "fixed", true},
        {"medio", "medio", "pending", "jokenpo", false},
        {"dificil", "dificil", "pending", "jokenpo", false},
        {"lenda", "lenda", "human", "fixed", true},
        {"x", "medio", "pending", "jokenpo", false},
    };
    for (const Case& c : cases) {
        const GameState s = R::new_game(8, c.level);
        EXPECT_EQ(s.difficulty, c.difficulty) << c.level;
        EXPECT_EQ(s.turn, c.turn) << c.level;
        EXPECT_EQ(s.initiative, (Initiative{c.method, c.resolved})) << c.level;
    }
    const auto& dificil = ProgressionPlan::FIXED_RIVALS.at("dificil");
    EXPECT_EQ(R::new_game(8, "dificil").hands.ai.at(2), "ai_2__" + std::string(dificil[2]));
}

TEST(LegendHand, StarterDeckGetsAtMostPower52) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const GameState s = R::new_game(seed, "lenda", STARTER);
        EXPECT_LE(hand_power(s, s.hands.ai), 52) << seed;
        EXPECT_EQ(s.hands.ai.size(), 5u);
    }
}

TEST(LegendHand, StrongHandStaysWithinNinetyPercent) {
    // Power 100: the rival may spend up to 90.
    const std::vector<std::string> strong = {"caipora_enfurecida", "lobisomem_transformado",
                                             "teiniagua_transformada", "pai_do_mato",
                                             "mula_sem_cabeca"};
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const GameState s = R::new_game(seed, "lenda", strong);
        ASSERT_EQ(hand_power(s, s.hands.human), 100);
        const int power = hand_power(s, s.hands.ai);
        EXPECT_LE(power, 90) << seed;
        EXPECT_GT(power, 70) << seed;  // 48 trials find a hand near the budget
        std::multiset<std::string> figures;
        for (const std::string& id : s.hands.ai) {
            figures.insert(R::figure_id(id));
        }
        for (const std::string& f : figures) {
            EXPECT_LE(static_cast<int>(figures.count(f)), R::copy_limit(f)) << f;
        }
    }
}

TEST(LegendHand, FallbackStartsWeakestAndTakesTheFirstBestSwap) {
    const Catalog& catalog = R::new_game(1, "facil").catalog;
    const std::vector<std::string> weakest = {"caipora_passiva", "caipora_passiva",
                                              "teiniagua_meia_transformacao",
                                              "teiniagua_meia_transformacao", "corpo_seco"};
    struct Case {
        double target;
        std::vector<std::string> hand;
    };
    const Case cases[] = {
        {52.2, weakest},  // the starter deck's budget: no swap fits
        {30.0, weakest},  // a budget below the weakest hand still gives the weakest hand
        // One swap of +2 fits: slot 0 first, and cuca comes before corpo_seco in table order.
        {54.0,
         {"cuca", "caipora_passiva", "teiniagua_meia_transformacao", "teiniagua_meia_transformacao",
          "corpo_seco"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R::_build_legend_budget_hand(catalog, c.target), c.hand) << c.target;
    }
    // A large budget climbs swap by swap to the strongest hand the copy limits allow.
    const auto top = R::_build_legend_budget_hand(catalog, 1000.0);
    int power = 0;
    for (const std::string& id : top) {
        power += R::card_power(catalog.at(id));
    }
    EXPECT_EQ(power, 24 + 21 + 20 + 20 + 20);
}

}  // namespace
}  // namespace mirre
