/*
 * Plays victories against a real progress store in a temporary folder and checks what they unlock:
 * cards, card backs, levels and unseen marks. The fixture opens the store, counts its change
 * signals and hands out match ids, while the base class counts writes to the progress file. Tests
 * set both counters to zero just before the step they measure, so an expected 1 or 0 belongs to
 * that step alone.
 */
#include <gtest/gtest.h>

#include "progress_fixture.h"

namespace {

using mirre::PlayerProgress;
using Cards = std::vector<std::string>;

const std::string FOGO = "assets/ui/collection/backs/fogo.png";
const std::string PREMIUM = "assets/ui/collection/backs/premium.png";

// The store is opened before the signal is connected, since open_settled() creates it. A test that
// opens the store again gets a new object without this connection, so signals stops counting
// there.
class CampaignTest : public ProgressTest {
protected:
    void SetUp() override {
        open_settled();
        progress->notifications_changed.connect([this] { ++signals; });
    }
    // Wins the next match at a level with a fresh match id.
    Cards win(std::string_view level) {
        // The number is raised before use, so the first win of a test has the id "1001", the
        // second "1002".
        return progress->record_victory(level, std::to_string(++match));
    }

    int signals = 0;
    int match = 1000;
};

// Seven wins at one level, one row for each, run on the same store so that the rows build on each
// other.
TEST_F(CampaignTest, WinsAtFacilGrantCardsBacksAndTheNextLevel) {
    struct Step {
        Cards granted;
        std::string unlocked;
        Cards new_backs;
    };
    // The unlocked level is reported only by the win that opens it and is empty again after the
    // next. The mark on the new back stays from the third win on, because nothing here marks it as
    // seen.
    const Step steps[] = {
        {{"mula_sem_cabeca"}, "", {}},
        {{"saci_perere"}, "", {}},
        {{"iara"}, "medio", {FOGO}},
        {{"boitata"}, "", {FOGO}},
        {{"caipora"}, "", {FOGO}},
        {{"lobisomem"}, "", {FOGO}},
        {{}, "", {FOGO}},  // the seventh win still counts
    };
    PlayerProgress& p = *progress;
    int wins = 0;
    for (const Step& step : steps) {
        ++wins;
        SCOPED_TRACE("win " + std::to_string(wins));
        saves = 0;
        signals = 0;
        EXPECT_EQ(win("facil"), step.granted);
        EXPECT_EQ(p.last_unlocked_difficulty, step.unlocked);
        EXPECT_EQ(p.new_backs, step.new_backs);
        EXPECT_EQ(p.wins.at("facil"), wins);
        // A win that grants a card, a back and a level at once still writes the file once and
        // signals once.
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(signals, 1);
        for (const std::string& card : step.granted) {
            EXPECT_TRUE(p.owns_card(card));
            EXPECT_TRUE(p.has_unseen("cards", card));
            EXPECT_TRUE(p.has_unseen("editor", card));
        }
    }
    // The seventh win grants no card, yet its match id is kept like the others.
    EXPECT_EQ(p.rewarded_matches.size(), 7u);
    EXPECT_TRUE(p.difficulty_unlocked("medio"));
    EXPECT_FALSE(p.difficulty_unlocked("dificil"));
    // What was counted is in the file.
    EXPECT_EQ(saved().get_value("campaign", "wins"), mv::Value(mv::ValueMap{{"facil", 7}}));
}

TEST_F(CampaignTest, LendaGrantsItsCardsAndThePremiumBack) {
    // Each level's third win opens the next one.
    const std::pair<const char*, const char*> levels[] = {
        {"facil", "medio"}, {"medio", "dificil"}, {"dificil", "lenda"}};
    // The levels must be climbed in this order, because a win at a locked level is refused.
    for (const auto& [level, opens] : levels) {
        EXPECT_FALSE(progress->difficulty_unlocked(opens));
        for (int i = 0; i < 3; ++i)
            win(level);
        EXPECT_EQ(progress->last_unlocked_difficulty, opens);
        EXPECT_TRUE(progress->difficulty_unlocked(opens));
    }
    // Only the first and third wins grant a card; the fourth brings the premium back instead.
    const Cards expected[] = {{"lobisomem_transformado"}, {}, {"caipora_enfurecida"}, {}, {}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(win("lenda"), expected[i]) << "win " << i + 1;
        EXPECT_TRUE(progress->last_unlocked_difficulty.empty()) << "lenda opens nothing";
        EXPECT_EQ(progress->owns_card_back(PREMIUM), i + 1 >= 4) << "win " << i + 1;
    }
    EXPECT_EQ(progress->new_backs.back(), PREMIUM);
    // The fifth win also meets the condition of four wins, so this shows that the back is not
    // marked as new again.
    EXPECT_EQ(std::count(progress->new_backs.begin(), progress->new_backs.end(), PREMIUM), 1);
}

TEST_F(CampaignTest, RefusedVictoriesChangeNothing) {
    win("facil");
    win("facil");
    win("facil");
    ASSERT_EQ(progress->last_unlocked_difficulty, "medio");
    const std::string before = saved_text();
    struct Case {
        const char* level;
        std::string match_id;
    };
    // "1001" is the id of the first win above. "dificil" is locked because there are no wins at
    // "medio" yet, and "x" and the empty string are no levels.
    const Case cases[] = {
        {"facil", "1001"},                     // counted already
        {"facil", ""},     {"dificil", "77"},  // locked
        {"x", "78"},       {"", "79"},
    };
    for (const Case& c : cases) {
        // Set by hand so that a refused victory can be seen to clear it; otherwise the screen
        // could announce the previous unlock again.
        progress->last_unlocked_difficulty = "medio";
        saves = 0;
        signals = 0;
        EXPECT_TRUE(progress->record_victory(c.level, c.match_id).empty())
            << c.level << " " << c.match_id;
        EXPECT_TRUE(progress->last_unlocked_difficulty.empty());
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(signals, 0);
    }
    EXPECT_EQ(progress->wins.at("facil"), 3);
    EXPECT_EQ(saved_text(), before);
}

// The three wins leave mula_sem_cabeca, saci_perere and iara marked for both cards and editor, and
// FOGO marked for the backs.
TEST_F(CampaignTest, MarksAreSeenOnceAndSignalOnce) {
    win("facil");
    win("facil");
    win("facil");
    PlayerProgress& p = *progress;
    EXPECT_TRUE(p.has_unseen());
    EXPECT_TRUE(p.has_unseen("backs", FOGO));
    EXPECT_FALSE(p.has_unseen("backs", PREMIUM));
    struct Case {
        const char* category;
        const char* id;
        bool removes;
    };
    // The rows depend on their order: the first takes iara's card mark, so the second finds
    // nothing to remove. Her editor mark is separate and is still there for its own row. "all" is
    // no way to clear a card mark, so mula_sem_cabeca stays marked.
    const Case cases[] = {
        {"cards", "iara", true},   {"cards", "iara", false},          {"cards", "cuca", false},
        {"x", FOGO.c_str(), true},  // any other category works on the backs
        {"editor", "iara", true},  {"all", "mula_sem_cabeca", false},
    };
    for (const Case& c : cases) {
        saves = 0;
        signals = 0;
        p.mark_seen(c.category, c.id);
        EXPECT_EQ(saves, c.removes ? 1 : 0) << c.category << " " << c.id;
        EXPECT_EQ(signals, c.removes ? 1 : 0) << c.category << " " << c.id;
    }
    // The table already removed iara and the back, so these two are the last marks that count for
    // "all".
    p.mark_seen("cards", "mula_sem_cabeca");
    p.mark_seen("cards", "saci_perere");
    EXPECT_FALSE(p.has_unseen("all"));
    EXPECT_FALSE(p.has_unseen());
    EXPECT_TRUE(p.has_unseen("editor")) << "editor marks remain but do not count for all";
    EXPECT_TRUE(p.has_unseen("editor", "saci_perere"));
    EXPECT_FALSE(p.has_unseen("editor", "iara"));
}

TEST_F(CampaignTest, CardBacksFollowWins) {
    PlayerProgress& p = *progress;
    EXPECT_TRUE(p.set_card_back(std::string(PlayerProgress::BASIC_CARD_BACK)));
    EXPECT_FALSE(p.set_card_back(FOGO));
    EXPECT_FALSE(p.set_card_back("assets/ui/collection/backs/other.png"));
    win("facil");
    win("facil");
    win("facil");
    saves = 0;
    EXPECT_TRUE(p.set_card_back(FOGO));
    EXPECT_EQ(p.selected_card_back, FOGO);
    EXPECT_EQ(saves, 1);
    // "lenda" opens only after three wins at "medio" and then three at "dificil".
    for (int i = 0; i < 3; ++i)
        win("medio");
    for (int i = 0; i < 3; ++i)
        win("dificil");
    for (int i = 0; i < 3; ++i)
        win("lenda");
    EXPECT_FALSE(p.set_card_back(PREMIUM)) << "three wins at lenda";
    win("lenda");
    EXPECT_TRUE(p.set_card_back(PREMIUM));
    EXPECT_EQ(PlayerProgress::card_back_hint(PREMIUM), "Vença 4 vezes em Lenda");
    EXPECT_EQ(PlayerProgress::card_back_hint(std::string(PlayerProgress::BASIC_CARD_BACK)),
              "Verso inicial");
    // A path that is no known back has an empty hint.
    EXPECT_EQ(PlayerProgress::card_back_hint("x"), "");
}

TEST_F(CampaignTest, TutorialFlags) {
    PlayerProgress& p = *progress;
    EXPECT_FALSE(p.consume_tutorial_launch());
    p.request_tutorial_launch();
    EXPECT_TRUE(p.consume_tutorial_launch());
    EXPECT_FALSE(p.consume_tutorial_launch());
    EXPECT_EQ(saves, 0) << "the request lives in memory only";

    // The skip and the completion save once each and the request does not, which makes two.
    // Completing also drops the pending request, so the tutorial does not start again.
    p.record_tutorial_skip();
    p.request_tutorial_launch();
    p.complete_tutorial();
    EXPECT_FALSE(p.consume_tutorial_launch());
    EXPECT_EQ(saves, 2);

    // A new store reads the same folder, so the flags below come from the file.
    open_settled();
    EXPECT_TRUE(progress->tutorial_completed);
    EXPECT_EQ(progress->tutorial_skip_count, 1);
    EXPECT_FALSE(progress->consume_tutorial_launch());
}

}  // namespace
