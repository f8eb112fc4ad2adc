/*
 * Drives the collection catalogue in its editor mode and checks both what the screen shows and
 * what the progress store holds afterwards. A test describes a starting state in a
 * CatalogSnapshot, opens an editor on it, then acts through key, mouse and touch input or straight
 * through _add_card and _remove_card. Edits gather in the catalogue's draft, and the store's decks
 * change when a save goes through, from the prompt that cancel opens or from the finish button.
 * Tests that open several editors share one scene, store and closes counter, so they free an
 * editor and step a frame before opening the next.
 */
#include "collection_fixture.h"
#include "engine/base/rng.h"
#include "engine/platform/project_settings.h"

namespace mirre {
namespace {

using testing_ui::CollectionTest;
using Ids = std::vector<std::string>;

class EditorTest : public CollectionTest {
protected:
    // An empty deck id stands for a new deck that the store does not hold yet. The filter set here
    // matters little to tests that call _add_card, which needs no visible cell; the test that
    // presses cells sets its own filter first.
    CatalogSnapshot all_cards(std::string deck = {}) {
        CatalogSnapshot s;
        s.mode = "editor";
        s.deck_id = std::move(deck);
        s.filter = 1;  // the prismatic ones
        return s;
    }
    // A new deck's editor showing every card ("PRISMÁTICAS" would hide the others).
    CollectionCatalog* open_new(int filter = 2) {
        CatalogSnapshot s;
        s.mode = "editor";
        s.filter = filter;
        return open("editor", {}, false, s);
    }
};

// The refusals have a fixed order: ownership first, then the copy limit of the card, then the size
// of the deck. The two "before full" cases hold five cards already, so two rules apply at once and
// the message shows which one was asked first.
TEST_F(EditorTest, AddRulesRefuseInOrderAndExplain) {
    own_more_cards();
    struct Case {
        const char* name;
        Ids draft;
        std::string card;
        std::string status;  // empty: accepted
    };
    const Case cases[] = {
        {"unowned", {}, "curupira", "Vença os rivais para liberar esta carta."},
        {"unowned before full",
         {"cuca", "iara", "saci_perere", "boitata", "caipora"},
         "curupira",
         "Vença os rivais para liberar esta carta."},
        {"second prismatic",
         {"lobisomem_transformado"},
         "lobisomem_transformado",
         "Limite: uma cópia desta prismática."},
        {"third ordinary", {"cuca", "cuca"}, "cuca", "Limite: duas cópias desta carta."},
        {"limit before full",
         {"cuca", "cuca", "iara", "saci_perere", "boitata"},
         "cuca",
         "Limite: duas cópias desta carta."},
        {"sixth card",
         {"cuca", "iara", "saci_perere", "boitata", "caipora"},
         "lobisomem",
         "Deck completo. Remova uma carta para trocar."},
        {"second ordinary", {"cuca"}, "cuca", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogSnapshot s = all_cards();
        // The snapshot puts the draft in place without going through the add rules, so a case can
        // begin with a full deck. The dirty flag is left at its default, which is why a refused
        // card must still leave the editor unchanged further down.
        s.draft = c.draft;
        CollectionCatalog* catalog = open("editor", {}, false, s);
        catalog->_add_card(c.card);
        harness.step();
        EXPECT_EQ(catalog->status_text(), c.status);
        // An accepted card goes to the end of the draft, and a refused one leaves it alone. For
        // "second ordinary" the draft {cuca} becomes {cuca, cuca} with two strip rows; for "third
        // ordinary" it stays at two.
        Ids expected = c.draft;
        if (c.status.empty())
            expected.push_back(c.card);
        EXPECT_EQ(catalog->draft(), expected);
        EXPECT_EQ(catalog->strip_rows().size(), expected.size());
        EXPECT_EQ(catalog->dirty(), c.status.empty());
        catalog->queue_free();
        harness.step();
    }
}

TEST_F(EditorTest, CellsAtTheirLimitAreDisabledAndCountTheirCopies) {
    own_more_cards();
    CatalogSnapshot s = all_cards();
    s.filter = 0;
    CollectionCatalog* catalog = open("editor", {}, false, s);
    press(*catalog->cell("cuca"));
    press(*catalog->cell("cuca"));
    EXPECT_EQ(catalog->draft(), Ids({"cuca", "cuca"}));
    CatalogChoice* cuca = catalog->cell("cuca");
    EXPECT_TRUE(cuca->is_disabled());
    EXPECT_FALSE(cuca->can_drag);
    EXPECT_EQ(cuca->tooltip_text(), "2 / 2 cópias no deck");
    // The draft already holds two copies, so a press that got through would have to show up as a
    // third entry or as a refusal. The finish button is disabled for another reason: two cards are
    // short of the five it needs.
    press(*cuca);
    EXPECT_EQ(catalog->draft().size(), 2u) << "a disabled cell does not react";
    EXPECT_TRUE(catalog->finish_button()->is_disabled());

    // This card is limited to a single copy, so one press is enough to disable its cell and give
    // "1 / 1". The cell of a card with no copy in the draft has an empty tooltip.
    press(*catalog->cell("lobisomem_transformado"));
    EXPECT_TRUE(catalog->cell("lobisomem_transformado")->is_disabled());
    EXPECT_EQ(catalog->cell("lobisomem_transformado")->tooltip_text(), "1 / 1 cópias no deck");
    EXPECT_EQ(catalog->cell("iara")->tooltip_text(), "");

    // A tap on a strip row takes the first copy of that card out.
    press(*catalog->strip_rows().front());
    // The draft was {cuca, cuca, lobisomem_transformado}. Removing the first row leaves one cuca,
    // which is below its limit of two, so its cell takes presses again and the counter falls from
    // 3 to 2.
    EXPECT_EQ(catalog->draft(), Ids({"cuca", "lobisomem_transformado"}));
    EXPECT_FALSE(catalog->cell("cuca")->is_disabled());
    auto* count = catalog->root()->find_child_as<mv::Label>("DeckCount");
    EXPECT_EQ(count->text(), "2 / 5 CARTAS");
}

TEST_F(EditorTest, SavingFollowsTheDeckRules) {
    own_more_cards();
    const Ids five = {"cuca", "iara", "saci_perere", "boitata", "caipora"};
    struct Case {
        const char* name;
        bool new_deck;
        Ids draft;
        std::string typed_name;
        std::string expected_name;  // of the saved deck; empty: nothing saved
        std::string notice;         // the refusal's title
    };
    // The order of the cases matters, because the saves add up in one store. The blank-name case
    // adds a second complete deck, after which cutting the first deck to four cards would no
    // longer leave the player without one. In the awkward name, "sem" ends at code point 31 and
    // the blank after it is the 32nd, so the saved name has 31.
    const Case cases[] = {
        // First, while the starting deck is the only complete one.
        {"only complete deck cut to four",
         false,
         {"cuca", "iara", "saci_perere", "boitata"},
         "Menor",
         "",
         "PRESERVE UM DECK COMPLETO"},
        {"new deck, blank name", true, five, "   ", "Novo deck", ""},
        {"new deck, name trimmed", true, {"cuca"}, "  Mata  ", "Mata", ""},
        // The field keeps the first 32 code points (quotes, brackets and emoji as typed); the
        // blank that ends them is trimmed.
        {"new deck, awkward name",
         true,
         {"iara"},
         "\"Mata\" [=] \\ Fogo 🔥 da Mula sem Cabeça ok",
         "\"Mata\" [=] \\ Fogo 🔥 da Mula sem",
         ""},
        {"new deck of a locked card", true, {"cuca", "curupira"}, "X", "", "CARTA BLOQUEADA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ids before_ids = deck_ids();
        // Both records are copies taken before the editor opens, so they can be compared with the
        // store after the save has changed it or been refused.
        const std::vector<Deck> before = progress->decks;
        const std::string deck = c.new_deck ? std::string() : progress->decks.front().id;
        CatalogSnapshot s = all_cards(deck);
        s.draft = c.draft;
        // The draft comes from the snapshot and not from presses, so the change has to be declared
        // here. Without it cancel would close the editor at once and there would be no SaveDraft
        // button to press.
        s.dirty = true;
        s.name = std::string(c.typed_name);
        // The counter runs on across cases, and the successful ones each add a close, so it starts
        // again from zero here.
        closes = 0;
        CollectionCatalog* catalog = open("editor", deck, false, s);
        cancel();
        ASSERT_TRUE(catalog->notice_open());
        press(*notice_button(*catalog, "SaveDraft"));
        if (c.notice.empty()) {
            EXPECT_EQ(closes, 1);
            // The cases that expect a save all start from a new deck, so the store must grow by
            // exactly one, at the end of the list. The size is asserted first because the next
            // lines read back().
            ASSERT_EQ(progress->decks.size(), before.size() + 1);
            EXPECT_EQ(progress->decks.back().name, c.expected_name);
            EXPECT_EQ(progress->decks.back().cards, c.draft);
        } else {
            // A refusal keeps the editor open with the draft, the name as typed and the dirty flag
            // intact, so the player can mend the deck and try again. The same notice now carries
            // the reason as its title.
            EXPECT_EQ(closes, 0);
            EXPECT_EQ(notice_title(*catalog), c.notice);
            EXPECT_EQ(progress->decks, before) << "the store is untouched";
            EXPECT_EQ(deck_ids(), before_ids) << "no deck is left behind";
            EXPECT_EQ(catalog->draft(), c.draft);
            EXPECT_TRUE(catalog->dirty());
            EXPECT_EQ(catalog->name_field()->text(), c.typed_name);
        }
        catalog->queue_free();
        harness.step();
    }
    // What was saved reads back from the file unchanged.
    PlayerProgress::Options options;
    // A second store pointed at the same folder has to get its decks from the file, so the
    // comparison covers writing and reading and not just the copy in memory.
    options.folder = progress->save_path().parent_path();
    EXPECT_EQ(PlayerProgress(options).decks, progress->decks);
}

TEST_F(EditorTest, ReducedMotionDropsTheFlyInButNotTheHoldReveal) {
    own_more_cards();
    set_reduced_motion(true);
    CollectionCatalog* catalog = open_new();
    press(*catalog->cell("iara"));
    EXPECT_EQ(catalog->draft(), Ids{"iara"});
    EXPECT_EQ(catalog->root()->find_child("SelectionFlyIn"), nullptr);
    EXPECT_EQ(catalog->strip_rows().front()->modulate().a, 1.0f);
    catalog->queue_free();
    harness.step();

    // The second half needs touch input, so the preview setting and the smaller window are in
    // place before the new editor is built. The scene is given the window's size as well, to keep
    // the touch positions and the layout in agreement.
    mv::ProjectSettings::get().mobile_preview = true;
    harness.resize_window({960, 540});
    scene->set_size({960, 540});
    catalog = open_new();
    CatalogChoice* cell = catalog->cell("cuca");
    harness.touch_down(0, cell->global_rect().center());
    harness.step();
    // The picture appears somewhere between 1.9 and 2.05 seconds of holding, as the touch test
    // below brackets it. At 2.05 its reveal is still under way, and 0.3 seconds later it has
    // finished, although reduced motion is on.
    harness.step_seconds(2.05);
    mv::Control* picture = cell->touch_preview();
    ASSERT_NE(picture, nullptr);
    EXPECT_LT(picture->modulate().a, 1.0f) << "still revealing";
    harness.step_seconds(0.3);
    EXPECT_EQ(picture->modulate().a, 1.0f);
    EXPECT_NEAR(picture->scale().x, 1.0f, 1e-3f);
    // The cell at its limit stops listening: the finger and the picture are dropped.
    catalog->_add_card("cuca");
    // The second copy brings cuca to its limit of two while the finger is still down. The cell
    // then drops its picture, so the pointer taken above must not be read after this.
    catalog->_add_card("cuca");
    harness.step();
    EXPECT_FALSE(catalog->cell("cuca")->tracking_touch());
    EXPECT_EQ(catalog->cell("cuca")->touch_preview(), nullptr);
    harness.touch_up(0, cell->global_rect().center());
    harness.step();
}

// The extra cards are deliberately not granted here: iara has to stay locked for the save to be
// refused.
TEST_F(EditorTest, StoredDeckWithALockedCardKeepsItsNameAndSaysWhy) {
    const std::string deck = progress->create_deck();
    // A file from elsewhere: the store holds a card the player has not earned.
    for (Deck& d : progress->decks)
        if (d.id == deck) {
            // Writing to the store's deck directly bypasses the editor's ownership check, which
            // would never let iara into a draft through _add_card.
            d.cards = {"cuca", "iara"};
            d.name = "Antigo";
        }
    CollectionCatalog* catalog = open("editor", deck);
    EXPECT_EQ(catalog->draft(), Ids({"cuca", "iara"}));
    catalog->name_field()->grab_focus();
    harness.type_text(U"!");
    harness.step();
    EXPECT_TRUE(catalog->dirty());
    cancel();
    press(*notice_button(*catalog, "SaveDraft"));
    EXPECT_EQ(notice_title(*catalog), "CARTA BLOQUEADA");
    // The refusal covers the whole save: the stored name does not change even though only the
    // cards were at fault, while the field keeps the edited text.
    EXPECT_EQ(progress->get_deck(deck).name, "Antigo");
    EXPECT_EQ(catalog->name_field()->text(), "Antigo!");

    // Taking the locked card out lets the draft be saved with the edited name.
    press(*notice_button(*catalog, "NoticeClose"));
    // The notice had to be closed first to get back to editing, and a new cancel then brings up
    // the prompt for another attempt. One card is enough to save here, because the starting deck
    // remains complete.
    catalog->_remove_card("iara");
    harness.step();
    cancel();
    press(*notice_button(*catalog, "SaveDraft"));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(progress->get_deck(deck).name, "Antigo!");
    EXPECT_EQ(progress->get_deck(deck).cards, Ids({"cuca"}));
}

TEST_F(EditorTest, ClosingAsksOnlyAfterAChange) {
    own_more_cards();
    CollectionCatalog* catalog = open_new();
    cancel();
    EXPECT_EQ(closes, 1) << "nothing changed: closes at once";
    catalog->queue_free();
    harness.step();

    // DESCARTAR on a new deck leaves no deck behind.
    closes = 0;
    const std::vector<Deck> before = progress->decks;
    catalog = open_new();
    press(*catalog->cell("cuca"));
    EXPECT_TRUE(catalog->dirty());
    cancel();
    // The title depends on the size of the draft: one card gives this one, while the five-card
    // deck at the end of the test is asked about saving its changes.
    EXPECT_EQ(notice_title(*catalog), "DECK INCOMPLETO");
    // The prompt's own close returns to editing.
    cancel();
    EXPECT_FALSE(catalog->notice_open());
    EXPECT_EQ(closes, 0);
    // Closing the prompt did not discard the draft, so the editor is still dirty and cancel has to
    // ask a second time.
    cancel();
    press(*notice_button(*catalog, "DiscardDraft"));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(progress->decks, before);
    catalog->queue_free();
    harness.step();

    // Only the name edited is a change; five cards ask "SALVAR ALTERAÇÕES?".
    const std::string deck = progress->decks.front().id;
    catalog = open("editor", deck);
    catalog->name_field()->grab_focus();
    harness.type_text(U"x");
    harness.step();
    cancel();
    EXPECT_EQ(notice_title(*catalog), "SALVAR ALTERAÇÕES?");
    EXPECT_EQ(notice_button(*catalog, "SaveDraft")->find_child_as<mv::Label>("ModeCaption")->text(),
              "SALVAR");
}

TEST_F(EditorTest, ConcluirSavesAtFiveWithoutAPrompt) {
    own_more_cards();
    CollectionCatalog* catalog = open_new();
    for (const char* id : {"cuca", "iara", "saci_perere", "boitata"}) {
        press(*catalog->cell(id));
        EXPECT_TRUE(catalog->finish_button()->is_disabled());
    }
    // With four cards the button is disabled, and pressing it must neither save nor close. The
    // fifth card enables it, and the same press then does both without opening a notice.
    press(*catalog->finish_button());
    EXPECT_EQ(closes, 0);
    press(*catalog->cell("caipora"));
    EXPECT_FALSE(catalog->finish_button()->is_disabled());
    press(*catalog->finish_button());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(catalog->notice_open());
    EXPECT_EQ(progress->decks.back().cards,
              Ids({"cuca", "iara", "saci_perere", "boitata", "caipora"}));
    EXPECT_EQ(progress->decks.back().name, "Novo deck");
}

TEST_F(EditorTest, MouseDragsInAndOutOfTheStrip) {
    own_more_cards();
    CollectionCatalog* catalog = open_new();
    // The strip's own centre is used as the drop point, not a row's, because at this moment the
    // draft is empty and there are no rows.
    const mv::Vec2 strip = catalog->strip_scroll()->global_rect().center();
    harness.drag(catalog->cell("iara")->global_rect().center(), strip, 8);
    harness.step();
    EXPECT_EQ(catalog->draft(), Ids({"iara"}));
    EXPECT_NE(catalog->root()->find_child("SelectionFlyIn"), nullptr) << "flies in from the drop";
    harness.step_seconds(0.5);
    EXPECT_EQ(catalog->root()->find_child("SelectionFlyIn"), nullptr);
    EXPECT_EQ(catalog->strip_rows().front()->modulate().a, 1.0f);

    // A row let go inside the strip stays; outside it leaves the draft.
    const mv::Vec2 row = catalog->strip_rows().front()->global_rect().center();
    // Sixty units down from the row is past the row but still over the strip, so this counts as
    // letting go inside.
    harness.drag(row, row + mv::Vec2{0, 60}, 8);
    harness.step();
    EXPECT_EQ(catalog->draft(), Ids({"iara"}));
    harness.drag(catalog->strip_rows().front()->global_rect().center(),
                 catalog->grid_scroll()->global_rect().center(), 8);
    harness.step();
    harness.step();
    EXPECT_TRUE(catalog->draft().empty());
    // A card dropped anywhere but the strip adds nothing.
    harness.drag(catalog->cell("iara")->global_rect().center(),
                 catalog->cell("cuca")->global_rect().center(), 8);
    harness.step();
    EXPECT_TRUE(catalog->draft().empty());
}

// Each flying picture lands on the row its card got, at the foot of the strip, though that row
// is only laid out after the flight has started; not on the strip's first row.
TEST_F(EditorTest, EachFlyInEndsOnItsOwnRow) {
    own_more_cards();
    CollectionCatalog* catalog = open_new();
    for (const char* id : {"cuca", "iara", "saci_perere"}) {
        SCOPED_TRACE(id);
        harness.click_control(*catalog->cell(id));
        harness.step();
        // The position is overwritten in every frame in which the fly-in exists, so after the loop
        // it holds the last place where the picture was seen. It stays empty if no picture ever
        // appeared, which the assertion below turns into a failure.
        std::optional<mv::Vec2> landed;
        for (int frame = 0; frame < 40; ++frame) {
            harness.step();
            if (auto* flying =
                    dynamic_cast<mv::Control*>(catalog->root()->find_child("SelectionFlyIn")))
                landed = flying->global_rect().center();
        }
        ASSERT_TRUE(landed) << "a fly-in ran";
        // The row is measured after the flight, once it has been laid out. The three cards differ
        // and each gets a row further down, so from the second card on, a picture that flew to the
        // first row would miss the tolerance of two.
        const mv::Vec2 row = catalog->strip_rows().back()->global_rect().center();
        EXPECT_NEAR(landed->x, row.x, 2.0f);
        EXPECT_NEAR(landed->y, row.y, 2.0f);
    }
}

TEST_F(EditorTest, TouchHoldShowsThePictureAndDropsOnTheStrip) {
    own_more_cards();
    mv::ProjectSettings::get().mobile_preview = true;
    harness.resize_window({960, 540});
    scene->set_size({960, 540});
    CollectionCatalog* catalog = open_new();
    const mv::Vec2 strip = catalog->strip_scroll()->global_rect().center();
    CatalogChoice* cell = catalog->cell("iara");
    const mv::Vec2 at = cell->global_rect().center();

    struct Case {
        const char* name;
        mv::Vec2 release;
        Ids draft;
    };
    // Both cases run in one editor, and their order carries the state: the first must leave the
    // draft empty, and the second leaves the iara row that the strip checks further down pick up.
    const Case cases[] = {
        {"released outside the strip", catalog->grid_scroll()->global_rect().center(), {}},
        {"released over the strip", strip, {"iara"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell = catalog->cell("iara");
        harness.touch_down(0, at);
        harness.step();
        // The two waits bracket the hold time: nothing at 1.9 seconds, a picture at 2.05. The
        // frame stepped after the touch adds a little to both.
        harness.step_seconds(1.9);
        EXPECT_EQ(cell->touch_preview(), nullptr) << "not yet";
        harness.step_seconds(0.15);
        ASSERT_NE(cell->touch_preview(), nullptr);
        harness.touch_move(0, c.release);
        harness.step();
        EXPECT_EQ(cell->touch_preview()->global_rect().center(), c.release);
        harness.touch_up(0, c.release);
        harness.step();
        harness.step();
        EXPECT_EQ(cell->touch_preview(), nullptr);
        // In the first case an empty draft also shows that lifting the finger was not taken as a
        // tap, since a tap on the cell would have added the card.
        EXPECT_EQ(catalog->draft(), c.draft);
        EXPECT_FALSE(catalog->notice_open()) << "no tap after a preview";
    }

    // A strip row held and let go inside stays, outside it goes; neither is a tap.
    harness.step_seconds(0.5);
    // The inside pass has to come first, because the outside pass removes the only row. A tap on a
    // row takes its card out, so the card staying in the first pass shows that the release was not
    // read as one.
    for (const bool inside : {true, false}) {
        CatalogChoice* row = catalog->strip_rows().front();
        const mv::Vec2 from = row->global_rect().center();
        harness.touch_down(0, from);
        harness.step();
        harness.step_seconds(2.1);
        ASSERT_NE(row->touch_preview(), nullptr);
        const mv::Vec2 to = inside ? from : catalog->grid_scroll()->global_rect().center();
        harness.touch_move(0, to);
        harness.step();
        harness.touch_up(0, to);
        harness.step();
        harness.step();
        EXPECT_EQ(catalog->draft(), inside ? Ids{"iara"} : Ids{}) << inside;
    }
}

// After a long scripted run the file on disk reads back as the store holds it.
TEST_F(EditorTest, ManyEditsLeaveAFileThatReloadsEqual) {
    own_more_cards();
    // The fixed seed repeats the same run of cards and choices every time, so a failure can be
    // reproduced. Adding or dropping a draw in the loop shifts all the later ones.
    mv::Rng rng(7);
    const Ids pool = {"cuca",
                      "iara",
                      "saci_perere",
                      "boitata",
                      "caipora",
                      "lobisomem",
                      "lobisomem_transformado",
                      "curupira"};
    for (int round = 0; round < 12; ++round) {
        // Rounds 0, 3, 6 and 9 start a new deck and the others reopen a stored one. With two decks
        // stored, round 1 takes index 1 and round 2 index 0. The check for an empty list also
        // keeps the modulo below from dividing by zero.
        const bool fresh = round % 3 == 0 || progress->decks.empty();
        const std::string deck =
            fresh ? std::string() : progress->decks[round % progress->decks.size()].id;
        CatalogSnapshot s = all_cards(deck);
        s.filter = 2;
        CollectionCatalog* catalog = open("editor", deck, false, s);
        for (int i = 0; i < 7; ++i) {
            const std::string& id = pool[rng.randi() % pool.size()];
            // About one edit in three is a removal, whether or not the card is in the draft, and
            // additions may hit a limit. Such edits are left to the editor to refuse or ignore.
            if (rng.randi() % 3 == 0)
                catalog->_remove_card(id);
            else
                catalog->_add_card(id);
            harness.step();
        }
        catalog->name_field()->grab_focus();
        // Quotes, brackets, an equals sign, a backslash and a letter outside ASCII are the
        // characters a text file is most likely to garble, and they pile up when a deck is
        // reopened.
        harness.type_text(U"ç\"[=]\\");
        harness.step();
        cancel();
        // The press is skipped when cancel brought up no prompt. A save may also be refused; that
        // does not matter here, since only the agreement between store and file is checked.
        if (mv::Button* save = notice_button(*catalog, "SaveDraft"))
            press(*save);
        catalog->queue_free();
        harness.step();
    }
    harness.step();
    PlayerProgress::Options options;
    options.folder = progress->save_path().parent_path();
    PlayerProgress reloaded(options);
    EXPECT_EQ(reloaded.decks, progress->decks);
    EXPECT_EQ(reloaded.active_deck_id, progress->active_deck_id);
}

}  // namespace
}  // namespace mirre
