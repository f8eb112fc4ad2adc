/*
 * Starts the progress store on a given file text, or on no file at all, and checks what it loads,
 * repairs and writes back. A test puts the text in place, calls open(), then reads the returned
 * PlayerProgress beside the file on disk. The fixture shares two records of side effects: saves
 * counts writes, and deferred holds calls that wait for run_deferred(). Order matters: the text
 * must exist before open(), and saves goes back to 0 right before a step whose writes are counted.
 * Text that an earlier start already repaired must load without another save.
 */
#include <gtest/gtest.h>

#include "progress_fixture.h"

namespace {

using mirre::Deck;
using mirre::PlayerProgress;

TEST_F(ProgressTest, FirstStartWithoutAFile) {
    PlayerProgress& p = open();
    ASSERT_EQ(p.decks.size(), 1u);
    EXPECT_EQ(p.decks[0], (Deck{"deck_1", "Deck Inicial", STARTER, false, false}));
    EXPECT_EQ(p.active_deck_id, "deck_1");
    // The first deck took number 1 for its id, so the next one to be created is deck_2.
    EXPECT_EQ(p.next_deck_number, 2);
    EXPECT_TRUE(p.wins.empty());
    EXPECT_TRUE(p.new_cards.empty());
    EXPECT_TRUE(p.new_editor_cards.empty());
    EXPECT_TRUE(p.new_backs.empty());
    EXPECT_FALSE(p.tutorial_completed);
    EXPECT_EQ(p.tutorial_skip_count, 0);
    EXPECT_EQ(p.selected_card_back, PlayerProgress::BASIC_CARD_BACK);
    EXPECT_GE(saves, 1);
    // There was no earlier file to preserve, so this start must not leave a backup even though it
    // saves.
    EXPECT_FALSE(mv::file_exists(backup_path()));
    // The first deck is stored without a favourite key, both versions at 1.
    const mv::ConfigFile file = saved();
    EXPECT_EQ(file.get_value("decks", "items").as_list().at(0).as_map().contains("favorite"),
              false);
    EXPECT_EQ(file.get_value("notifications", "version"), mv::Value(1));
    EXPECT_EQ(file.get_value("campaign", "version"), mv::Value(1));
    EXPECT_EQ(deferred.size(), 1u) << "the marks migration also runs without a file";
}

TEST_F(ProgressTest, SaveWritesEverySectionAndKeyInOrder) {
    open_settled();
    // Comparing the whole text pins section order, key order and spacing at once, so adding or
    // moving a key breaks this test on purpose. The deck record shows no favorite key because the
    // flag is false.
    EXPECT_EQ(
        saved_text(),
        "[notifications]\nversion=1\ncards=[]\neditor_cards=[]\nbacks=[]\n\n"
        "[campaign]\nversion=1\nwins={}\nrewarded_matches=[]\n\n"
        "[collection]\ncard_back=\"assets/ui/collection/backs/modal.png\"\n\n"
        "[onboarding]\ntutorial_completed=false\ntutorial_skip_count=0\n\n"
        "[decks]\nitems=[{\"id\": \"deck_1\", \"name\": \"Deck Inicial\", \"cards\": "
        "[\"caipora_passiva\", "
        "\"teiniagua_meia_transformacao\", \"cuca\", \"corpo_seco\", \"boto_cor_de_rosa\"]}]\n"
        "active_id=\"deck_1\"\nnext_number=2\n");
    // A second start reads what the first wrote and has nothing to change.
    const std::string first = saved_text();
    open_settled();
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(saved_text(), first);
}

// The [campaign] section has wins but no version key, which is what marks the file as older than
// version 1. One win at "facil" owns mula_sem_cabeca but not iara, and both decks list iara, so
// both must change.
const char* const PRE_CAMPAIGN_FILE =
    "[notifications]\nversion=1\ncards=[]\neditor_cards=[]\nbacks=[]\n\n"
    "[campaign]\nwins={\"facil\": 1}\n\n"
    "[decks]\nitems=[{\"id\": \"deck_1\", \"name\": \"Meu deck\", \"cards\": [\"iara\", "
    "\"cuca\"]}, "
    "{\"id\": \"deck_2\", \"name\": \"Outro\", \"cards\": [\"iara\", \"mula_sem_cabeca\", "
    "\"cuca\"], "
    "\"favorite\": true}]\nactive_id=\"deck_2\"\nnext_number=3\n";

TEST_F(ProgressTest, PreCampaignFileIsBackedUpThenMigrated) {
    write_file(PRE_CAMPAIGN_FILE);
    PlayerProgress& p = open();
    // The backup equals the old text exactly, so it has to be copied before the migrated progress
    // is saved over the file.
    EXPECT_EQ(read_bytes(backup_path()), PRE_CAMPAIGN_FILE) << "byte for byte";
    ASSERT_EQ(p.decks.size(), 2u);
    EXPECT_EQ(p.decks[0].cards, STARTER);
    // Dropping iara leaves two cards, too few for a valid deck, and that is why the active id
    // moves from deck_2 to deck_1 below. The deck itself stays, with its favourite flag.
    EXPECT_EQ(p.decks[1].cards, (std::vector<std::string>{"mula_sem_cabeca", "cuca"}))
        << "iara is not owned";
    EXPECT_TRUE(p.decks[1].favorite);
    EXPECT_EQ(p.active_deck_id, "deck_1") << "deck_2 is no longer valid";
    EXPECT_EQ(saved().get_value("campaign", "version"), mv::Value(1));

    // The next start finds version 1 and leaves the backup alone.
    std::ofstream(backup_path(), std::ios::binary) << "marker";
    open_settled();
    // A second backup would overwrite the marker, and the copy of the real old file would be lost
    // the same way.
    EXPECT_EQ(read_bytes(backup_path()), "marker");
    EXPECT_EQ(saves, 0);
}

// Two repairs are checked apart. The rename needs id deck_1 and a known old name, compared without
// regard to case; "Meu primeiro deck!" fails on the extra mark and deck_2 fails on the id. The
// card swap also needs the LEGACY list, so a renamed deck holding only cuca keeps cuca.
TEST_F(ProgressTest, LegacyStarterDeckIsRenamedInAnyLetterCase) {
    struct Case {
        const char* id;
        const char* name;
        std::vector<std::string> cards;
        std::string expected_name;
        std::vector<std::string> expected_cards;
    };
    const Case cases[] = {
        {"deck_1", "MEU PRIMEIRO DECK", LEGACY, "Deck Inicial", STARTER},
        {"deck_1", "deck inicial", LEGACY, "Deck Inicial", STARTER},
        {"deck_1", "Meu Primeiro Deck", {"cuca"}, "Deck Inicial", {"cuca"}},
        {"deck_1",
         "Deck Inicial",
         {"saci_perere", "mula_sem_cabeca", "iara", "boitata", "caipora"},
         "Deck Inicial",
         {"saci_perere", "mula_sem_cabeca", "iara", "boitata", "caipora"}},
        {"deck_2", "MEU PRIMEIRO DECK", LEGACY, "MEU PRIMEIRO DECK", LEGACY},
        {"deck_1", "Meu primeiro deck!", LEGACY, "Meu primeiro deck!", LEGACY},
    };
    for (const Case& c : cases) {
        // Builds the inside of a quoted list. The string is empty only for the first card, so that
        // card gets no leading comma.
        std::string cards;
        for (const std::string& card : c.cards)
            cards += (cards.empty() ? "\"" : ", \"") + card + "\"";
        // A valid deck beside it keeps the active-deck repair out of the picture.
        write_file(
            current_file("{\"facil\": 6}",
                         std::string("items=[{\"id\": \"") + c.id + "\", \"name\": \"" + c.name +
                             "\", \"cards\": [" + cards +
                             "]}, {\"id\": \"deck_9\", \"name\": \"x\", "
                             "\"cards\": [\"cuca\", \"cuca\", \"iara\", \"iara\", \"boitata\"]}]\n"
                             "active_id=\"deck_9\"\nnext_number=10\n"));
        PlayerProgress& p = open();
        SCOPED_TRACE(std::string(c.id) + " " + c.name);
        EXPECT_EQ(p.decks[0].name, c.expected_name);
        EXPECT_EQ(p.decks[0].cards, c.expected_cards);
    }
}

// Entries without a usable id are dropped: no id, not a record, empty id. In deck_1 the unknown
// "nada" and the number 7 go, cuca stops at two copies and caipora_enfurecida at one. With
// corpo_seco and iara the list reaches five, so boitata and caipora after it do not enter.
TEST_F(ProgressTest, DeckEntriesAreRepairedWhileLoading) {
    write_file(current_file(
        "{\"lenda\": 0}",
        "items=[{\"name\": \"no id\"}, \"not a record\", {\"id\": \"\", \"name\": \"empty id\"}, "
        "{\"id\": \"deck_1\", \"name\": \"  Espaçado \\t\", \"cards\": [\"human_0__cuca\", "
        "\"nada\", \"cuca\", "
        "\"cuca\", \"cuca\", \"caipora_enfurecida\", \"caipora_enfurecida\", 7, \"corpo_seco\", "
        "\"iara\", "
        "\"boitata\", \"caipora\"]}, {\"id\": "
        "\"deck_2\"}]\nactive_id=\"deck_1\"\nnext_number=3\n"));
    PlayerProgress& p = open();
    ASSERT_EQ(p.decks.size(), 2u);
    EXPECT_EQ(p.decks[0].name, "Espaçado");
    EXPECT_EQ(p.decks[0].cards, (std::vector<std::string>{"cuca", "cuca", "caipora_enfurecida",
                                                          "corpo_seco", "iara"}));
    // A record with only an id is still kept, and each missing field gets its default.
    EXPECT_EQ(p.decks[1].name, "Meu deck");
    EXPECT_TRUE(p.decks[1].cards.empty());
    EXPECT_FALSE(p.decks[1].favorite);
}

TEST_F(ProgressTest, EditorMarksFillWhenTheKeyIsMissing) {
    struct Case {
        const char* name;
        std::string notifications;
        std::vector<std::string> editor_marks;
    };
    // A missing key and a value that is not a list both mean the marks were never stored, so they
    // are filled with the cards won, here two for two wins at "facil". An empty list is a real
    // answer, nothing left to mark, and must not be refilled.
    const Case cases[] = {
        {"key missing", "cards=[]\nbacks=[]\n", {"mula_sem_cabeca", "saci_perere"}},
        {"key of another kind",
         "cards=[]\neditor_cards=\"cuca\"\nbacks=[]\n",
         {"mula_sem_cabeca", "saci_perere"}},
        {"key present and empty", "cards=[]\neditor_cards=[]\nbacks=[]\n", {}},
        {"key present", "cards=[]\neditor_cards=[\"iara\"]\nbacks=[]\n", {"iara"}},
    };
    for (const Case& c : cases) {
        write_file(current_file("{\"facil\": 2}", starter_items() + "active_id=\"deck_1\"\n",
                                c.notifications));
        EXPECT_EQ(open().new_editor_cards, c.editor_marks) << c.name;
    }
}

// The empty [notifications] section has no version, so the marks are rebuilt from the wins: three
// at "facil" and three at "medio" give six cards and two backs. They are in memory at once, but
// the write is only queued. The absent [collection] section does not cause a save either.
TEST_F(ProgressTest, MarksMigrationSavesAtTheEndOfTheFrame) {
    write_file(
        "[notifications]\n\n[campaign]\nversion=1\nwins={\"facil\": 3, \"medio\": 3}\n\n[decks]\n" +
        starter_items() + "active_id=\"deck_1\"\nnext_number=2\n");
    PlayerProgress& p = open();
    EXPECT_EQ(p.new_cards, (std::vector<std::string>{"mula_sem_cabeca", "saci_perere", "iara",
                                                     "bicho_papao", "mapinguari", "curupira"}));
    EXPECT_EQ(p.new_backs, (std::vector<std::string>{"assets/ui/collection/backs/fogo.png",
                                                     "assets/ui/collection/backs/folha.png"}));
    EXPECT_EQ(saves, 0) << "nothing else asked for a save";
    ASSERT_EQ(deferred.size(), 1u);
    p.mark_seen("cards", "iara");  // a change before the frame ends is in the deferred save too
    // Clears any save made by mark_seen, so the count below belongs to the deferred call alone.
    saves = 0;
    run_deferred();
    EXPECT_EQ(saves, 1);
    const mv::ConfigFile file = saved();
    EXPECT_EQ(file.get_value("notifications", "version"), mv::Value(1));
    // Six marks less the seen iara. The deferred save writes the state at the time it runs, not a
    // copy taken when it was queued.
    EXPECT_EQ(file.get_value("notifications", "cards").as_list().size(), 5u);
}

// The queued call outlives the store, so it has to notice that the store is gone instead of using
// it. The reference from open() is not kept here, as it would not survive the reset.
TEST_F(ProgressTest, DeferredSaveOfAGoneStoreDoesNothing) {
    open();
    progress.reset();
    saves = 0;
    run_deferred();
    EXPECT_EQ(saves, 0);
}

TEST_F(ProgressTest, CardBackFallsBackWhenNotOwnedOrUnknown) {
    struct Case {
        const char* back;
        const char* wins;
        std::string expected;
        bool saves;
    };
    // The premium back needs four wins at "lenda": with three it falls back and the repair is
    // saved, with four it stays. An unknown path also falls back, but only in memory, so the file
    // keeps it.
    const Case cases[] = {
        {"assets/ui/collection/backs/premium.png", "{\"lenda\": 3}",
         std::string(PlayerProgress::BASIC_CARD_BACK), true},
        {"assets/ui/collection/backs/premium.png", "{\"lenda\": 4}",
         "assets/ui/collection/backs/premium.png", false},
        {"assets/ui/collection/backs/other.png", "{}", std::string(PlayerProgress::BASIC_CARD_BACK),
         false},
    };
    for (const Case& c : cases) {
        std::string text = current_file(c.wins, starter_items() + "active_id=\"deck_1\"\n");
        const std::string basic = "card_back=\"assets/ui/collection/backs/modal.png\"";
        // The text from current_file must contain exactly this card_back line. If it did not, find
        // would return npos and replace would throw std::out_of_range.
        text.replace(text.find(basic), basic.size(), std::string("card_back=\"") + c.back + "\"");
        write_file(text);
        saves = 0;
        PlayerProgress& p = open();
        EXPECT_EQ(p.selected_card_back, c.expected) << c.back << " " << c.wins;
        EXPECT_EQ(saves > 0, c.saves) << c.back << " " << c.wins;
    }
}

// The stored active deck is kept only if it is valid. Otherwise the first valid deck takes over,
// and with no valid deck the first in the list does, so the active id still names an existing
// deck.
TEST_F(ProgressTest, ActiveDeckIsRepairedOnLoad) {
    struct Case {
        const char* name;
        std::string decks;
        std::string expected_active;
    };
    // The wins are empty in these cases, so the list uses starter cards only, with pairs to reach
    // five.
    const std::string valid =
        "[\"cuca\", \"cuca\", \"corpo_seco\", \"corpo_seco\", \"caipora_passiva\"]";
    const Case cases[] = {
        {"only deck_1, empty, old name",
         "items=[{\"id\": \"deck_1\", \"name\": \"Meu primeiro deck\", \"cards\": []}]\n",
         "deck_1"},
        {"unknown active id",
         "items=[{\"id\": \"deck_4\", \"cards\": []}, {\"id\": \"deck_5\", \"cards\": " + valid +
             "}]\nactive_id=\"deck_9\"\n",
         "deck_5"},
        {"active deck invalid",
         "items=[{\"id\": \"deck_4\", \"cards\": " + valid +
             "}, {\"id\": \"deck_5\", \"cards\": []}]\nactive_id=\"deck_5\"\n",
         "deck_4"},
        {"no valid deck",
         "items=[{\"id\": \"deck_4\", \"cards\": []}, {\"id\": \"deck_5\", \"cards\": []}]\n"
         "active_id=\"deck_5\"\n",
         "deck_4"},
    };
    for (const Case& c : cases) {
        write_file(current_file("{}", c.decks));
        PlayerProgress& p = open();
        EXPECT_EQ(p.active_deck_id, c.expected_active) << c.name;
        expect_invariants(p);
    }
    // The store still holds the last case, where no deck was valid: the repair picks deck_4
    // without adding or removing decks.
    EXPECT_EQ(progress->decks.size(), 2u);
}

}  // namespace
