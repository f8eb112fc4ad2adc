/*
 * Drives the main menu with simulated mouse, key, wheel and touch input and checks which overlay
 * is open, what has focus, where controls lie and whether a match starts. Tests press controls by
 * name, then read the menu, the audio service's selections, the progress data and the
 * duel_switches counter. The road to a match runs through Play, Mode_ai, a deck, PlaySelectedDeck,
 * ChallengeRival and a scenario, and each press needs the screen opened by the one before. A size
 * change rebuilds the menu, so pointers into it must be fetched again afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gui/grid_container.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/option_button.h"
#include "engine/gui/scroll_container.h"
#include "menu_fixture.h"
#include "ui/duel_screen.h"
#include "ui/main_menu_play_flow.h"
#include "ui/ornamental_action.h"

namespace mirre::testing_menu {
namespace {

using mv::Vec2;

TEST_F(MenuTest, OpensOnTheHomeViewWithTheFiveItemsInOrder) {
    MainMenu* m = open_menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->active_sidebar_item(), "Home");
    EXPECT_EQ(audio->music_context(), "menu");
    auto* actions = control("MenuActions");
    ASSERT_NE(actions, nullptr);
    std::vector<std::string> names;
    for (const auto& child : actions->children())
        names.push_back(child->name());
    // The whole list is compared, so an extra, missing or reordered child fails, not just a wrong
    // name.
    EXPECT_EQ(names, (std::vector<std::string>{"Home", "Play", "Decks", "Learn", "AudioSettings"}));
    EXPECT_FALSE(control("SidebarSelectionStrip")->is_visible());
    // The answers shared widgets ask for before a cue or a highlight.
    EXPECT_EQ(m->menu_focus_sounds_armed(), false);
    // Until input arrives the focus sounds are unarmed. The first pointer motion arms them and
    // marks the pointer as the device in use.
    harness.mouse_move({600, 300});
    harness.step();
    EXPECT_EQ(m->menu_focus_sounds_armed(), true);
    EXPECT_EQ(m->menu_pointer_interaction_active(), true);
}

TEST_F(MenuTest, PlayItemOpensTheFlowAndMarksItselfWithTheStrip) {
    MainMenu* m = open_menu();
    click("Play");
    EXPECT_EQ(m->active_sidebar_item(), "Play");
    ASSERT_NE(m->play_flow_overlay(), nullptr);
    EXPECT_EQ(m->play_flow_overlay()->name(), "PlayFlowOverlay");
    mv::Control* strip = control("SidebarSelectionStrip");
    EXPECT_TRUE(strip->is_visible());
    // The strip moves and fades in, so its place and opacity are read only after 0.3 seconds.
    harness.step_seconds(0.3);
    const mv::Rect2 item = control("Play")->global_rect();
    // The strip starts 7 above the item it marks, with half a pixel allowed for rounding.
    EXPECT_NEAR(strip->global_rect().position.y, item.position.y - 7, 0.5);
    EXPECT_NEAR(strip->modulate().a, 1.0f, 1e-3);
    // A second press clears the first flow and builds a fresh one.
    mv::Control* first = m->play_flow_overlay();
    click("Play");
    EXPECT_NE(m->play_flow_overlay(), nullptr);
    // The old pointer is compared by address only. The second press has removed that flow, so it
    // must not be read through.
    EXPECT_NE(m->play_flow_overlay(), first);
    click("Home");
    EXPECT_EQ(m->play_flow_overlay(), nullptr);
    EXPECT_FALSE(strip->is_visible());
}

// Width 780 and height 620 are where the compact layouts begin; items never drop below 48. Just
// above 620 the items give up the few pixels that keep the column from scrolling.
TEST_F(MenuTest, SizeThresholdsAtTheirBoundaries) {
    struct Case {
        Vec2 size;
        bool compact;
        int footer_size;
        float item_height;
    };
    // Width alone decides compact, as 779 and 780 show, and a compact menu has items of 48 even at
    // height 720. Height decides the footer's font, 11 at 619 and 13 at 620. At 620 the items are
    // 54, which is 8 less than the full 62 they have at 720 and 1080.
    const Case cases[] = {
        {{779, 720}, true, 13, 48},   {{780, 720}, false, 13, 62},   {{1280, 619}, false, 11, 48},
        {{1280, 620}, false, 13, 54}, {{1280, 1080}, false, 13, 62}, {{1280, 480}, false, 11, 48},
    };
    open_menu();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
        resize(c.size);
        // The menu is looked up after each resize because the rebuild may have replaced the one
        // opened before the loop.
        MainMenu* m = menu();
        EXPECT_EQ(m->compact(), c.compact);
        auto* credits = dynamic_cast<mv::Button*>(control("Credits"));
        ASSERT_NE(credits, nullptr);
        EXPECT_EQ(credits->font()->size(), c.footer_size);
        EXPECT_FLOAT_EQ(control("Play")->size().y, c.item_height);
    }
}

// The credits, the settings, the collection (guarded), how to play; the pickers come first and
// the play flow is never closed by the menu.
TEST_F(MenuTest, CancelClosesOverlaysInItsFixedOrder) {
    finish_tutorial();
    MainMenu* m = open_menu();
    click("AudioSettings");
    click("Credits");
    ASSERT_NE(m->credits_overlay(), nullptr);
    ASSERT_NE(m->audio_overlay(), nullptr);
    // One press closes one overlay: the credits go and the settings stay until the next press.
    press_escape();
    EXPECT_EQ(m->credits_overlay(), nullptr);
    EXPECT_NE(m->audio_overlay(), nullptr);
    press_escape();
    EXPECT_EQ(m->audio_overlay(), nullptr);

    click("Play");
    press_escape();
    EXPECT_NE(m->play_flow_overlay(), nullptr) << "the play flow stays";

    // Credits over the collection overlay: the credits go first, then the collection.
    click("Decks");
    click("Credits");
    press_escape();
    EXPECT_EQ(m->credits_overlay(), nullptr);
    EXPECT_NE(m->decks_overlay(), nullptr);
    press_escape();
    EXPECT_EQ(m->decks_overlay(), nullptr);
    // Cancelling out of the collection moves the sidebar mark to Home, not back to Play, although
    // the flow was open before the collection.
    EXPECT_EQ(m->active_sidebar_item(), "Home");

    click("Learn");
    press_escape();
    EXPECT_EQ(m->rules_overlay(), nullptr);
}

// The guard covers the cancel action only: Escape leaves the collection open while no deck is
// valid, but a sidebar item still takes the player away.
TEST_F(MenuTest, CollectionCloseIsRefusedWhileNoDeckIsValid) {
    finish_tutorial();
    MainMenu* m = open_menu();
    for (const Deck& deck : progress->get_decks())
        progress->decks.front().cards.clear(), (void)deck;
    // With a valid deck left, the collection would be free to close and the refusal below would
    // not be tested.
    ASSERT_FALSE(progress->has_valid_deck());
    click("Decks");
    press_escape();
    EXPECT_NE(m->decks_overlay(), nullptr);
    click("Home");
    EXPECT_EQ(m->decks_overlay(), nullptr) << "a sidebar item still leaves it";
}

TEST_F(MenuTest, FirstKeyFocusesPlayAndPointerMotionLeavesKeyboardMode) {
    MainMenu* m = open_menu();
    // Shift has no action of its own in the menu, so this shows that the key press itself starts
    // keyboard navigation and picks Play as its first focus.
    harness.tap_key(mv::Key::Shift);
    harness.step_frames(2);
    EXPECT_EQ(m->menu_keyboard_navigation_active(), true);
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->name(), "Play");
    // Pointer motion ends keyboard mode and drops the focus with it, so no control keeps a
    // highlight while the mouse is in use.
    harness.mouse_move({700, 400});
    harness.step();
    EXPECT_EQ(m->menu_keyboard_navigation_active(), false);
    EXPECT_EQ(focused(), nullptr);
    // How to play closed by the pointer leaves nothing focused.
    click("Learn");
    click("CloseRules");
    EXPECT_EQ(m->rules_overlay(), nullptr);
    // The settings behave differently: closed by the pointer, they leave their sidebar item
    // focused.
    EXPECT_EQ(focused(), nullptr);
}

// A stand-in editor with a text field, as the deck editor has its deck name.
class TextFieldEditor : public mv::Control {
public:
    explicit TextFieldEditor(std::function<void()> close)
        : mv::Control("DecksOverlay"), close_(std::move(close)) {
        // The editor fills its parent, and the field covers 600 to 900 across and 300 to 340 down
        // inside it. With the editor at the window's corner, the later pointer move to 650, 330
        // therefore lands within the field.
        set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        auto* field = make_child<mv::LineEdit>("DeckNameField");
        field->set_position({600, 300});
        field->set_size({300, 40});
    }
    std::function<void()> close_;
};

TEST_F(MenuTest, TypedLettersStayInAFocusedTextFieldAfterThePointerMoves) {
    finish_tutorial();
    // The replacement has to be in place before EditDeck is pressed, since that press asks this
    // function for the editor.
    collection_screens().deck_editor = [](const std::string&, std::any,
                                          std::function<void()> close) {
        return std::make_unique<TextFieldEditor>(std::move(close));
    };
    open_menu();
    click("Play");
    click("Mode_ai");
    const std::string deck = progress->get_decks().front().id;
    click("DeckChoice_" + deck);
    click("EditDeck");
    auto* field = harness.find_as<mv::LineEdit>("DeckNameField");
    ASSERT_NE(field, nullptr);
    harness.click_control(*field);
    harness.step();
    // End puts the caret behind the deck's name wherever the click left it, so the typed letters
    // are appended.
    harness.tap_key(mv::Key::End);
    harness.type_text(U"ab");
    harness.step();
    // Pointer motion normally clears the focus. A focused text field has to be exempt, or the
    // letters typed next would be lost.
    harness.mouse_move({650, 330});
    harness.step();
    harness.type_text(U"cd");
    harness.step();
    EXPECT_TRUE(field->has_focus());
    // The last four characters join the letters typed before and after the motion. Were the text
    // shorter than four, the start position would wrap round and substr would throw, which also
    // fails the test.
    EXPECT_EQ(field->text().substr(field->text().size() - 4), "abcd");
}

// Neither completed nor skipped: JOGAR goes to the tutorial; otherwise to the difficulty picker.
TEST_F(MenuTest, TutorialGateDecidesWhereJogarLeads) {
    struct Case {
        bool completed;
        int skips;
        bool tutorial;
    };
    // Only the first row leads to the tutorial. One skip without completion, or completion without
    // a skip, is enough to open the gate.
    for (const Case& c : {Case{false, 0, true}, Case{false, 1, false}, Case{true, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.completed << " " << c.skips);
        progress->tutorial_completed = c.completed;
        progress->tutorial_skip_count = c.skips;
        // The counter runs on through the loop, so it is cleared to make the expected 1 or 0
        // belong to this case alone.
        duel_switches = 0;
        MainMenu* m = open_menu();
        click("Play");
        click("Mode_ai");
        click("DeckChoice_" + progress->get_decks().front().id);
        // Just one frame passes here, so the starting state can be seen before the scene switch,
        // which is counted after three more frames.
        click("PlaySelectedDeck", 1);
        if (c.tutorial) {
            EXPECT_TRUE(m->starting_game());
            // No picker has been shown on this path, so the menu itself has to set the easy level
            // and scenario 1 for the tutorial.
            EXPECT_EQ(audio->selected_difficulty, "facil");
            EXPECT_EQ(audio->selected_scenario_id, 1);
            harness.step_frames(3);
            EXPECT_EQ(duel_switches, 1);
            // The menu leaves a tutorial request for the match to collect, which is what tells it
            // apart from a regular one.
            EXPECT_TRUE(progress->consume_tutorial_launch());
        } else {
            EXPECT_NE(m->difficulty_overlay(), nullptr);
            EXPECT_FALSE(m->starting_game());
            // The same wait as in the tutorial case, so that a switch started by mistake would
            // have had time to be counted.
            harness.step_frames(3);
            EXPECT_EQ(duel_switches, 0);
        }
    }
}

TEST_F(MenuTest, RefusedDeckBringsTheFlowBackAtTheShelf) {
    finish_tutorial();
    Deck& deck = progress->decks.front();
    // Replacing the last card keeps the number of cards unchanged, so the deck is refused for
    // ownership and not for its size.
    deck.cards.back() = "lobisomem";  // a card the player does not own yet
    ASSERT_FALSE(progress->owns_card("lobisomem"));
    MainMenu* m = open_menu();
    click("Play");
    click("Mode_ai");
    click("DeckChoice_" + deck.id);
    click("PlaySelectedDeck");
    auto* flow = dynamic_cast<PlayFlow*>(m->play_flow_overlay());
    ASSERT_NE(flow, nullptr);
    // A refusal drops the selection and returns to the shelf instead of the deck's panel, so the
    // player can choose another deck.
    EXPECT_EQ(flow->_stage, "decks");
    EXPECT_EQ(flow->_selected_deck_id, "");
    EXPECT_EQ(m->difficulty_overlay(), nullptr);
}

TEST_F(MenuTest, DifficultyPickerStarsAndLockedLevels) {
    finish_tutorial();
    // Five wins pass the three needed for Médio. Médio has no wins of its own, so Difícil stays
    // locked.
    progress->wins["facil"] = 5;
    MainMenu* m = open_menu();
    click("Play");
    click("Mode_ai");
    click("DeckChoice_" + progress->get_decks().front().id);
    click("PlaySelectedDeck");
    ASSERT_NE(m->difficulty_overlay(), nullptr);
    EXPECT_FALSE(dynamic_cast<mv::Button*>(control("DifficultyFacil"))->is_disabled());
    EXPECT_FALSE(dynamic_cast<mv::Button*>(control("DifficultyMedio"))->is_disabled());
    EXPECT_TRUE(dynamic_cast<mv::Button*>(control("DifficultyDificil"))->is_disabled());
    mv::Control* stars = control("DifficultyProgressFacil");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->tooltip_text(), "Médio liberado com 3 vitórias em Fácil.");
    mv::Control* medio = control("DifficultyProgressMedio");
    ASSERT_NE(medio, nullptr);
    // The missing number is the goal less the wins so far: 3 - 0 leaves 3. Fácil, whose goal is
    // met, gets a different sentence above.
    EXPECT_EQ(medio->tooltip_text(), "0/3 vitórias em Médio para liberar Difícil; faltam 3.");
    // Progress is shown for the two playable levels only, and the locked ones have no such control
    // at all.
    EXPECT_EQ(control("DifficultyProgressDificil"), nullptr);
    EXPECT_EQ(control("DifficultyProgressLenda"), nullptr);

    click("DifficultyMedio");
    click("ChallengeRival");
    EXPECT_EQ(audio->selected_difficulty, "medio");
    ASSERT_NE(m->scenario_overlay(), nullptr);
    auto* rival = dynamic_cast<mv::Label*>(control("RivalLine"));
    // The scenario picker repeats the level chosen in the picker before it, so both the stored id
    // and the shown name must follow the press.
    EXPECT_EQ(rival->text(), "RIVAL: MÉDIO");
    // VOLTAR goes back to the picker, which starts again at FÁCIL.
    click("CloseScenarioPicker");
    EXPECT_EQ(m->scenario_overlay(), nullptr);
    ASSERT_NE(m->difficulty_overlay(), nullptr);
    EXPECT_TRUE(dynamic_cast<mv::Button*>(control("DifficultyFacil"))->is_pressed());
    click("CloseDifficultyPicker");
    EXPECT_EQ(m->difficulty_overlay(), nullptr);
    // Closing the picker goes back within the play road, so the sidebar mark stays on Play.
    EXPECT_EQ(m->active_sidebar_item(), "Play");
}

// Shares the presses that lead to the scenario picker and stops before a scenario is pressed. A
// test that wants the scene switch to fail can therefore set duel_fails at any point before that
// press.
class MenuRoadTest : public MenuTest {
protected:
    // Up to the scenario picker at the easy level.
    MainMenu* to_scenarios() {
        finish_tutorial();
        MainMenu* m = open_menu();
        click("Play");
        click("Mode_ai");
        click("DeckChoice_" + progress->get_decks().front().id);
        click("PlaySelectedDeck");
        // No level is pressed first: the difficulty picker opens with Fácil chosen, and the
        // challenge takes that.
        click("ChallengeRival");
        return m;
    }
};

TEST_F(MenuRoadTest, TwoQuickScenarioPressesStartOneMatch) {
    MainMenu* m = to_scenarios();
    ASSERT_NE(m->scenario_overlay(), nullptr);
    // Both presses go in with no frame stepped between them, so the second arrives while the first
    // match is still being started.
    harness.click_control(*control("Scenario2"));
    harness.click_control(*control("Scenario3"));
    harness.step();
    EXPECT_TRUE(m->starting_game());
    // The first press wins. The second neither replaces the scenario nor adds another switch.
    EXPECT_EQ(audio->selected_scenario_id, 2);
    // The sidebar is disabled while a match starts, so the player cannot open another flow during
    // the switch.
    EXPECT_TRUE(dynamic_cast<mv::Button*>(control("Play"))->is_disabled());
    harness.step_frames(3);
    EXPECT_EQ(duel_switches, 1);
    EXPECT_NE(dynamic_cast<DuelStandIn*>(harness.tree().current_scene()), nullptr);
}

TEST_F(MenuRoadTest, FailedSwitchShowsTheNoticeAndLeavesTheMenuUsable) {
    // This makes the switch report a failure, and it has to be set before the scenario is pressed.
    duel_fails = true;
    MainMenu* m = to_scenarios();
    click("Scenario1", 4);
    // A failed attempt is counted too, which is why the retry at the end brings the counter to 2.
    EXPECT_EQ(duel_switches, 1);
    // The starting state must be cleared after a failure. While it holds, further scenario presses
    // are ignored, and the retry below would do nothing.
    EXPECT_FALSE(m->starting_game());
    ASSERT_NE(m->notice_overlay(), nullptr);
    auto* text = dynamic_cast<mv::Label*>(control("NoticeMessage"));
    EXPECT_EQ(text->text(), "Não foi possível abrir a partida. Código 2.");
    EXPECT_FALSE(dynamic_cast<mv::Button*>(control("Play"))->is_disabled());
    ASSERT_NE(focused(), nullptr);
    // The notice takes the focus, so it can be dismissed from the keyboard at once.
    EXPECT_EQ(focused()->name(), "CloseNotice");
    // The picker stays under the notice; the cancel action takes the pickers first.
    EXPECT_NE(m->scenario_overlay(), nullptr);
    click("CloseNotice");
    EXPECT_EQ(m->notice_overlay(), nullptr);
    click("Scenario1", 4);
    EXPECT_EQ(duel_switches, 2) << "a second try switches again";
}

TEST_F(MenuTest, FailedTutorialSwitchLeavesNoRequestAndFreesHowToPlay) {
    duel_fails = true;
    MainMenu* m = open_menu();
    click("Learn");
    // The tutorial replay leaves a request for the match to collect. As the switch fails, the menu
    // has to withdraw it, or the next regular match would find it and start as a tutorial.
    click("ReplayTutorial", 4);
    ASSERT_NE(m->notice_overlay(), nullptr);
    EXPECT_FALSE(progress->consume_tutorial_launch()) << "the next match is a regular one";
    // How to play and the notice each close on their own.
    EXPECT_NE(m->rules_overlay(), nullptr);
    click("CloseNotice");
    EXPECT_EQ(m->notice_overlay(), nullptr);
    click("CloseRules");
    EXPECT_EQ(m->rules_overlay(), nullptr);
}

TEST_F(MenuTest, SettingsSlidersSwitchesAndDisplayMode) {
    // The level is set before the settings open, so the first percentage checked comes from the
    // stored value and not from a slider change.
    audio->set_music_level(0.6);
    MainMenu* m = open_menu();
    click("AudioSettings");
    ASSERT_NE(m->audio_overlay(), nullptr);
    auto* music = harness.find_as<mv::HSlider>("MusicLevel");
    auto* percent = harness.find_as<mv::Label>("MusicPercent");
    EXPECT_EQ(percent->text(), "60%");
    // Setting the slider has to reach both places: the service's level and the text beside it.
    music->set_value(0.65);
    EXPECT_NEAR(audio->music_level, 0.65, 1e-9);
    EXPECT_EQ(percent->text(), "65%");
    harness.find_as<mv::HSlider>("SfxLevel")->set_value(0);
    EXPECT_EQ(harness.find_as<mv::Label>("SfxPercent")->text(), "0%");

    auto* sfx = harness.find_as<OrnamentalAction>("MuteSfx");
    EXPECT_EQ(sfx->text(), "EFEITOS: LIGADOS");
    // By the keys: the focused switch scrolls into view, then Enter toggles it.
    auto toggle = [this](const char* name) {
        // Focus is given directly because a switch may lie below the visible part of the settings,
        // where a click at its place would miss it.
        control(name)->grab_focus();
        harness.tap_key(mv::Key::Enter);
        harness.step_frames(2);
    };
    toggle("MuteSfx");
    EXPECT_TRUE(audio->sfx_muted);
    EXPECT_EQ(sfx->text(), "EFEITOS: DESLIGADOS");
    toggle("ReducedMotion");
    EXPECT_TRUE(audio->reduced_motion);
    EXPECT_EQ(harness.find_as<OrnamentalAction>("ReducedMotion")->text(), "MOVIMENTO: REDUZIDO");

    auto* mode = harness.find_as<mv::OptionButton>("DisplayMode");
    ASSERT_NE(mode, nullptr);
    // The expected text is taken from the service's current state, so the check holds whichever
    // display mode the test starts in.
    EXPECT_EQ(mode->item_text(mode->selected()), audio->fullscreen ? "Tela cheia" : "Modo janela");
    // The choice is made by emitting the signal, without opening the list. The signal carries a
    // row index, so the id 1 is turned into its row first.
    mode->item_selected.emit(mode->index_of_id(1));
    EXPECT_FALSE(audio->fullscreen);

    // Closed by the pointer, the settings leave their item focused.
    click("CloseAudioSettings");
    EXPECT_EQ(m->audio_overlay(), nullptr);
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->name(), "AudioSettings");
}

// At 1280 x 720 the switches lie below the settings' view. The wheel over the content brings
// them in, and so does a finger on a desktop's touch screen; the drag presses nothing, and a
// click or a tap then toggles the switch. How to play scrolls by the wheel over its cards alike.
TEST_F(MenuTest, TheWheelOrAFingerOverTheContentScrollsTheInformationOverlays) {
    finish_tutorial();
    // The second pass needs the state the first one started from, which is why each pass ends by
    // switching reduced motion off and closing the settings.
    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "wheel");
        open_menu();
        click("AudioSettings");
        auto* view = harness.find_as<mv::ScrollContainer>("InformationScroll");
        mv::Control* reduced = control("ReducedMotion");
        ASSERT_NE(view, nullptr);
        const mv::Rect2 shown = view->global_rect();
        // If the switch were already in view, the scroll loop would not run and the test would
        // prove nothing.
        ASSERT_GT(reduced->global_rect().end().y, shown.end().y) << "below the view at first";
        // Over a section's margin, beside the sliders (a finger on a slider moves the slider).
        const Vec2 over{shown.position.x + 8, shown.center().y};
        // At most 20 gestures are made, ending as soon as the switch's lower edge is in view. If
        // nothing scrolls, the loop still ends and the check after it fails.
        for (int i = 0; i < 20 && reduced->global_rect().end().y > shown.end().y; ++i) {
            if (finger) {
                harness.touch_down(0, over);
                harness.step();
                for (int k = 1; k <= 5; ++k) {
                    // Each move is measured from the starting point, not from the last one: 20,
                    // 40, up to 100 upwards. The release then happens at the last moved point and
                    // adds no jump.
                    harness.touch_move(0, over - Vec2{0, 20.0f * static_cast<float>(k)});
                    harness.step();
                }
                harness.touch_up(0, over - Vec2{0, 100});
                // The view gets 30 frames to come to rest, so the loop condition reads a settled
                // position.
                harness.step_frames(30);
            } else {
                harness.wheel(over);
                harness.step();
            }
        }
        ASSERT_LE(reduced->global_rect().end().y, shown.end().y + 0.5f);
        EXPECT_FALSE(audio->reduced_motion) << "scrolling toggles nothing";
        // The centre is measured after the scrolling, since the switch has moved with the content.
        const Vec2 at = reduced->global_rect().center();
        if (finger) {
            harness.touch_down(0, at);
            harness.step();
            harness.touch_up(0, at);
        } else {
            harness.click(at);
        }
        harness.step_frames(2);
        EXPECT_TRUE(audio->reduced_motion);
        audio->set_reduced_motion(false);
        click("CloseAudioSettings");
    }
    click("Learn");
    auto* view = harness.find_as<mv::ScrollContainer>("InformationScroll");
    ASSERT_NE(view, nullptr);
    // The wheel can only move the view when its content is taller than it is, so this must hold
    // before the offset is checked.
    ASSERT_GT(view->max_scroll().y, 0.0f);
    harness.wheel(control("InstructionGrid")->global_rect().center());
    harness.step();
    EXPECT_GT(view->v_scroll(), 0.0f);
}

TEST_F(MenuTest, CreditsLinkTwiceKeepsOneOverlay) {
    MainMenu* m = open_menu();
    click("Credits");
    mv::Control* first = m->credits_overlay();
    ASSERT_NE(first, nullptr);
    click("Learn");  // the sidebar item clears the credits too
    EXPECT_EQ(m->credits_overlay(), nullptr);
    click("Credits");
    // The pointer is taken again because the first overlay was cleared by the sidebar item.
    first = m->credits_overlay();
    click("Credits");
    // A second press on the link keeps the same overlay, unlike the Play item, which builds a
    // fresh one each time.
    EXPECT_EQ(m->credits_overlay(), first);
    EXPECT_NE(m->rules_overlay(), nullptr) << "the credits open over how to play";
    EXPECT_EQ(m->last_focus(), "Credits");
}

// Every overlay stays within the screen beside the sidebar, at desktop and touch-like sizes.
TEST_F(MenuTest, EveryOverlayLiesInsideTheScreen) {
    finish_tutorial();
    for (Vec2 size : {Vec2{960, 540}, Vec2{960, 720}, Vec2{1024, 768}, Vec2{800, 600}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        // The window is sized before the menu opens, so these overlays are laid out for the size
        // directly and not restored after a rebuild.
        harness.resize_window(size);
        MainMenu* m = open_menu();
        // An ASSERT inside the lambda returns from the lambda only, so a missing control is
        // reported and the remaining overlays are still checked.
        auto inside = [&](const char* name) {
            mv::Control* c = control(name);
            ASSERT_NE(c, nullptr) << name;
            const mv::Rect2 r = c->global_rect();
            EXPECT_GE(r.position.x, 0) << name;
            EXPECT_LE(r.end().x, size.x + 0.5f) << name;
            // The overlay has to start where the sidebar ends. The half pixel, used here and at
            // the other edges, allows for rounding.
            EXPECT_GE(r.position.x, control("MenuSidebar")->global_rect().end().x - 0.5f) << name;
            EXPECT_GE(r.position.y, -0.5f) << name;
            EXPECT_LE(r.end().y, size.y + 0.5f) << name;
        };
        click("Learn");
        inside("InformationPanel");
        click("AudioSettings");
        // How to play and the settings use the same panel name, so this lookup means something
        // only once the earlier overlay has gone.
        inside("InformationPanel");
        click("Credits");
        inside("CreditsColumn");
        click("Play");
        click("Mode_ai");
        click("DeckChoice_" + progress->get_decks().front().id);
        click("PlaySelectedDeck");
        inside("DifficultyPanel");
        click("ChallengeRival");
        inside("ScenarioScroll");
        inside("CloseScenarioPicker");
        (void)m;
    }
}

TEST_F(MenuTest, ResizeReopensTheFirstOpenOverlayOnly) {
    MainMenu* m = open_menu();
    click("AudioSettings");
    click("Credits");
    resize({1100, 700});
    // The pointer from before the resize belongs to the old menu and must not be used any more.
    m = menu();
    EXPECT_NE(m->audio_overlay(), nullptr);
    // Settings and credits were both open, but only one overlay is brought back, and the settings
    // come before the credits.
    EXPECT_EQ(m->credits_overlay(), nullptr);
    EXPECT_EQ(m->active_sidebar_item(), "AudioSettings");

    // The flow comes back at its mode, stage and deck.
    click("Play");
    click("Mode_ai");
    const std::string deck = progress->get_decks().front().id;
    click("DeckChoice_" + deck);
    resize({1000, 650});
    auto* flow = dynamic_cast<PlayFlow*>(menu()->play_flow_overlay());
    ASSERT_NE(flow, nullptr);
    // The rebuilt flow has to carry over the stage as well as the deck; with the deck alone it
    // could not tell the shelf from the open panel.
    EXPECT_EQ(flow->_stage, "detail");
    EXPECT_EQ(flow->_selected_deck_id, deck);
    EXPECT_TRUE(flow->detail_open());
}

// Records what each stand-in editor was opened with and hands back its snapshot.
struct EditorLog {
    // The second string is empty when the editor was opened with nothing to restore.
    std::vector<std::pair<std::string, std::string>> opened;  // deck, restored draft
};

// Keeps its deck, its draft and the close callback public, so the test can read the draft for a
// snapshot and close the editor as its own button would.
class DraftEditor : public mv::Control {
public:
    DraftEditor(std::string deck, std::string draft, std::function<void()> close)
        : mv::Control("DecksOverlay"),
          deck(std::move(deck)),
          draft(std::move(draft)),
          close(std::move(close)) {}
    std::string deck, draft;
    std::function<void()> close;
};

TEST_F(MenuTest, DraggingTheWindowEdgeKeepsTheDraftWithItsOwnDeck) {
    finish_tutorial();
    // Two different decks are needed to tell a draft that returns to its own deck from one that
    // leaks into another.
    const std::string a = progress->get_decks().front().id;
    const std::string b = progress->copy_deck(a);
    ASSERT_FALSE(b.empty());
    EditorLog log;
    // The function holds the log by reference, so it may be called only while this test is
    // running.
    collection_screens().deck_editor = [&log](const std::string& deck, std::any restore,
                                              std::function<void()> close) {
        // The cast must name the type the snapshot below stores, a std::string, because any_cast
        // throws on any other type. Without a stored value the draft stays empty, and the editor
        // then starts with "draft of " and the deck's id.
        std::string draft = restore.has_value() ? std::any_cast<std::string>(restore) : "";
        log.opened.emplace_back(deck, draft);
        return std::make_unique<DraftEditor>(deck, draft.empty() ? "draft of " + deck : draft,
                                             std::move(close));
    };
    // The menu asks for this before a rebuild. For any other overlay it returns an empty value,
    // which the editor function reads as nothing to restore.
    collection_screens().snapshot = [](mv::Control& overlay) -> std::any {
        if (auto* e = dynamic_cast<DraftEditor*>(&overlay))
            return e->draft;
        return {};
    };
    open_menu();
    click("Play");
    click("Mode_ai");
    click("DeckChoice_" + a);
    click("EditDeck");
    ASSERT_EQ(log.opened.size(), 1u);

    // A size change on each of several frames, as dragging a window edge gives.
    for (int i = 0; i < 4; ++i) {
        // The widths run 1000, 1010, 1020 and 1030 with one frame each, so a new size can arrive
        // before the menu has finished answering the last.
        harness.resize_window({1000.0f + 10 * i, 700});
        harness.step();
    }
    harness.step_frames(4);
    // One opening by the press and one after the rebuilds: four size changes must not open the
    // editor four more times.
    ASSERT_EQ(log.opened.size(), 2u) << "the editor comes back";
    EXPECT_EQ(log.opened.back(), std::make_pair(a, std::string("draft of " + a)));
    // The menu also has to remember that the editor came from the play flow, since closing it
    // should lead back to the deck's panel.
    EXPECT_TRUE(menu()->editing_from_play_flow());

    // Closing it and editing B starts B from its stored cards.
    auto* editor = harness.find_as<DraftEditor>("DecksOverlay");
    ASSERT_NE(editor, nullptr);
    // The callback may remove the editor, so the pointer is not used after this call. The frames
    // that follow let the flow return.
    editor->close();
    harness.step_frames(3);
    click("CloseDeckDetail");
    click("DeckChoice_" + b);
    click("EditDeck");
    ASSERT_EQ(log.opened.size(), 3u);
    // The empty draft shows that the snapshot taken for the first deck was used up or dropped. Had
    // it been kept, B would open with the cards of A.
    EXPECT_EQ(log.opened.back(), std::make_pair(b, std::string()));
}

TEST_F(MenuTest, HiddenFlowLeavesTheFirstEscapeToTheEditor) {
    finish_tutorial();
    MainMenu* m = open_menu();
    click("Play");
    click("Mode_ai");
    const std::string deck = progress->get_decks().front().id;
    click("DeckChoice_" + deck);
    click("EditDeck");
    ASSERT_TRUE(m->editing_from_play_flow());
    // The flow is hidden behind the editor but still exists. If it heard the key first, the press
    // would be spent there and the editor would stay open.
    press_escape();
    EXPECT_FALSE(m->editing_from_play_flow());
    // The flow is looked up only now, because closing the editor builds it again and an earlier
    // pointer would be stale.
    auto* flow = dynamic_cast<PlayFlow*>(m->play_flow_overlay());
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->_stage, "detail") << "the flow opens anew at the edited deck";
    EXPECT_EQ(flow->_selected_deck_id, deck);
}

TEST_F(MenuTest, ReducedMotionDuringTheIntroShowsTheSidebarAtOnce) {
    // The scene is changed directly and given just two frames, so that the intro is still running
    // when the setting changes.
    harness.tree().change_scene_to_path(MAIN_MENU);
    harness.step_frames(2);
    MainMenu* m = menu();
    ASSERT_TRUE(m->intro_running());
    // No frame is stepped after this call, so the menu has to end the intro within the setting's
    // change itself and not at its next update.
    audio->set_reduced_motion(true);
    EXPECT_FALSE(m->intro_running());
    // The layout must be fully opaque. An intro stopped halfway would leave the sidebar partly
    // transparent.
    EXPECT_FLOAT_EQ(control("MenuLayout")->modulate().a, 1.0f);
}

}  // namespace
}  // namespace mirre::testing_menu

namespace mirre::testing_menu {
namespace {

// Two size changes merged into one frame: the second rebuild finds nothing open, yet what was
// open before the first comes back, once.
TEST_F(MenuTest, TwoSizeChangesInOneFrameReopenWhatWasOpenBefore) {
    MainMenu* m = open_menu();
    click("AudioSettings");
    // Neither call is followed by a step, so both changes are waiting when the next frame runs.
    harness.tree().set_canvas_size({1100, 700});
    harness.tree().set_canvas_size({1000, 650});
    harness.step_frames(4);
    m = menu();
    ASSERT_NE(m->audio_overlay(), nullptr);
    // Counts the menu's direct children with the overlay's name. Checking the pointer alone would
    // not notice a second copy underneath.
    int settings = 0;
    for (const auto& child : m->children())
        settings += child->name() == "AudioSettingsOverlay";
    EXPECT_EQ(settings, 1);
}

// The deck editor takes every cancel; the credits opened over it still hear it first.
TEST_F(MenuTest, CreditsOverTheDeckEditorTakeTheCancelFirst) {
    finish_tutorial();
    MainMenu* m = open_menu();
    click("Play");
    click("Mode_ai");
    click("DeckChoice_" + progress->active_deck_id);
    click("EditDeck");
    // Without an open editor the press below would only show the plain closing of the credits.
    ASSERT_TRUE(m->editing_from_play_flow());
    harness.click_control(*control("Credits"));
    harness.step_frames(3);
    ASSERT_NE(m->credits_overlay(), nullptr);
    // One press may close one thing. If it were passed on after closing the credits, the editor
    // would close too.
    press_escape();
    EXPECT_EQ(m->credits_overlay(), nullptr);
    EXPECT_TRUE(m->editing_from_play_flow()) << "the editor stays open";
}

TEST_F(MenuTest, TouchSettingsHaveNoDisplayModeHintOrHeadingMark) {
    // The setting is switched on before the menu opens, so the menu is built for touch from the
    // start.
    mv::ProjectSettings::get().mobile_preview = true;
    open_menu();
    click("AudioSettings");
    // The display section and the hint still exist here and are only hidden, whereas the heading
    // mark is not created, so its lookup gives null.
    EXPECT_FALSE(control("DisplaySection")->is_visible());
    EXPECT_FALSE(control("KeyboardHint")->is_visible());
    EXPECT_EQ(control("HeadingMark"), nullptr);
    EXPECT_EQ(harness.find_as<mv::GridContainer>("SwitchGrid")->columns(), 1);
    auto* label = harness.find_as<mv::Label>("NavigationLabel");
    ASSERT_NE(label, nullptr);
    // The control keeps its name on the touch layout and only its caption is shorter, so lookups
    // by name work on both layouts.
    EXPECT_EQ(dynamic_cast<SidebarAction*>(control("AudioSettings"))->caption, "Ajustes");
}

}  // namespace
}  // namespace mirre::testing_menu

namespace mirre::testing_menu {
namespace {

// Windows from a 1280 x 720 screen's up: the sidebar's column fits without scrolling, so no scroll
// bar crosses the logo, and its items keep at least 48 of height.
TEST_F(MenuTest, TheSidebarColumnFitsWithoutScrollingOnCommonWindows) {
    open_menu();
    for (Vec2 size : {Vec2{1152, 648}, Vec2{1024, 640}, Vec2{1229, 691}, Vec2{1280, 720},
                      Vec2{1920, 1080}, Vec2{800, 600}, Vec2{1024, 576}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        resize(size);
        auto* scroll = harness.find_as<mv::ScrollContainer>("SidebarScroll");
        ASSERT_NE(scroll, nullptr);
        // A largest scroll offset of zero or less means that the column is no taller than its
        // view.
        EXPECT_LE(scroll->max_scroll().y, 0.0f);
        // Fitting must not be bought by squeezing the items below 48, so both limits are checked
        // at each size.
        EXPECT_GE(control("AudioSettings")->size().y, 48.0f);
        // The version text has to end inside the window as well, so the column is not merely cut
        // off at the bottom.
        EXPECT_LE(control("GameVersion")->global_rect().end().y, size.y);
    }
}

// The smallest and largest windows in both orientations, each resize landing mid-animation with
// an overlay open: the menu rebuilds and brings the overlay back.
TEST_F(MenuTest, ExtremeWindowSizesRebuildWithTheOverlayOpen) {
    finish_tutorial();
    open_menu();
    for (Vec2 size : {Vec2{320, 240}, Vec2{240, 320}, Vec2{3840, 2160}, Vec2{2160, 3840}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        // Each pass returns to 1280 x 720, where Play can be pressed without scrolling the sidebar
        // first.
        resize({1280, 720});
        // Only one frame is stepped, so the resize arrives while the flow is still sliding in.
        click("Play", 1);
        resize(size);
        EXPECT_NE(menu()->play_flow_overlay(), nullptr);
        // On the lowest windows the sidebar scrolls to its last items.
        for (int i = 0; i < 6; ++i)
            harness.wheel({30, size.y / 2});
        harness.step();
        const mv::Rect2 item = control("AudioSettings")->global_rect();
        EXPECT_LE(item.end().y, size.y + 0.5f);
        click("AudioSettings", 1);
        // One more pixel each way makes this a real change, since the window already has the plain
        // size. For the first case it goes from 320 x 240 to 321 x 241.
        resize(size + Vec2{1, 1});
        EXPECT_NE(menu()->audio_overlay(), nullptr);
        // Even on the narrowest window the sidebar must keep some width and not collapse to
        // nothing.
        EXPECT_GE(control("MenuSidebar")->size().x, 1.0f);
    }
}

}  // namespace
}  // namespace mirre::testing_menu

namespace mirre::testing_menu {
namespace {

// Keys alone, from a fresh menu to the match: every step has a focused control to act on.
TEST_F(MenuTest, KeyboardAloneReachesTheMatch) {
    finish_tutorial();
    open_menu();
    auto key = [this](mv::Key k, int frames = 2) {
        harness.tap_key(k);
        harness.step_frames(frames);
    };
    // The placeholder name avoids reading a null focus and makes a failed check show that nothing
    // was focused.
    auto focus_name = [this] { return focused() ? focused()->name() : std::string("<none>"); };
    key(mv::Key::Shift);  // the first key only wakes the keyboard focus
    ASSERT_EQ(focus_name(), "Play");
    key(mv::Key::Enter);
    // Opening the flow moves the focus from the sidebar to the first mode, so the Down key below
    // has a starting point.
    ASSERT_EQ(focus_name(), "Mode_story");
    key(mv::Key::Down);
    ASSERT_EQ(focus_name(), "Mode_ai");
    key(mv::Key::Enter);
    // The shelf focuses the active deck, so Enter can open it without further movement.
    ASSERT_EQ(focus_name(), "DeckChoice_" + progress->active_deck_id);
    key(mv::Key::Enter);
    ASSERT_EQ(focus_name(), "PlaySelectedDeck");
    key(mv::Key::Enter);
    ASSERT_EQ(focus_name(), "DifficultyFacil");
    // The number of Tab presses between the two controls is left open but limited to 8, so a focus
    // that never arrives fails the check below instead of looping for ever.
    for (int i = 0; i < 8 && focus_name() != "ChallengeRival"; ++i)
        key(mv::Key::Tab);
    ASSERT_EQ(focus_name(), "ChallengeRival");
    key(mv::Key::Enter);
    ASSERT_EQ(focus_name(), "Scenario1");
    // The last press gets four frames, as the scene switch comes a few frames after it.
    key(mv::Key::Enter, 4);
    EXPECT_EQ(duel_switches, 1);
}

}  // namespace
}  // namespace mirre::testing_menu

namespace mirre::testing_menu {
namespace {

// A finger alone on the touch layout, from the menu to the match.
TEST_F(MenuTest, TouchAloneReachesTheMatch) {
    mv::ProjectSettings::get().mobile_preview = true;
    finish_tutorial();
    open_menu();
    // Presses and releases at one point, one frame apart, with no mouse events. A missing control
    // returns from this lambda only, so the checks between the taps are what stop the test at a
    // stage that did not open.
    auto tap = [this](const std::string& name) {
        mv::Control* c = control(name);
        ASSERT_NE(c, nullptr) << name;
        // The point is stored before the touch because the control may be gone or moved by the
        // time the finger lifts.
        const mv::Vec2 at = c->global_rect().center();
        harness.touch_down(0, at);
        harness.step();
        harness.touch_up(0, at);
        harness.step_frames(3);
    };
    tap("Play");
    ASSERT_NE(menu()->play_flow_overlay(), nullptr);
    tap("Mode_ai");
    ASSERT_EQ(dynamic_cast<PlayFlow*>(menu()->play_flow_overlay())->_stage, "decks");
    tap("DeckChoice_" + progress->active_deck_id);
    ASSERT_EQ(dynamic_cast<PlayFlow*>(menu()->play_flow_overlay())->_stage, "detail");
    tap("PlaySelectedDeck");
    ASSERT_NE(menu()->difficulty_overlay(), nullptr);
    tap("ChallengeRival");
    ASSERT_NE(menu()->scenario_overlay(), nullptr);
    tap("Scenario2");
    // Three more frames follow the three inside the tap, to give the scene switch time to be
    // counted.
    harness.step_frames(3);
    EXPECT_EQ(duel_switches, 1);
    EXPECT_EQ(audio->selected_scenario_id, 2);
}

}  // namespace
}  // namespace mirre::testing_menu

namespace mirre::testing_menu {
namespace {

// The game's own duel scene: from the menu into the match at a chosen level and scenario.
TEST_F(MenuTest, ScenarioPressOpensTheRealDuelWithTheChosenLevel) {
    harness.tree().register_scene(DUEL_SCREEN, [] { return std::make_unique<DuelScreen>(); });
    finish_tutorial();
    // Three wins is exactly the goal for Médio, so the level can be chosen but with none to spare.
    progress->wins["facil"] = 3;
    open_menu();
    click("Play");
    click("Mode_ai");
    click("DeckChoice_" + progress->active_deck_id);
    click("PlaySelectedDeck");
    click("DifficultyMedio");
    click("ChallengeRival");
    click("Scenario4", 4);
    EXPECT_EQ(menu(), nullptr) << "the menu has given way to the duel";
    EXPECT_NE(dynamic_cast<DuelScreen*>(harness.tree().current_scene()), nullptr);
    EXPECT_EQ(audio->selected_difficulty, "medio");
    EXPECT_EQ(audio->selected_scenario_id, 4);
    // The duel runs for ten frames, so a crash in its first updates fails the test as well.
    harness.step_frames(10);
}

}  // namespace
}  // namespace mirre::testing_menu

namespace mirre::testing_menu {
namespace {

// Both pickers and the navigation notice fit the room beside the sidebar at every size, drawn
// smaller where they would not: each button is inside the window and takes the click there.
TEST_F(MenuRoadTest, PickersStayInsideTheWindowAndTakeTheirClicks) {
    auto expect_in_reach = [this](std::string_view name, Vec2 size) {
        mv::Control* c = control(name);
        ASSERT_NE(c, nullptr) << name;
        const mv::Rect2 r = c->global_rect();
        EXPECT_TRUE(inside_window(r, size)) << name << " at " << r.position.x << "," << r.position.y
                                            << " " << r.size.x << "x" << r.size.y;
        // Lying inside the window is not enough: the topmost control at the middle must be this
        // one, or something drawn over it would take the click.
        EXPECT_EQ(harness.gui().control_at(r.center()), c) << name;
    };
    finish_tutorial();
    for (const Vec2 size : {Vec2{320, 240}, Vec2{240, 320}, Vec2{640, 360}, Vec2{540, 960},
                            Vec2{3840, 2160}, Vec2{2160, 3840}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        open_deck_panel();
        click("PlaySelectedDeck");
        ASSERT_NE(menu()->difficulty_overlay(), nullptr);
        // The picker is open when the size changes, so what is measured is the one brought back by
        // the rebuild.
        resize(size);
        for (const char* name : {"DifficultyFacil", "CloseDifficultyPicker", "ChallengeRival"})
            expect_in_reach(name, size);
        click("ChallengeRival");
        ASSERT_NE(menu()->scenario_overlay(), nullptr);
        for (const char* name : {"Scenario1", "CloseScenarioPicker"})
            expect_in_reach(name, size);
        // A failed switch keeps the menu on screen and opens the notice, the third thing to be
        // measured here.
        duel_fails = true;
        click("Scenario1", 4);
        ASSERT_NE(menu()->notice_overlay(), nullptr);
        expect_in_reach("CloseNotice", size);
        duel_fails = false;
    }
}

}  // namespace
}  // namespace mirre::testing_menu

namespace mirre::testing_menu {
namespace {

// From the smallest window to the largest, in both orientations, every control of the three
// information overlays can be reached: inside the window, or brought into the overlay's scroll
// view by scrolling it, and the buttons below the view take their click at their middle.
TEST_F(MenuTest, InformationOverlaysKeepEveryControlInReach) {
    // Names the sidebar entry that opens an overlay, its scroll view, the controls inside that
    // view and those below it, which never scroll. The two lists are separate because a scrolled
    // control is brought into view before it is measured, while a fixed one has to be in the
    // window as it stands.
    struct Overlay {
        const char* item;
        const char* scroll;
        std::vector<const char*> scrolled;
        std::vector<const char*> fixed;
    };
    const Overlay overlays[] = {
        {"Learn", "InformationScroll", {}, {"ReplayTutorial", "CloseRules"}},
        {"AudioSettings",
         "InformationScroll",
         {"MusicLevel", "SfxLevel", "DisplayMode", "MuteMusic", "MuteSfx", "ReducedMotion"},
         {"ExitGameFromSettings", "CloseAudioSettings"}},
        {"Credits", "CreditsScroll", {"CloseCredits"}, {}},
    };
    finish_tutorial();
    for (const Vec2 size : {Vec2{320, 240}, Vec2{240, 320}, Vec2{640, 360}, Vec2{540, 960},
                            Vec2{3840, 2160}, Vec2{2160, 3840}}) {
        for (const Overlay& overlay : overlays) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " " << overlay.item);
            // The overlay is opened at desktop size, where its entry can be pressed directly, and
            // is then carried to the tested size by the resize.
            harness.resize_window({1280, 720});
            open_menu();
            click(overlay.item);
            resize(size);
            auto* view = harness.find_as<mv::ScrollContainer>(overlay.scroll);
            ASSERT_NE(view, nullptr);
            // Scrolling moves the content and not the view, so one measurement serves for all the
            // controls below.
            const mv::Rect2 shown = view->global_rect();
            EXPECT_TRUE(inside_window(shown, size)) << shown.position.x << "," << shown.position.y
                                                    << " " << shown.size.x << "x" << shown.size.y;
            // A view squeezed to nothing could still count as inside the window, so its area is
            // checked separately.
            EXPECT_TRUE(shown.has_area());
            for (const char* name : overlay.scrolled) {
                mv::Control* c = control(name);
                ASSERT_NE(c, nullptr) << name;
                // Scrolls for this control alone; the next one may move it out again, so it is
                // measured before the loop goes on.
                view->ensure_control_visible(c);
                harness.step_frames(2);
                const mv::Rect2 r = c->global_rect();
                // Merging the control into the view leaves the view unchanged exactly when the
                // control lies within it. A control too large for a tiny view passes if its middle
                // is showing, since that is where it is pressed.
                EXPECT_TRUE(shown.grow(0.5f).merge(r) == shown.grow(0.5f) ||
                            shown.has_point(r.center()))
                    << name << " at " << r.position.x << "," << r.position.y << " " << r.size.x
                    << "x" << r.size.y;
                // The right edge is checked against the window because a control may pass the
                // check above with only its middle in view and still be cut off at the side.
                EXPECT_LE(r.end().x, size.x + 0.5f) << name;
                EXPECT_EQ(harness.gui().control_at(r.center()), c) << name;
            }
            for (const char* name : overlay.fixed) {
                mv::Control* c = control(name);
                ASSERT_NE(c, nullptr) << name;
                const mv::Rect2 r = c->global_rect();
                // Nothing is scrolled for these buttons, so they must be wholly inside the window
                // wherever the overlay's content stands.
                EXPECT_TRUE(inside_window(r, size))
                    << name << " at " << r.position.x << "," << r.position.y << " " << r.size.x
                    << "x" << r.size.y;
                EXPECT_EQ(harness.gui().control_at(r.center()), c) << name;
            }
        }
    }
}

}  // namespace
}  // namespace mirre::testing_menu
