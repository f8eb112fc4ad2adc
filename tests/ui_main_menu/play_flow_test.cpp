/*
 * These tests drive the play flow of the main menu through a headless game: they click, tap keys
 * and step frames, then read the overlay's stage, labels, focus and rectangles. The usual path is
 * Play, then a mode button, then a deck card, which opens the side panel holding the play button.
 * Deck data comes from the fixture's progress store, so tests that need special decks change the
 * store before they open the menu. Input takes effect over the following frames, so each check
 * comes after some stepping, and controls are looked up again by name after a stage change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prenna_zaro_rules.h"
#include "engine/gui/label.h"
#include "engine/gui/scroll_container.h"
#include "engine/scene/canvas_layer.h"
#include "menu_fixture.h"
#include "ui/main_menu_play_flow.h"
#include "ui/mirre_vantle_ui.h"
#include "ui/mode_frame_button.h"

namespace mirre::testing_menu {
namespace {

using mv::Vec2;

// Calls the chooser directly on a hand-built deck, with no menu or harness. A later card replaces
// the best so far only with a strictly higher sum, and an empty deck falls back to the first
// starter card.
TEST(PlayFlowStrongestCard, HighestSideSumWithTiesKeepingTheEarlier) {
    struct Case {
        std::vector<std::string> cards;
        std::string expected;
    };
    // Order matters in these rows: the tied pairs expect their first card, while the third row
    // puts the winner second, so an implementation that just returned the first card would fail
    // there.
    const Case cases[] = {
        {{"caipora", "anhanga", "cuca"}, "caipora"},  // 18 and 18: the first stays
        {{"cuca", "cavalo_marinho_macho"}, "cuca"},   // 12 against 6 + ? + 3 + 3 = 12
        {{"cavalo_marinho_macho", "pai_do_mato"}, "pai_do_mato"},
        {{"not_a_card", "caipora_passiva"}, "caipora_passiva"},  // outside the catalogue: 0
        {{}, std::string(PrennaZaroRules::STARTER_DECK[0])},
    };
    for (const Case& c : cases) {
        Deck deck;
        deck.id = "deck_9";
        deck.cards = c.cards;
        EXPECT_EQ(PlayFlow::_strongest_card(deck), c.expected) << c.expected;
    }
}

class PlayFlowTest : public MenuTest {
protected:
    // The tutorial is completed before the menu is opened, as in the tests that open the flow by
    // hand. The result is null when the overlay did not appear or is of another type.
    PlayFlow* open_flow() {
        finish_tutorial();
        MainMenu* m = open_menu();
        click("Play");
        return dynamic_cast<PlayFlow*>(m->play_flow_overlay());
    }
    // Asks the current menu for the overlay on each call, so the answer holds after a click that
    // changed the stage. It needs the menu to be the current scene, as menu() is dereferenced
    // unchecked.
    PlayFlow* flow() { return dynamic_cast<PlayFlow*>(menu()->play_flow_overlay()); }
    std::string text_of(mv::Node* under, std::string_view name) {
        auto* l = dynamic_cast<mv::Label*>(under->find_child(name));
        return l ? l->text() : "<none>";
    }
};

TEST_F(PlayFlowTest, ModesShowTheirShelvesAndMessages) {
    PlayFlow* f = open_flow();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->_stage, "mode");
    // The shelf layer already exists at the mode stage but stays hidden until a mode is chosen;
    // looking it up by name still finds it.
    EXPECT_FALSE(control("DeckShelfLayer")->is_visible());
    struct Case {
        const char* button;
        const char* stage;
        const char* heading;
        const char* message;
    };
    // A null message marks the mode that shows real decks: for that row the test looks for the
    // deck list instead of a text.
    const Case cases[] = {
        {"Mode_story", "history", "HISTÓRIA", "O modo História está em desenvolvimento."},
        {"Mode_challenges", "challenge", "DESAFIOS", "Ainda não há desafios disponíveis."},
        {"Mode_ai", "decks", "CLIQUE NO SEU DECK", nullptr},
    };
    for (const Case& c : cases) {
        click(c.button);
        f = flow();
        EXPECT_EQ(f->_stage, c.stage);
        EXPECT_EQ(text_of(f, "DeckShelfHeading"), c.heading);
        if (c.message)
            EXPECT_EQ(text_of(f, "ShelfMessage"), c.message);
        else
            EXPECT_NE(control("DeckChoices"), nullptr);
        auto* marked = harness.find_as<ModeFrameButton>(c.button);
        EXPECT_TRUE(marked->is_selected());
    }
}

TEST_F(PlayFlowTest, DeckMarkersFollowActiveAndCompleteDecks) {
    finish_tutorial();
    const std::string active = progress->active_deck_id;
    const std::string ready = progress->copy_deck(active);
    const std::string short_deck = progress->copy_deck(active);
    // The copy made last sits at the back of the deck list, so this cuts short_deck and leaves
    // ready whole. With three of five cards left, its marker has to read 3/5 CARTAS. It happens
    // before the menu opens, so the cards are built from the shortened deck.
    progress->decks.back().cards.resize(3);
    open_menu();
    click("Play");
    click("Mode_ai");
    struct Case {
        std::string deck;
        const char* marker;
        mv::Color colour;
    };
    for (const Case& c : {Case{active, "DECK ATIVO", MirreVantleUI::TEAL},
                          Case{ready, "PRONTO", MirreVantleUI::TEAL},
                          Case{short_deck, "3/5 CARTAS", MirreVantleUI::MUTED}}) {
        mv::Control* card = control("DeckChoice_" + c.deck);
        ASSERT_NE(card, nullptr) << c.deck;
        auto* marker = dynamic_cast<mv::Label*>(card->find_child("DeckMarker"));
        EXPECT_EQ(marker->text(), c.marker);
        EXPECT_EQ(marker->font_color(), c.colour);
    }
    // An incomplete deck can still be picked and opens the panel; only its play button is
    // disabled.
    click("DeckChoice_" + short_deck);
    EXPECT_TRUE(harness.find_as<mv::BaseButton>("PlaySelectedDeck")->is_disabled());
}

// The marker of the last row is inside its card, so the shelf can scroll to it.
TEST_F(PlayFlowTest, DeckCardHoldsItsWholeContentWithALongName) {
    finish_tutorial();
    // Thirty-two wide letters make the name take as much room as a name of that length can, which
    // pushes the marker below it down.
    progress->rename_deck(progress->active_deck_id, std::string(32, 'M'));
    for (Vec2 size : {Vec2{1280, 720}, Vec2{700, 600}}) {
        SCOPED_TRACE(size.x);
        harness.resize_window(size);
        open_menu();
        click("Play");
        click("Mode_ai");
        mv::Control* card = control("DeckChoice_" + progress->active_deck_id);
        ASSERT_NE(card, nullptr);
        const mv::Rect2 outer = card->global_rect();
        const mv::Rect2 marker =
            dynamic_cast<mv::Control*>(card->find_child("DeckMarker"))->global_rect();
        EXPECT_LE(marker.end().y, outer.end().y + 0.5f);
        EXPECT_GE(card->size().y, 273.0f);
        auto* scroll = harness.find_as<mv::ScrollContainer>("DeckChoicesScroll");
        // A value far beyond the content's height asks for the very bottom, so the test need not
        // know the real scroll range.
        scroll->set_v_scroll(1e6f);
        harness.step();
        // The marker's rectangle is read again here because the scroll has moved it; the one taken
        // above still holds the position before scrolling.
        EXPECT_GE(
            scroll->global_rect().end().y + 0.5f,
            dynamic_cast<mv::Control*>(card->find_child("DeckMarker"))->global_rect().end().y);
    }
}

TEST_F(PlayFlowTest, SidePanelClosesByEscapeOrOutsidePressAndGivesFocusBack) {
    PlayFlow* f = open_flow();
    click("Mode_ai");
    f = flow();
    const std::string deck = progress->active_deck_id;
    click("DeckChoice_" + deck);
    ASSERT_TRUE(f->detail_open());
    EXPECT_EQ(f->_stage, "detail");
    // Only the panel's controls take the focus while it is open.
    EXPECT_EQ(control("Mode_ai")->focus_mode(), mv::FocusMode::None);
    EXPECT_EQ(control("Home")->focus_mode(), mv::FocusMode::None);
    // A press inside the panel keeps it; outside, even over the sidebar, closes it.
    click("SelectedDeckCover");
    EXPECT_TRUE(f->detail_open());
    // Clicks at raw window coordinates, since the press should land outside the panel and not on a
    // named control.
    harness.click({40, 300});
    harness.step_frames(2);
    EXPECT_FALSE(f->detail_open());
    EXPECT_EQ(f->_stage, "decks");
    EXPECT_EQ(control("Mode_ai")->focus_mode(), mv::FocusMode::All);
    EXPECT_EQ(control("Home")->focus_mode(), mv::FocusMode::All);
    // The panel was opened with the mouse, so closing it leaves no control focused.
    EXPECT_EQ(focused(), nullptr);

    click("DeckChoice_" + deck);
    ASSERT_TRUE(f->detail_open());
    press_escape();
    EXPECT_FALSE(f->detail_open());
    EXPECT_NE(menu()->play_flow_overlay(), nullptr) << "the flow itself stays";
    // With the panel already closed, a second Escape has nothing to close at this level and the
    // flow still stays open.
    press_escape();
    EXPECT_NE(menu()->play_flow_overlay(), nullptr);
}

TEST_F(PlayFlowTest, FavouriteTogglesAndSavesTwice) {
    open_flow();
    click("Mode_ai");
    const std::string deck = progress->active_deck_id;
    click("DeckChoice_" + deck);
    // The starting state is read from the store, so the test holds either way. From false, the
    // first click gives true and GOLD, the second false and IVORY.
    const bool before = progress->get_deck(deck).favorite;
    // Finds the button and its icon anew on each call, so no pointer is kept across a click.
    auto icon = [this] {
        return dynamic_cast<mv::Control*>(control("FavoriteDeck")->find_child("Icon"))->modulate();
    };
    click("FavoriteDeck");
    EXPECT_EQ(progress->get_deck(deck).favorite, !before);
    EXPECT_EQ(icon(), !before ? MirreVantleUI::GOLD : MirreVantleUI::IVORY);
    click("FavoriteDeck");
    EXPECT_EQ(progress->get_deck(deck).favorite, before);
    EXPECT_EQ(icon(), before ? MirreVantleUI::GOLD : MirreVantleUI::IVORY);
}

TEST_F(PlayFlowTest, KeyboardFocusesTheFirstModeThenTheFirstDeck) {
    finish_tutorial();
    MainMenu* m = open_menu();
    // A tap of Shift turns on keyboard navigation without activating a control. It has to come
    // before Enter, because the focus on the first mode and first deck is expected in that state.
    harness.tap_key(mv::Key::Shift);
    harness.step();
    ASSERT_EQ(m->menu_keyboard_navigation_active(), true);
    control("Play")->grab_focus();
    harness.tap_key(mv::Key::Enter);
    harness.step_frames(2);
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->name(), "Mode_story");
    control("Mode_ai")->grab_focus();
    harness.tap_key(mv::Key::Enter);
    harness.step_frames(2);
    ASSERT_NE(focused(), nullptr);
    // The focus goes to the first deck in the store's order, which need not be the active one.
    EXPECT_EQ(focused()->name(), "DeckChoice_" + progress->get_decks().front().id);
    // The rise is animated, so time has to pass before the amount gets to 1; with reduced motion a
    // single step is enough.
    harness.step_seconds(0.3);
    auto* card = harness.find_as<DeckChoice>(focused()->name());
    EXPECT_NEAR(card->amount, 1.0f, 1e-3) << "the focused card rises";
}

// Tab and Shift+Tab go round the flow's own controls: past the last deck card they would run
// on into the sidebar, whose chain never lets go.
TEST_F(PlayFlowTest, TabGoesRoundTheFlow) {
    finish_tutorial();
    open_menu();
    harness.tap_key(mv::Key::Shift);
    harness.step();
    control("Play")->grab_focus();
    harness.tap_key(mv::Key::Enter);
    harness.step_frames(2);
    control("Mode_ai")->grab_focus();
    harness.tap_key(mv::Key::Enter);
    harness.step_frames(30);
    const std::string deck = "DeckChoice_" + progress->get_decks().front().id;
    ASSERT_NE(focused(), nullptr);
    // The round of Tab presses starts from the present focus, so the starting point is made
    // certain first.
    ASSERT_EQ(focused()->name(), deck);
    expect_tab_goes_round("PlayFlowOverlay", {"Mode_story", "Mode_ai", deck});
}

TEST_F(PlayFlowTest, ReducedMotionLiftsWithoutMoving) {
    // Set before the flow opens, so its cards are under reduced motion from the start.
    audio->reduced_motion = true;
    open_flow();
    click("Mode_ai");
    auto* card = harness.find_as<DeckChoice>("DeckChoice_" + progress->active_deck_id);
    harness.mouse_move(card->global_rect().center());
    harness.step();
    EXPECT_FLOAT_EQ(card->amount, 1.0f);
    // The hover amount is full, yet the card neither shifts from its rest position nor grows.
    EXPECT_EQ(card->visual->position(), card->visual_rest);
    EXPECT_EQ(card->visual->scale(), (Vec2{1, 1}));
}

TEST_F(PlayFlowTest, NoDecksShowsTheHint) {
    finish_tutorial();
    // Emptied before the menu opens, so the shelf is built from a store without decks.
    progress->decks.clear();
    open_menu();
    click("Play");
    click("Mode_ai");
    EXPECT_EQ(text_of(flow(), "NoDecks"), "Nenhum deck disponível. Abra Coleção para criar um.");
}

}  // namespace
}  // namespace mirre::testing_menu

namespace mirre::testing_menu {
namespace {

TEST_F(PlayFlowTest, WheelOverADeckCardScrollsTheShelf) {
    finish_tutorial();
    // Five copies beside the existing deck give the shelf more rows than it can show at the
    // default window size.
    for (int i = 0; i < 5; ++i)
        progress->copy_deck(progress->active_deck_id);
    open_menu();
    click("Play");
    click("Mode_ai");
    auto* scroll = harness.find_as<mv::ScrollContainer>("DeckChoicesScroll");
    // Without overflow the wheel could not move anything, and the check below would say nothing
    // about the card passing the wheel on.
    ASSERT_GT(scroll->max_scroll().y, 0.0f);
    harness.wheel(control("DeckChoice_" + progress->active_deck_id)->global_rect().center());
    harness.step();
    EXPECT_GT(scroll->v_scroll(), 0.0f);
}

}  // namespace
}  // namespace mirre::testing_menu

namespace mirre::testing_menu {
namespace {

// In the smallest windows and in tall ones the mode buttons stay in the window and the deck
// shelf shows beside them with its card in reach (a portrait window's sidebar leaves the room).
TEST_F(PlayFlowTest, ModesAndShelfStayInsideTheWindow) {
    finish_tutorial();
    for (const Vec2 size : {Vec2{320, 240}, Vec2{640, 360}, Vec2{540, 960}, Vec2{240, 320},
                            Vec2{720, 1280}, Vec2{2160, 3840}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        harness.resize_window(size);
        open_menu();
        click("Play");
        harness.step_seconds(0.4);  // the column's slide-in
        // Inside the window, and not under the sidebar's items.
        for (const char* name : {"Mode_story", "Mode_ai", "Mode_challenges"}) {
            const mv::Rect2 r = control(name)->global_rect();
            EXPECT_TRUE(inside_window(r, size)) << name;
            // A rectangle inside the window can still be covered, so the hit test at its centre
            // must return the button itself.
            EXPECT_EQ(harness.gui().control_at(r.center()), control(name)) << name;
        }
        click("Mode_ai");
        harness.step_seconds(0.4);
        const mv::Rect2 shelf = control("DeckShelfLayer")->global_rect();
        EXPECT_GE(shelf.size.x, 80.0f);
        EXPECT_LE(shelf.end().x, size.x + 0.5f);
        // Only the part of the card seen through both the scroll area and the window can be
        // clicked. For example, a card from y 120 to 393 in a window 240 high has its centre at
        // 256.5, out of reach, while the visible part's centre is 180.
        const mv::Rect2 shown = control("DeckChoice_" + progress->active_deck_id)
                                    ->global_rect()
                                    .intersection(control("DeckChoicesScroll")->global_rect())
                                    .intersection({{0, 0}, size});
        ASSERT_TRUE(shown.has_area());
        harness.click(shown.center());
        harness.step_frames(3);
        EXPECT_TRUE(flow()->detail_open());
    }
}

// From the smallest window to the largest, in both orientations, the side panel's controls
// stay inside the window (the panel opened, then the window resized under it): a low window
// neither pushes JOGAR under its edge nor cuts the panel.
TEST_F(PlayFlowTest, SidePanelControlsStayInsideTheWindow) {
    finish_tutorial();
    for (const Vec2 size : {Vec2{960, 540}, Vec2{640, 360}, Vec2{320, 240}, Vec2{540, 960},
                            Vec2{1280, 720}, Vec2{3840, 2160}, Vec2{2160, 3840}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        // Goes back to 1280x720 with a fresh menu in each round, so every size is reached by
        // resizing under an open panel and the last round's difficulty overlay is gone.
        open_deck_panel();
        resize(size);
        ASSERT_TRUE(flow()->detail_open());
        harness.step_seconds(0.4);
        for (const char* name : {"DetailStageTitle", "FavoriteDeck", "EditDeck",
                                 "SelectedDeckCover", "PlaySelectedDeck", "CloseDeckDetail"}) {
            const mv::Rect2 r = control(name)->global_rect();
            EXPECT_TRUE(inside_window(r, size))
                << name << " at " << r.position.x << "," << r.position.y << " " << r.size.x << "x"
                << r.size.y;
        }
        // The scaled JOGAR still takes a click.
        click("PlaySelectedDeck");
        // Playing a complete deck leads to the choice of difficulty, so this overlay proves the
        // click reached the button.
        EXPECT_NE(menu()->difficulty_overlay(), nullptr);
    }
}

}  // namespace
}  // namespace mirre::testing_menu
