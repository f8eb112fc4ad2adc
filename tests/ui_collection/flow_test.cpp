/*
 * Exercises the collection overlay as a whole: the mode column, the deck shelf, the detail panel,
 * the delete box and the catalogues or editor it opens. A test starts the overlay from a
 * CollectionSnapshot, presses buttons found by name, and reads the result from the overlay's
 * stage, mode and selected deck, from the keyboard focus and from the progress store. The parts
 * lie on top of one another, and cancel takes away the topmost before the next. The same snapshot
 * type carries the overlay's state across a rebuild, with the open catalogue's own snapshot inside
 * it.
 */
#include "collection_fixture.h"
#include "engine/gui/texture_rect.h"
#include "ui/collection_flow.h"

namespace mirre {
namespace {

using Ids = std::vector<std::string>;

// Stands where the menu hears what no overlay took.
struct CancelListener : mv::Node {
    // A node of this kind hears input only after asking for it, and only what nothing else has
    // consumed, so heard stays at zero while the overlay still has something to close.
    CancelListener() { set_process_unhandled_input(true); }
    void _unhandled_input(const mv::InputEvent& event) override {
        if (event.is_action_pressed("ui_cancel"))
            ++heard;
    }
    int heard = 0;
};

class FlowTest : public testing_ui::CollectionTest {
protected:
    // Lets a test begin in the middle of the flow, for example on the shelf or with a deck's panel
    // open, without clicking its way there. An empty deck means that none is selected.
    static CollectionSnapshot at(std::string stage, std::string mode, std::string deck) {
        CollectionSnapshot s;
        s.stage = std::move(stage);
        s.mode = std::move(mode);
        s.deck = std::move(deck);
        return s;
    }
    // The restore state is filled in before the overlay joins the scene, while the test still owns
    // it; from add_child on the scene owns it and the returned pointer is just borrowed. Keyboard
    // mode is switched on because many tests check where the focus is.
    CollectionFlow* open_flow(CollectionSnapshot restore = {}) {
        auto made = std::make_unique<CollectionFlow>();
        made->restore_state = std::move(restore);
        CollectionFlow* flow = scene->add_child(std::move(made));
        flow->set_keyboard_mode(true);
        settle();
        return flow;
    }
    mv::Button* button(const CollectionFlow& flow, std::string_view name) const {
        return flow.find_child_as<mv::Button>(name);
    }
    // The delete box lives on its own layer under the overlay.
    mv::Button* box_button(const CollectionFlow& flow, std::string_view name) const {
        mv::Control* box = flow.delete_box();
        return box ? box->find_child_as<mv::Button>(name) : nullptr;
    }
    mv::Control* focused() { return harness.gui().focus_owner(); }
    void choose(CollectionFlow& flow, std::string_view mode) {
        press(*button(flow, "Mode_" + std::string(mode)));
        settle();
    }
    void open_detail(CollectionFlow& flow, const std::string& deck) {
        press(*button(flow, "DeckChoice_" + deck));
        settle();
    }
};

TEST_F(FlowTest, ModesSwapTheCatalogueAndMarkTheColumn) {
    CollectionFlow* flow = open_flow();
    EXPECT_EQ(caption_text(*button(*flow, "Mode_story")), "DECKS");
    EXPECT_EQ(caption_text(*button(*flow, "Mode_ai")), "CARTAS");
    EXPECT_EQ(caption_text(*button(*flow, "Mode_challenges")), "VERSOS DE CARTAS");
    // Reads the picture afresh on each call, since choosing a mode changes it. It relies on the
    // picture being the first child of the column.
    auto art = [&] {
        auto* column = flow->find_child_as<mv::Control>("PlayModes");
        auto* picture = dynamic_cast<mv::TextureRect*>(column->child(0));
        return picture->texture();
    };
    EXPECT_EQ(art(), mv::load_texture("assets/ui/collection/collection_modes.png"));

    choose(*flow, "ai");
    ASSERT_NE(flow->catalog(), nullptr);
    EXPECT_EQ(flow->catalog()->mode, "cards");
    EXPECT_TRUE(flow->catalog()->embedded);
    EXPECT_EQ(art(), mv::load_texture("assets/ui/collection/cards_modes.png"));
    EXPECT_TRUE(button(*flow, "Mode_ai")->has_focus());
    // Right of the mode column, never over it.
    EXPECT_GE(flow->catalog()->global_rect().position.x,
              flow->find_child_as<mv::Control>("PlayModes")->global_rect().end().x - 1);

    choose(*flow, "challenges");
    ASSERT_NE(flow->catalog(), nullptr);
    EXPECT_EQ(flow->catalog()->mode, "backs");
    EXPECT_EQ(art(), mv::load_texture("assets/ui/collection/backs_modes.png"));

    // The cancel action closes the embedded catalogue and leaves the bare column.
    cancel();
    settle();
    EXPECT_EQ(flow->catalog(), nullptr);
    // Equal to a default snapshot means that nothing of the closed catalogue, neither mode nor
    // stage, is left to be restored.
    EXPECT_EQ(flow->snapshot(), CollectionSnapshot{});
    EXPECT_EQ(art(), mv::load_texture("assets/ui/collection/collection_modes.png"));

    // Here the open catalogue is replaced by choosing another mode, without a cancel in between,
    // and it has to disappear just the same.
    choose(*flow, "ai");
    choose(*flow, "story");
    EXPECT_EQ(flow->catalog(), nullptr);
    EXPECT_EQ(flow->_stage, "decks");
    EXPECT_NE(button(*flow, "NewDeck"), nullptr);
    EXPECT_EQ(flow->find_child("DeckShelfHeading"), nullptr);
}

TEST_F(FlowTest, DeleteRefusesTheLastCompleteDeckAndDeletesOnce) {
    const std::string complete = progress->decks.front().id;
    // The new deck has no cards, so although the store holds two decks, the first is still the
    // only complete one and must be refused.
    const std::string draft = progress->create_deck();
    CollectionFlow* flow = open_flow(at("decks", "story", ""));

    // The only complete deck: refused, EXCLUIR stays disabled.
    open_detail(*flow, complete);
    EXPECT_EQ(flow->find_child_as<mv::Label>("DetailStageTitle")->text(), "SEU DECK");
    // In the detail panel this button opens the delete box; the editor is opened by
    // PlaySelectedDeck. The focus starts on CancelDelete, so a hasty Enter does not delete
    // anything.
    press(*button(*flow, "EditDeck"));
    ASSERT_NE(flow->delete_box(), nullptr);
    EXPECT_TRUE(box_button(*flow, "CancelDelete")->has_focus());
    press(*box_button(*flow, "ConfirmDelete"));
    auto* message = flow->delete_box()->find_child_as<mv::Label>("DeleteDeckMessage");
    EXPECT_EQ(message->text(), CollectionFlow::DELETE_REFUSED);
    EXPECT_TRUE(box_button(*flow, "ConfirmDelete")->is_disabled());
    EXPECT_EQ(deck_ids(), Ids({complete, draft}));
    press(*box_button(*flow, "CancelDelete"));
    EXPECT_EQ(flow->delete_box(), nullptr);
    EXPECT_TRUE(flow->detail_open());

    // Another deck goes, once, however fast the second click follows.
    cancel();
    open_detail(*flow, draft);
    press(*button(*flow, "EditDeck"));
    // The position is taken before the first click, because the box and its button may be gone by
    // the second. That second click must neither delete the remaining deck nor open anything.
    const mv::Vec2 at = box_button(*flow, "ConfirmDelete")->global_rect().center();
    harness.click(at);
    harness.click(at);
    settle();
    EXPECT_EQ(deck_ids(), Ids({complete}));
    EXPECT_EQ(flow->delete_box(), nullptr);
    EXPECT_FALSE(flow->detail_open());
    EXPECT_EQ(flow->_stage, "decks");
    EXPECT_EQ(flow->_selected_deck_id, "");
    EXPECT_NE(button(*flow, "DeckChoice_" + complete), nullptr);
    EXPECT_EQ(button(*flow, "DeckChoice_" + draft), nullptr);
    EXPECT_EQ(focused(), button(*flow, "DeckChoice_" + complete));

    // The only deck left cannot go either.
    open_detail(*flow, complete);
    press(*button(*flow, "EditDeck"));
    press(*box_button(*flow, "ConfirmDelete"));
    EXPECT_EQ(deck_ids(), Ids({complete}));
}

TEST_F(FlowTest, CancelClosesTheBoxThenThePanelThenLeavesItToTheMenu) {
    const std::string deck = progress->decks.front().id;
    CollectionFlow* flow = open_flow(at("detail", "story", deck));
    ASSERT_TRUE(flow->detail_open());
    press(*button(*flow, "EditDeck"));
    ASSERT_NE(flow->delete_box(), nullptr);
    cancel();
    EXPECT_EQ(flow->delete_box(), nullptr);
    EXPECT_TRUE(flow->detail_open());
    cancel();
    EXPECT_FALSE(flow->detail_open());
    EXPECT_EQ(flow->_stage, "decks");
    // Nothing left for the overlay: the menu hears the action.
    auto* menu = scene->make_child<CancelListener>();
    cancel();
    EXPECT_EQ(menu->heard, 1);
}

TEST_F(FlowTest, EditorOpensOverEverythingAndReturnsToTheShelf) {
    own_more_cards();
    const Ids before = deck_ids();
    CollectionFlow* flow = open_flow(at("decks", "story", ""));

    // NOVO DECK, a card, DESCARTAR: the shelf is unchanged.
    press(*button(*flow, "NewDeck"));
    settle();
    ASSERT_NE(flow->catalog(), nullptr);
    EXPECT_EQ(flow->catalog()->mode, "editor");
    EXPECT_FALSE(flow->catalog()->embedded);
    EXPECT_FALSE(button(*flow, "NewDeck")->is_keyboard_focusable()) << "the shelf is inert";
    // One added card makes the draft dirty; otherwise cancel would close the editor at once and
    // there would be no DiscardDraft to press.
    flow->catalog()->_add_card("cuca");
    cancel();
    press(*notice_button(*flow->catalog(), "DiscardDraft"));
    settle();
    EXPECT_EQ(flow->catalog(), nullptr);
    EXPECT_EQ(deck_ids(), before);
    EXPECT_EQ(flow->_stage, "decks");
    EXPECT_TRUE(button(*flow, "NewDeck")->has_focus());

    // EDITAR DECK also for a deck short of five cards; after saving, the shelf holds its card.
    const std::string short_deck = progress->create_deck();
    progress->set_deck_cards(short_deck, {"cuca"});
    // The short deck was written straight to the store, so the overlay is opened anew to get a
    // shelf that includes it.
    flow->queue_free();
    flow = open_flow(at("decks", "story", ""));
    open_detail(*flow, short_deck);
    mv::Button* edit = button(*flow, "PlaySelectedDeck");
    EXPECT_FALSE(edit->is_disabled());
    EXPECT_EQ(caption_text(*edit), "EDITAR DECK");
    press(*edit);
    settle();
    ASSERT_NE(flow->catalog(), nullptr);
    EXPECT_EQ(flow->catalog()->deck_id, short_deck);
    EXPECT_EQ(flow->catalog()->draft(), Ids{"cuca"});
    flow->catalog()->_add_card("iara");
    cancel();
    press(*notice_button(*flow->catalog(), "SaveDraft"));
    settle();
    EXPECT_EQ(progress->get_deck(short_deck).cards, Ids({"cuca", "iara"}));
    // The editor was opened from the detail panel, yet closing it leads to the shelf with no deck
    // selected. The focus lands on the edited deck, so keyboard users keep their place.
    EXPECT_EQ(flow->_stage, "decks");
    EXPECT_EQ(flow->_mode, "story");
    EXPECT_EQ(flow->_selected_deck_id, "");
    EXPECT_TRUE(button(*flow, "DeckChoice_" + short_deck)->has_focus());
}

// The menu hands the snapshot to a new overlay after a window resize.
TEST_F(FlowTest, ResizeWithTheEditorOpenBringsEverythingBack) {
    own_more_cards();
    const std::string deck = progress->decks.front().id;
    CollectionFlow* flow = open_flow(at("detail", "story", deck));
    press(*button(*flow, "PlaySelectedDeck"));
    settle();
    CollectionCatalog* editor = flow->catalog();
    ASSERT_NE(editor, nullptr);
    // The steps from here change the cards, the name, the search and the filter one after another,
    // so that a field lost from the snapshot would show up in the comparisons below.
    editor->_remove_card(editor->draft().front());
    harness.step();
    editor->name_field()->grab_focus();
    harness.type_text(U" novo");
    harness.step();
    type_search(*editor, U"ca");
    press(*editor->filter_button());
    const CatalogSnapshot before = editor->snapshot();
    // The record is a copy, so it can outlive the overlay that is freed next.
    const CollectionSnapshot record = flow->snapshot();
    ASSERT_TRUE(record.catalog);
    EXPECT_EQ(*record.catalog, before);

    flow->queue_free();
    harness.resize_window({1024, 768});
    scene->set_size({1024, 768});
    flow = open_flow(record);
    ASSERT_NE(flow->catalog(), nullptr);
    EXPECT_EQ(flow->_stage, record.stage);
    EXPECT_EQ(flow->catalog()->snapshot(), before);
    EXPECT_TRUE(flow->catalog()->dirty());
    EXPECT_EQ(flow->catalog()->name_field()->text(), progress->get_deck(deck).name + " novo");
    EXPECT_EQ(flow->catalog()->search_field()->text(), "ca");
    // The filter button was pressed once before the resize, and the index has to come back as it
    // was, not at its starting value.
    EXPECT_EQ(flow->catalog()->filter_index(), 1);
    // Closing it unchanged-on-disk: the stored deck is what it was.
    EXPECT_EQ(progress->get_deck(deck).cards.size(), 5u);
}

}  // namespace
}  // namespace mirre
