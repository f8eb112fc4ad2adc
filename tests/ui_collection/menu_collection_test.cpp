// The collection screens as the menu opens them: from the sidebar's collection item, from the
// play flow's EDITAR, and again after a window resize.
#include <algorithm>

#include "../ui_main_menu/menu_fixture.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/scroll_container.h"
#include "ui/collection_flow.h"

namespace mirre {
namespace {

using testing_menu::MenuTest;

class MenuCollectionTest : public MenuTest {
protected:
    // The catalogue's toolbar controls lie inside the window, clear of the sidebar beside it
    // (the menu's, or the editor's own) and of one another, none squeezed to nothing.
    void expect_toolbar_inside(const CollectionCatalog& catalog) {
        const mv::Vec2 window = harness.tree().canvas_size();
        const char* beside = catalog.embedded ? "MenuSidebar" : "EditorSidebar";
        const float floor = control(beside)->global_rect().end().x;
        std::vector<mv::Rect2> placed;
        for (const char* name :
             {"CatalogFilter", "CatalogRegions", "CatalogSearch", "CatalogClose"}) {
            SCOPED_TRACE(name);
            auto* c = dynamic_cast<mv::Control*>(catalog.root()->find_child(name));
            ASSERT_NE(c, nullptr);
            const mv::Rect2 r = c->global_rect();
            EXPECT_GE(r.size.x, 30.0f);
            EXPECT_GE(r.position.x, floor - 0.5f);
            EXPECT_LE(r.end().x, window.x + 0.5f);
            EXPECT_GE(r.position.y, 0.0f);
            EXPECT_LE(r.end().y, window.y + 0.5f);
            for (const mv::Rect2& other : placed)
                EXPECT_FALSE(r.grow(-0.5f).intersects(other));
            placed.push_back(r);
        }
    }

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
    expect_tab_goes_round("CollectionFlowOverlay",
                          {"Mode_story", "NewDeck", "DeckChoice_" + progress->decks.front().id});
}

// Opened by pointer, the pressed sidebar item keeps a focus nobody sees; the first Tab or
// Shift+Tab then lands in the overlay, not in the sidebar.
TEST_F(MenuCollectionTest, TabIntoAnOverlayOpenedByPointer) {
    finish_tutorial();
    MainMenu* m = open_menu();
    struct Case {
        const char* item;
        mv::Control* (MainMenu::*overlay)() const;
    };
    const Case cases[] = {{"Decks", &MainMenu::decks_overlay},
                          {"Play", &MainMenu::play_flow_overlay},
                          {"Learn", &MainMenu::rules_overlay},
                          {"AudioSettings", &MainMenu::audio_overlay}};
    for (const Case& c : cases) {
        for (const mv::KeyModifiers mods : {mv::KeyModifiers{}, mv::KeyModifiers{.shift = true}}) {
            SCOPED_TRACE(testing::Message() << c.item << (mods.shift ? " Shift+Tab" : " Tab"));
            click(c.item, 30);
            mv::Control* overlay = (m->*c.overlay)();
            ASSERT_NE(overlay, nullptr);
            harness.mouse_move(overlay->global_rect().center() + mv::Vec2{3, 3});
            harness.step();
            harness.tap_key(mv::Key::Tab, mods);
            harness.step();
            ASSERT_NE(focused(), nullptr);
            EXPECT_TRUE(overlay->is_ancestor_of(focused())) << "went to " << focused()->name();
        }
    }
}

// On the smallest windows the catalogues (over the mode column where there is no room beside
// it) and the editor keep their whole toolbar in sight, and its × still closes them.
TEST_F(MenuCollectionTest, ToolbarFitsTheSmallestWindows) {
    finish_tutorial();
    open_menu();
    for (const mv::Vec2 size : {mv::Vec2{320, 240}, mv::Vec2{240, 320}, mv::Vec2{640, 480}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        resize(size, 40);
        // The sidebar scrolls on a window this low.
        for (mv::Node* n = control("Decks")->parent(); n; n = n->parent())
            if (auto* view = dynamic_cast<mv::ScrollContainer*>(n))
                view->ensure_control_visible(control("Decks"));
        harness.step();
        click("Decks", 10);
        ASSERT_NE(collection(), nullptr);
        for (const char* open : {"Mode_ai", "Mode_challenges", "NewDeck"}) {
            SCOPED_TRACE(open);
            if (std::string(open) == "NewDeck")
                click("Mode_story", 30);
            click(open, 30);
            CollectionCatalog* catalog = collection()->catalog();
            ASSERT_NE(catalog, nullptr);
            expect_toolbar_inside(*catalog);
            click("CatalogClose", 30);
            EXPECT_EQ(collection()->catalog(), nullptr) << "× closes it";
        }
        press_escape(10);
    }
}

}  // namespace
}  // namespace mirre
