#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../engine_io/temp_folder.h"
#include "core/prenna_zaro_rules.h"
#include "engine/base/utf8.h"
#include "engine/gui/label.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/texture_rect.h"
#include "game_driver.h"
#include "ui/collection_catalog.h"
#include "ui/collection_flow.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre::e2e {
namespace {

using Input = GameDriver::Input;

// The deck name the player types: accents, a cedilla, double and single quotes.
const std::string TYPED_NAME = "Çaí \"Boitatá\" d'Água";

std::u32string code_points(std::string_view text) {
    const std::vector<char32_t> points = mv::utf8_codepoints(text);
    return {points.begin(), points.end()};
}

// One kind of input, on the touch layout a phone shows or on a desktop's (a touch screen
// there sends touches to the desktop layout).
struct Road {
    Input input;
    bool phone;
    std::string name() const {
        return input_name(input) + (phone || input != Input::Touch ? "" : "_on_a_desktop");
    }
};

// The collection from the menu by one kind of input: two decks built, one named, edited and
// favourited, the other deleted, a card back equipped; then the game started again on the same
// data folder.
class CollectionRoad : public ::testing::TestWithParam<Road> {
protected:
    Input input() const { return GetParam().input; }
    std::string shot(const std::string& moment) const {
        return "collection_" + moment + "_" + GetParam().name();
    }

    void start_game() {
        game.reset();  // the earlier run ends first, as a closed game does
        mv::ProjectSettings::get().mobile_preview = GetParam().phone;
        game = std::make_unique<GameDriver>(folder.path(), mv::Vec2{1280, 720}, 7);
    }
    MainMenu* reach_menu() { return game->reach_menu(input()); }
    bool press(std::string_view name, int frames = 6) { return game->press(name, input(), frames); }

    CollectionFlow* collection() {
        return game->harness.find_as<CollectionFlow>("CollectionFlowOverlay");
    }
    CollectionCatalog* editor() {
        CollectionFlow* flow = collection();
        CollectionCatalog* open = flow ? flow->catalog() : nullptr;
        return open && open->mode == "editor" ? open : nullptr;
    }
    // Lets the slides, drop-ins and deferred rebuilds finish.
    void settle() { game->harness.step_frames(30); }

    // The field reached the input's way (a click, a tap, or Tab), then the text as a keyboard,
    // real or on screen, sends it.
    bool type_into(std::string_view field, const std::string& text) {
        if (input() == Input::Keyboard) {
            if (!game->focus_by_keys(field))
                return false;
        } else if (!press(field, 2)) {
            return false;
        }
        mv::Control* f = game->control(field);
        if (!f || !f->has_focus()) {
            ADD_FAILURE() << field << " did not take the focus";
            return false;
        }
        game->harness.type_text(code_points(text));
        game->harness.step();
        return true;
    }

    // The owned cards in catalogue order, each once.
    std::vector<std::string> owned_cards() const {
        std::vector<std::string> out;
        for (const CardDefinition& c : PrennaZaroRules::CATALOG_DATA)
            if (game->progress->owns_card(c.id))
                out.push_back(c.id);
        return out;
    }
    std::vector<std::string> strip() {
        std::vector<std::string> out;
        if (CollectionCatalog* e = editor())
            for (const CatalogChoice* row : e->strip_rows())
                out.push_back(row->card_id);
        return out;
    }
    std::string label_text(std::string_view name) {
        auto* label = game->harness.find_as<mv::Label>(name);
        return label ? label->text() : std::string("<no " + std::string(name) + ">");
    }
    std::string deck_name_on_shelf(const std::string& deck_id) {
        auto* card = game->control("DeckChoice_" + deck_id);
        auto* name = card ? card->find_child_as<mv::Label>("DeckName") : nullptr;
        return name ? name->text() : std::string("<not on the shelf>");
    }
    bool favourite_lit() {
        auto* button = game->control("FavoriteDeck");
        auto* icon = button ? button->find_child_as<mv::Control>("Icon") : nullptr;
        return icon && icon->modulate() == MirreVantleUI::GOLD;
    }

    // Menu → Coleção → DECKS.
    void open_decks() {
        ASSERT_TRUE(press("Decks", 10));
        ASSERT_NE(collection(), nullptr) << "Coleção opens the collection";
        ASSERT_TRUE(press("Mode_story", 10));
        settle();
    }
    // The shelf's NOVO DECK, `cards` tapped in the grid, an optional name and CONCLUIR.
    std::string build_deck(const std::vector<std::string>& cards, const std::string& name) {
        const std::vector<Deck> before = game->progress->get_decks();
        if (!press("NewDeck", 10) || !editor()) {
            ADD_FAILURE() << "NOVO DECK opens no editor";
            return {};
        }
        settle();
        for (const std::string& card : cards)
            if (!press("CatalogChoice_" + card))
                return {};
        EXPECT_EQ(strip(), cards) << "each press put its card in the strip";
        if (!name.empty() && !type_into("DeckNameField", name))
            return {};
        game->screenshot(shot(name.empty() ? "second_deck" : "new_deck"));
        if (!press("FinishDeck", 10))
            return {};
        settle();
        EXPECT_EQ(editor(), nullptr) << "CONCLUIR saves and closes the editor";
        const std::vector<Deck> after = game->progress->get_decks();
        if (after.size() != before.size() + 1) {
            ADD_FAILURE() << "CONCLUIR stored no new deck";
            return {};
        }
        return after.back().id;
    }
    // Closes the deck's side panel the input's way.
    void close_detail() {
        if (input() == Input::Keyboard) {
            game->harness.tap_key(mv::Key::Escape);
            game->harness.step_frames(10);
        } else {
            press("CloseDeckDetail", 10);
        }
        settle();
    }

    TempFolder folder;
    std::unique_ptr<GameDriver> game;
};

TEST_P(CollectionRoad, DecksBuiltEditedFavouritedAndDeletedAndABackEquippedSurviveARestart) {
    start_game();
    // A player past the tutorial with the three easy wins the campaign road plays: more cards
    // than the starter five, and the first back beyond the basic one.
    game->progress->complete_tutorial();
    for (const char* match : {"101", "102", "103"})
        game->progress->record_victory("facil", match);
    ASSERT_NE(reach_menu(), nullptr);
    const std::vector<std::string> owned = owned_cards();
    ASSERT_GE(owned.size(), 7u);
    const std::string& name = TYPED_NAME;

    open_decks();
    game->screenshot(shot("shelf"));

    // Built and named.
    const std::vector<std::string> first(owned.begin(), owned.begin() + 5);
    const std::string kept = build_deck(first, TYPED_NAME);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(game->progress->get_deck(kept).name, name);
    EXPECT_EQ(game->progress->get_deck(kept).cards, first);
    EXPECT_EQ(deck_name_on_shelf(kept), name) << "the shelf shows the typed name";

    // Edited: the first card out, another in.
    ASSERT_TRUE(press("DeckChoice_" + kept, 10));
    EXPECT_EQ(label_text("SelectedDeckName"), name);
    ASSERT_TRUE(press("PlaySelectedDeck", 10)) << "EDITAR DECK";
    ASSERT_NE(editor(), nullptr);
    settle();
    EXPECT_EQ(strip(), first) << "the editor opens on the stored cards";
    auto* field = dynamic_cast<mv::LineEdit*>(game->control("DeckNameField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), name) << "and the stored name";
    ASSERT_TRUE(press("StripRow_" + first[0]));
    game->harness.step_frames(2);
    ASSERT_TRUE(press("CatalogChoice_" + owned[5]));
    std::vector<std::string> edited(first.begin() + 1, first.end());
    edited.push_back(owned[5]);
    EXPECT_EQ(strip(), edited);
    game->screenshot(shot("edited"));
    ASSERT_TRUE(press("FinishDeck", 10));
    settle();
    EXPECT_EQ(game->progress->get_deck(kept).cards, edited);
    EXPECT_EQ(game->progress->get_deck(kept).name, name) << "an edit keeps the name";

    // Favourited.
    ASSERT_TRUE(press("DeckChoice_" + kept, 10));
    EXPECT_FALSE(favourite_lit());
    ASSERT_TRUE(press("FavoriteDeck"));
    EXPECT_TRUE(game->progress->get_deck(kept).favorite);
    EXPECT_TRUE(favourite_lit()) << "FAVORITO lights at once";
    game->screenshot(shot("favourite"));
    close_detail();

    // A second deck, left unnamed, then deleted.
    const std::vector<std::string> second(owned.begin() + 2, owned.begin() + 7);
    const std::string gone = build_deck(second, "");
    ASSERT_FALSE(gone.empty());
    EXPECT_EQ(game->progress->get_deck(gone).name, CollectionCatalog::NEW_DECK_NAME);
    ASSERT_TRUE(press("DeckChoice_" + gone, 10));
    ASSERT_TRUE(press("EditDeck", 10)) << "EXCLUIR";
    ASSERT_NE(collection()->delete_box(), nullptr);
    game->screenshot(shot("delete_box"));
    ASSERT_TRUE(press("ConfirmDelete", 10));
    settle();
    EXPECT_EQ(collection()->delete_box(), nullptr);
    EXPECT_TRUE(game->progress->get_deck(gone).id.empty()) << "the deck is gone from the store";
    EXPECT_EQ(game->control("DeckChoice_" + gone), nullptr) << "and from the shelf";
    EXPECT_EQ(deck_name_on_shelf(kept), name);

    // A card back equipped.
    ASSERT_TRUE(press("Mode_challenges", 10)) << "VERSOS DE CARTAS";
    settle();
    const std::string fogo(PlayerProgress::CARD_BACK_OPTIONS[0].path);
    ASSERT_TRUE(game->progress->owns_card_back(fogo));
    ASSERT_TRUE(press("BackChoice_Fogo", 10));
    ASSERT_TRUE(press("ConfirmEquip", 10));
    EXPECT_EQ(game->progress->selected_card_back, fogo);
    EXPECT_EQ(label_text("ChoiceCaption"), "Verso Modal") << "the basic back is no longer ATIVO";
    game->screenshot(shot("back_equipped"));

    const std::vector<Deck> decks = game->progress->get_decks();
    EXPECT_TRUE(progress_file_loads(game->progress_file(), folder.path() / "check"));
    const std::string saved = game->progress_text();

    // The game started again on the same folder finds it all as left.
    start_game();
    ASSERT_NE(reach_menu(), nullptr);
    EXPECT_EQ(game->progress_text(), saved) << "a start on a saved file rewrites nothing";
    EXPECT_EQ(game->progress->get_decks(), decks);
    EXPECT_EQ(game->progress->selected_card_back, fogo);
    open_decks();
    EXPECT_EQ(deck_name_on_shelf(kept), name);
    EXPECT_EQ(game->control("DeckChoice_" + gone), nullptr);
    game->screenshot(shot("shelf_after_restart"));
    ASSERT_TRUE(press("DeckChoice_" + kept, 10));
    EXPECT_EQ(label_text("SelectedDeckName"), name);
    EXPECT_TRUE(favourite_lit()) << "still a favourite";
    ASSERT_TRUE(press("PlaySelectedDeck", 10));
    ASSERT_NE(editor(), nullptr);
    settle();
    EXPECT_EQ(strip(), edited);
    field = dynamic_cast<mv::LineEdit*>(game->control("DeckNameField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), name);
    game->screenshot(shot("editor_after_restart"));
    ASSERT_TRUE(press("CatalogClose", 10)) << "nothing changed: × closes at once";
    settle();
    EXPECT_EQ(editor(), nullptr);
    ASSERT_TRUE(press("Mode_challenges", 10));
    settle();
    auto* fogo_cell = game->control("BackChoice_Fogo");
    ASSERT_NE(fogo_cell, nullptr);
    auto* caption = fogo_cell->find_child_as<mv::Label>("ChoiceCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Fogo · ATIVO");
    game->screenshot(shot("backs_after_restart"));
}

INSTANTIATE_TEST_SUITE_P(ByInput, CollectionRoad,
                         ::testing::Values(Road{Input::Mouse, false}, Road{Input::Keyboard, false},
                                           Road{Input::Touch, true}, Road{Input::Touch, false}),
                         [](const auto& info) { return info.param.name(); });

}  // namespace
}  // namespace mirre::e2e
