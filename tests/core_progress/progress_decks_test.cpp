/*
 * Exercises the deck operations of the progress store: create, copy, rename, fill, delete and
 * activate. Most tests start from the store's own first state, with one valid deck named deck_1,
 * and others write a file first to set wins or odd contents. The rule behind most refusals is that
 * an edit may not take away the last valid deck. References returned by open_settled() hold only
 * until the next open, which replaces the store.
 */
#include <gtest/gtest.h>

#include "progress_fixture.h"

namespace {

using mirre::Deck;
using mirre::PlayerProgress;

// A full deck of five made from cards owned without any win, with no more than two copies of a
// card.
const std::vector<std::string> VALID_OTHER = {"cuca", "cuca", "corpo_seco", "corpo_seco",
                                              "caipora_passiva"};

// The first deck is deck_1, so numbering starts at 2, and the number goes into both the id and the
// default name.
TEST_F(ProgressTest, CreateAndCopyNumberNewDecks) {
    PlayerProgress& p = open_settled();
    EXPECT_EQ(p.create_deck(), "deck_2");
    EXPECT_EQ(p.create_deck(), "deck_3");
    EXPECT_EQ(p.get_deck("deck_2"), (Deck{"deck_2", "Novo deck 2", {}, false, true}));
    EXPECT_EQ(p.get_deck("deck_3").name, "Novo deck 3");
    EXPECT_EQ(p.copy_deck("deck_1"), "deck_4");
    EXPECT_EQ(p.get_deck("deck_4"), (Deck{"deck_4", "Deck Inicial · cópia", STARTER, false, true}));
    EXPECT_EQ(p.copy_deck("deck_404"), "");
    // Numbers 2, 3 and 4 are used. The failed copy of deck_404 took no number and did not save.
    EXPECT_EQ(p.next_deck_number, 5);
    EXPECT_EQ(saves, 3);
}

// A name holds 32 characters and " · cópia" takes 8 of them, so 24 are left for the old name.
TEST_F(ProgressTest, CopyNamesStayWithinTheNameLimit) {
    PlayerProgress& p = open_settled();
    ASSERT_TRUE(p.rename_deck("deck_1", std::string(32, 'a')));
    const std::string copy = p.copy_deck("deck_1");
    EXPECT_EQ(p.get_deck(copy).name, std::string(24, 'a') + " · cópia");
    // Here the cut at 24 falls right after the blank, which is dropped, so 23 letters remain
    // before the suffix.
    ASSERT_TRUE(p.rename_deck(copy, std::string(23, 'b') + " c"));
    EXPECT_EQ(p.get_deck(p.copy_deck(copy)).name, std::string(23, 'b') + " · cópia");
    ASSERT_TRUE(p.set_deck_cards(copy, {}));
    ASSERT_TRUE(p.rename_deck(copy, "Fogo"));
    EXPECT_EQ(p.get_deck(p.copy_deck(copy)).name, "Fogo · cópia");
}

TEST_F(ProgressTest, RenameTrimsCutsAndRefusesBlankNames) {
    PlayerProgress& p = open_settled();
    struct Case {
        std::string name;
        bool accepted;
        std::string stored;
    };
    // The rows rename the same deck in turn. A refused name leaves the stored one as it was. In
    // the row with 31 letters the cut at 32 keeps the blank, which is then trimmed. In the last
    // row the broken bytes become U+FFFD at once, so memory and file agree.
    const Case cases[] = {
        {"   \t ", false, "Deck Inicial"},
        {"", false, "Deck Inicial"},
        {"  Sertão  ", true, "Sertão"},
        {"ção" + std::string(37, 'x'), true,
         "ção" + std::string(29, 'x')},  // 40 code points, 32 kept
        {std::string(31, 'y') + " z", true,
         std::string(31, 'y')},                        // the cut leaves no blank at the end
        {"Fogo\xC3 \xFF", true, "Fogo\uFFFD \uFFFD"},  // stored as the file will hold it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p.rename_deck("deck_1", c.name), c.accepted) << c.name;
        EXPECT_EQ(p.get_deck("deck_1").name, c.stored) << c.name;
    }
    EXPECT_FALSE(p.rename_deck("deck_404", "x"));
}

TEST_F(ProgressTest, SetDeckCardsGuards) {
    // Owned cards follow from the wins: one at "facil" gives mula_sem_cabeca and three at "lenda"
    // give caipora_enfurecida, while iara stays unowned.
    write_file(
        current_file("{\"facil\": 1, \"lenda\": 3}", starter_items() + "active_id=\"deck_1\"\n"));
    PlayerProgress& p = open_settled();
    const std::string other = p.create_deck();
    struct Case {
        const char* name;
        std::string deck;
        std::vector<std::string> cards;
        bool accepted;
    };
    // An incomplete deck may be stored as long as another valid one remains, which is why four
    // cards are refused on deck_1 and fewer are accepted on the other deck. The last row leaves
    // that deck complete for the checks after the loop.
    const Case cases[] = {
        {"no such deck", "deck_404", VALID_OTHER, false},
        {"unowned card", other, {"iara"}, false},
        {"six cards",
         other,
         {"cuca", "cuca", "corpo_seco", "corpo_seco", "caipora_passiva", "boto_cor_de_rosa"},
         false},
        {"three cuca", other, {"cuca", "cuca", "cuca"}, false},
        {"two prismatic", other, {"caipora_enfurecida", "caipora_enfurecida"}, false},
        {"hand-card id", other, {"human_0__cuca"}, false},
        {"unknown id", other, {"cucas"}, false},
        {"four on the only valid deck",
         "deck_1",
         {"cuca", "cuca", "corpo_seco", "corpo_seco"},
         false},
        {"incomplete other deck", other, {"cuca", "mula_sem_cabeca", "caipora_enfurecida"}, true},
        {"complete other deck", other, VALID_OTHER, true},
    };
    for (const Case& c : cases) {
        // A full copy, so that a refusal which had already changed part of a deck would show.
        const std::vector<Deck> before = p.decks;
        saves = 0;
        EXPECT_EQ(p.set_deck_cards(c.deck, c.cards), c.accepted) << c.name;
        EXPECT_EQ(saves, c.accepted ? 1 : 0) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(p.decks, before) << c.name;
        }
    }
    EXPECT_EQ(p.get_deck(other).cards, VALID_OTHER);
    // With a second valid deck the active one may become incomplete, and the other takes over.
    EXPECT_TRUE(p.set_deck_cards("deck_1", {"cuca"}));
    EXPECT_EQ(p.active_deck_id, other);
    EXPECT_EQ(p.get_active_deck_cards(), VALID_OTHER);
}

TEST_F(ProgressTest, DeleteDeckGuards) {
    PlayerProgress& p = open_settled();
    EXPECT_FALSE(p.delete_deck("deck_1")) << "the only deck";
    // The new deck has no cards, so it cannot stand in for deck_1 in the next check.
    const std::string empty = p.create_deck();
    EXPECT_FALSE(p.delete_deck("deck_1")) << "the only valid deck, beside an incomplete one";
    EXPECT_FALSE(p.delete_deck("deck_404"));
    saves = 0;
    EXPECT_TRUE(p.delete_deck(empty));
    EXPECT_EQ(saves, 1);

    const std::string second = p.create_deck();
    ASSERT_TRUE(p.set_deck_cards(second, VALID_OTHER));
    ASSERT_TRUE(p.delete_deck("deck_1"));
    EXPECT_EQ(p.active_deck_id, second) << "the first valid deck takes over";
    // The deleted decks had the numbers 1 and 2 and the remaining one has 3.
    EXPECT_EQ(p.next_deck_number, 4) << "numbers are never reused";
}

TEST_F(ProgressTest, ActiveDeckFavouriteAndCopiesOut) {
    PlayerProgress& p = open_settled();
    // An empty deck is not valid and so cannot become the active one.
    const std::string empty = p.create_deck();
    EXPECT_FALSE(p.set_active_deck(empty)) << "not valid";
    EXPECT_FALSE(p.set_active_deck("deck_404"));
    const std::string copy = p.copy_deck("deck_1");
    EXPECT_TRUE(p.set_active_deck(copy));
    EXPECT_EQ(p.active_deck_id, copy);
    EXPECT_TRUE(p.has_valid_deck());
    EXPECT_TRUE(p.active_deck_is_valid());

    EXPECT_TRUE(p.set_deck_favorite("deck_1", true));
    EXPECT_FALSE(p.set_deck_favorite("deck_404", true));
    EXPECT_TRUE(p.get_deck("deck_1").favorite_stored);

    std::vector<Deck> decks = p.get_decks();
    decks[0].cards.clear();
    decks[0].name = "changed";
    EXPECT_EQ(p.decks[0].name, "Deck Inicial");
    EXPECT_EQ(p.decks[0].cards, STARTER);
    EXPECT_TRUE(p.get_deck("deck_404").empty());
}

TEST_F(ProgressTest, ActiveDeckCardsIgnoreOwnership) {
    // With no wins iara is not owned, yet she is still returned. Loading keeps two of her three
    // copies and drops the hand-card id, and two cards are too few for a valid deck.
    write_file(current_file(
        "{}",
        "items=[{\"id\": \"deck_1\", \"cards\": [\"iara\", \"iara\", \"iara\", \"ai_0__cuca\"]}]\n"
        "active_id=\"deck_1\"\n"));
    PlayerProgress& p = open_settled();
    EXPECT_EQ(p.get_active_deck_cards(), (std::vector<std::string>{"iara", "iara"}));
    EXPECT_FALSE(p.active_deck_is_valid());
    EXPECT_FALSE(p.has_valid_deck());
}

TEST_F(ProgressTest, AwkwardDeckNamesRoundTripExactly) {
    // The name is full of characters that have a meaning in the file's own syntax, including a
    // quote, a backslash and a line break.
    const std::string name = "a\"b\\c[d]{e}=f\ng; #h \u00e9";
    {
        // The block ends the life of this reference before the second open destroys the store it
        // points to.
        PlayerProgress& p = open_settled();
        ASSERT_TRUE(p.rename_deck("deck_1", name));
    }
    PlayerProgress& p = open_settled();
    EXPECT_EQ(p.get_deck("deck_1").name, name);
    EXPECT_EQ(saves, 0);
}

}  // namespace
