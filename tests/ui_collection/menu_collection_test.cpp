// The collection screens as the menu opens them: from the sidebar's collection item, from the
// play flow's EDITAR, and again after a window resize.
#include <algorithm>

#include "../ui_main_menu/menu_fixture.h"
#include "engine/gui/line_edit.h"
#include "ui/collection_flow.h"

namespace mirre {
namespace {

using testing_menu::MenuTest;

class MenuCollectionTest : public MenuTest {
protected:
    CollectionFlow* collection() {
        return harness.find_as<CollectionFlow>("CollectionFlowOverlay");
    }
    CollectionCatalog* play_flow_editor() {
        return harness.find_as<CollectionCatalog>("DecksOverlay");
    }
};

TEST_F(MenuCollectionTest, CataloguesStandBesideTheModeColumnAndTheEditorSurvivesAResize) {
    finish_tutorial();
    open_menu();
    click("Decks");
    CollectionFlow* flow = collection();
    ASSERT_NE(flow, nullptr);
    click("Mode_ai", 30);
    ASSERT_NE(flow->catalog(), nullptr);
    const mv::Rect2 column = control("PlayModes")->global_rect();
    EXPECT_NEAR(flow->catalog()->global_rect().position.x, column.end().x, 1.0f);

    click("Mode_story", 30);
    click("NewDeck", 30);
    ASSERT_NE(flow->catalog(), nullptr);
    flow->catalog()->_add_card("cuca");
    harness.step();
    resize({1024, 768}, 30);
    flow = collection();
    ASSERT_NE(flow, nullptr) << "the menu reopens the overlay";
    ASSERT_NE(flow->catalog(), nullptr) << "and the editor in it";
    EXPECT_EQ(flow->catalog()->mode, "editor");
    EXPECT_EQ(flow->catalog()->draft(), std::vector<std::string>{"cuca"});
    EXPECT_TRUE(flow->catalog()->dirty());
}

TEST_F(MenuCollectionTest, PlayFlowEditorEditsTheChosenDeckAndReturnsToItsPanel) {
    finish_tutorial();
    const std::string deck = progress->decks.front().id;
    open_menu();
    click("Play");
    click("Mode_ai", 30);
    click("DeckChoice_" + deck, 30);
    click("EditDeck", 30);
    CollectionCatalog* editor = play_flow_editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->mode, "editor");
    EXPECT_EQ(editor->deck_id, deck);
    EXPECT_EQ(editor->draft(), progress->get_deck(deck).cards);

    // A resize keeps the draft of this deck.
    editor->name_field()->set_text("Mata");
    editor->name_field()->text_changed.emit("Mata");
    resize({1024, 768}, 30);
    editor = play_flow_editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->name_field()->text(), "Mata");
    EXPECT_TRUE(editor->dirty());

    press_escape(3);
    ASSERT_TRUE(editor->notice_open());
    harness.click_control(*editor->notice_root()->find_child_as<mv::Control>("SaveDraft"));
    harness.step_frames(30);
    EXPECT_EQ(play_flow_editor(), nullptr);
    EXPECT_EQ(progress->get_deck(deck).name, "Mata");
}

// Opened by a key, the overlay takes the keyboard on, and Tab and Shift+Tab go round its own
// controls: in tree order they would run on into the sidebar, whose chain never lets go.
TEST_F(MenuCollectionTest, KeysOpenTheCollectionAndTabGoesRoundIt) {
    finish_tutorial();
    open_menu();
    harness.tap_key(mv::Key::Shift);  // the first key shows the focus
    harness.step();
    harness.tap_key(mv::Key::Tab);
    harness.step();
    ASSERT_NE(focused(), nullptr);
    ASSERT_EQ(focused()->name(), "Decks");
    harness.tap_key(mv::Key::Enter);
    harness.step_frames(30);
    ASSERT_NE(collection(), nullptr);
    ASSERT_NE(focused(), nullptr) << "the overlay takes the keyboard";
    EXPECT_EQ(focused()->name(), "Mode_story");
    harness.tap_key(mv::Key::Enter);  // DECKS
    harness.step_frames(30);
    const std::string deck = "DeckChoice_" + progress->decks.front().id;
    for (const mv::KeyModifiers mods : {mv::KeyModifiers{}, mv::KeyModifiers{.shift = true}}) {
        SCOPED_TRACE(mods.shift ? "Shift+Tab" : "Tab");
        std::vector<std::string> met;
        for (int i = 0; i < 12; ++i) {
            harness.tap_key(mv::Key::Tab, mods);
            harness.step();
            ASSERT_NE(collection(), nullptr);
            ASSERT_NE(focused(), nullptr);
            ASSERT_TRUE(collection()->is_ancestor_of(focused()))
                << "left for " << focused()->name();
            met.push_back(focused()->name());
        }
        for (const std::string& name : {std::string("Mode_story"), std::string("NewDeck"), deck})
            EXPECT_NE(std::find(met.begin(), met.end(), name), met.end()) << name;
    }
}

}  // namespace
}  // namespace mirre
