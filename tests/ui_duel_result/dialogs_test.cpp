/*
 * Checks the rules behind the duel's dialogs and then the dialogs themselves. The first tests call
 * plain functions on hand-made states: when the restart hint is due, which card an inspection
 * shows, how the menu panel's soft edge is layered. The others add a restart, pause or inspection
 * dialog to the scene, drive it by keys, clicks and window sizes, and read its answers from
 * counters raised by its Actions callbacks. Input is followed by a harness step before its effects
 * are read, and a button behind the dialogs shows whether input gets through to the match.
 */
#include <gtest/gtest.h>

#include "core/prenna_zaro_rules.h"
#include "duel_result_fixture.h"
#include "engine/anim/anim_system.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/tab_container.h"
#include "ui/card_inspection_content.h"
#include "ui/duel_dialogs.h"
#include "ui/mirre_card.h"

namespace mirre {
namespace {

using mv::Key;
using mv::Vec2;
using testing_ui::DuelResultTest;

// A board from a picture of it: '.' empty, 'h' the player's card, 'a' the rival's.
Board board_of(std::string_view cells) {
    // Cells run row by row from the top left, and nine characters are read whatever the view's
    // length, so a picture must not be shorter. The ids carry the cell number: 'a' in cell 0
    // becomes iara_0, owned by the rival.
    Board board;
    for (int i = 0; i < 9; ++i) {
        if (cells[i] == '.')
            continue;
        board[i] = PlacedCard{"iara_" + std::to_string(i), cells[i] == 'a' ? "ai" : "human", {}};
    }
    return board;
}

TEST(RestartHint, GlowsOnlyWhenTheRivalHoldsFiveCardsForGood) {
    struct Case {
        const char* board;
        bool tutorial;
        const char* phase;
        int fixed;
        bool due;
    };
    // A rival card counts as fixed once no cell beside it is empty. In the first picture cells 0
    // and 1 are closed in while 2, 3 and 4 border a hole, which makes 2. An h in cell 6 closes in
    // cell 3 and makes 3, one in cell 5 closes in cell 2 and makes 4, and one in cell 7 closes in
    // the centre and makes 5. Five are enough for the hint, even with a sixth rival card still
    // open.
    const Case cases[] = {
        {"aaa"
         "aa."
         "...",
         false, "active", 2, false},  // five rival cards, four cells empty
        {"aaa"
         "aa."
         "h..",
         false, "active", 3, false},  // three empty, cards still open
        {"aaa"
         "aah"
         "h..",
         false, "active", 4, false},  // the centre still borders a hole
        {"aaa"
         "aah"
         "hh.",
         false, "active", 5, true},  // fixed corners, edges and centre
        {"aaa"
         "aah"
         "hh.",
         true, "active", 5, false},  // never in the tutorial
        {"aaa"
         "aah"
         "hh.",
         false, "complete", 5, false},  // only while the match runs
        {"aaa"
         "aaa"
         "hh.",
         false, "active", 5, true},
        {"hhh"
         "hhh"
         "aa.",
         false, "active", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        GameState state;
        state.phase = c.phase;
        state.board = board_of(c.board);
        // The count looks at the board alone, so it stays 5 in the tutorial and after the match;
        // only the hint is held back by them.
        EXPECT_EQ(fixed_rival_cards(state.board), c.fixed);
        EXPECT_EQ(restart_hint_due(state, c.tutorial), c.due);
    }
}

TEST(InspectionSourceTable, ArmedThenFocusedThenSelected) {
    GameState state;
    state.phase = "active";
    state.board = board_of("a..h.....");
    state.board[0]->values = {SideValue(3), SideValue(4), SideValue(5), SideValue(6)};
    state.hands.human = {"cuca_1", "iara_2"};
    struct Case {
        const char* name;
        InspectionAsk ask;
        std::optional<std::string> card;  // nothing: no card to show
        std::string owner;
        int cell;
        bool from_hand;
        bool values;
    };
    auto ask = [](std::string armed, int armed_cell, std::string target, int cell,
                  std::string focused, std::string selected) {
        return InspectionAsk{armed, armed_cell, target, cell, focused, selected};
    };
    // An armed card wins even with another one focused and selected. While the target is a cell,
    // the focused hand card is not asked: cell 5 is empty, so the choice goes straight to iara_2
    // although cuca_1 is focused. A focused card that is not in the hand, such as boto_9, gives
    // way to the selection too. Board values come only with a card on the board.
    const Case cases[] = {
        {"armed board cell", ask("iara_0", 0, "card", -1, "cuca_1", "cuca_1"), "iara_0", "ai", 0,
         false, true},
        {"armed hand card", ask("iara_2", -1, "cell", 3, "", ""), "iara_2", "human", -1, true,
         false},
        {"focused cell with a card", ask("", -1, "cell", 3, "cuca_1", ""), "iara_3", "human", 3,
         false, true},
        {"focused empty cell falls to the selection", ask("", -1, "cell", 5, "cuca_1", "iara_2"),
         "iara_2", "human", -1, true, false},
        {"focused hand card in the hand", ask("", -1, "card", -1, "cuca_1", "iara_2"), "cuca_1",
         "human", -1, true, false},
        {"focused hand card already played", ask("", -1, "card", -1, "boto_9", "iara_2"), "iara_2",
         "human", -1, true, false},
        {"nothing armed, focused or selected", ask("", -1, "card", -1, "", ""), std::nullopt, "",
         -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<InspectionSource> source = inspection_source(c.ask, state);
        ASSERT_EQ(source.has_value(), c.card.has_value());
        if (!source)
            continue;
        EXPECT_EQ(source->card_id, *c.card);
        EXPECT_EQ(source->owner, c.owner);
        EXPECT_EQ(source->cell, c.cell);
        EXPECT_EQ(source->from_hand, c.from_hand);
        EXPECT_EQ(source->board_values.has_value(), c.values);
    }
    EXPECT_EQ(inspection_source(ask("iara_0", 0, "card", -1, "", ""), state)->board_values,
              state.board[0]->values);
}

TEST(MenuConfirmationSurfaceBands, BuildUpFromTheEdgeInBothModes) {
    MenuConfirmationSurface surface;
    const auto plain = surface.bands({400, 200});
    ASSERT_EQ(plain.size(), 20u);
    // The first band lies one twentieth of the way from 0.025 to 0.88, at 0.025 + 0.04275 =
    // 0.06775. Bands are listed from the inside out: the first is drawn in by 32 * 0.95 = 30.4,
    // the last covers the whole panel.
    EXPECT_NEAR(plain.front().opacity, 0.025f + (0.88f - 0.025f) / 20, 1e-5);
    EXPECT_NEAR(plain.back().opacity, 0.88f, 1e-5);
    EXPECT_NEAR(plain.front().rect.position.x, 32 * (1 - 1.0f / 20), 1e-4);
    EXPECT_EQ(plain.back().rect, (mv::Rect2{{0, 0}, {400, 200}}));
    EXPECT_FLOAT_EQ(plain.back().radius, 20);
    EXPECT_FLOAT_EQ(plain.front().radius, 0);  // round(20 - 30.4) below zero

    surface.translucent_fade = true;
    surface.translucent_center_opacity = 0.86f;
    surface.edge_fade = 92;
    surface.corner_radius = 34;
    const auto translucent = surface.bands({400, 200});
    ASSERT_EQ(translucent.size(), 28u);
    // The bands share one opacity q, worked back from the centre: 28 of them leave (1 - q) to the
    // power 28 uncovered, which must be 1 - 0.86 = 0.14, so q is about 0.068.
    const float q = 1 - std::pow(1 - 0.86f, 1.0f / 28);
    EXPECT_NEAR(translucent.back().opacity, q, 1e-5);
    // Laid over each other, the bands build up to the centre opacity.
    float covered = 0;
    for (int i = 0; i < 28; ++i)
        covered = covered + (1 - covered) * q;
    EXPECT_NEAR(covered, 0.86f, 1e-3);
    // A panel smaller than its soft edge gives bands without area, which are skipped.
    EXPECT_LT(surface.bands({20, 20}).front().rect.size.x, 0);
}

class DialogsTest : public DuelResultTest {
protected:
    // A focusable control of the match view behind the dialogs.
    mv::Button* behind() {
        // Made on first use, so it is in the scene only for tests that ask for it. The scene owns
        // it and behind_ borrows it.
        if (!behind_) {
            behind_ = scene->add_child(std::make_unique<mv::Button>("MATCH", "MatchControl"));
            behind_->set_focus_mode(mv::FocusMode::All);
            behind_->set_rect({{20, 20}, {80, 40}});
            behind_->pressed.connect([this] { ++behind_presses; });
        }
        return behind_;
    }
    int behind_presses = 0;

private:
    mv::Button* behind_ = nullptr;
};

TEST_F(DialogsTest, RestartConfirmationByKeyboard) {
    mv::Button* match = behind();
    match->grab_focus();
    int cancelled = 0, confirmed = 0;
    // Used twice: after the Escape the first dialog is gone, and the other answer needs a new one.
    auto open = [&] {
        return scene->add_child(std::make_unique<DuelRestartConfirmation>(
            DuelRestartConfirmation::Actions{[&] { ++cancelled; }, [&] { ++confirmed; }}, cues));
    };
    DuelRestartConfirmation* dialog = open();
    harness.step();
    EXPECT_EQ(dialog->level(), DuelPlates::RESTART_LAYER);
    EXPECT_TRUE(dialog->cancel_button()->has_focus()) << "CONTINUAR takes the focus";
    EXPECT_TRUE(dialog->cancel_button()->gold_idle);
    EXPECT_FALSE(dialog->confirm_button()->gold_idle);

    // Keys never act behind the veil: focus dragged there comes back on the next key.
    match->grab_focus();
    // This Enter brings the focus back and does nothing else: the match control is not pressed,
    // and as cancelled is still 1 after the Escape below, CONTINUAR was not pressed either.
    harness.tap_key(Key::Enter);
    harness.step();
    EXPECT_EQ(behind_presses, 0);
    EXPECT_TRUE(dialog->cancel_button()->has_focus());

    harness.tap_key(Key::Escape);
    harness.step();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(harness.find("RestartConfirmation"), nullptr);

    dialog = open();
    harness.step();
    harness.tap_key(Key::Right);
    harness.step();
    ASSERT_TRUE(dialog->confirm_button()->has_focus());
    // Two presses arrive before the next step and must count as one answer. The 1 in cancelled is
    // left from the first dialog.
    harness.tap_key(Key::Enter);
    harness.tap_key(Key::Enter);
    harness.step();
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 1);
}

TEST_F(DialogsTest, PauseDialogFreezesTheGameAndEscapeResumesAsContinue) {
    mv::Button* match = behind();
    // The focus must be in place before the dialog opens, as the dialog gives it back to the
    // control that held it then.
    match->grab_focus();
    harness.step();
    // The rival's 0.42 s wait: a pausable timer.
    bool rival_moved = false;
    auto timer = mv::AnimSystem::of(harness.tree()).create_timer(0.42, true);
    timer->timeout.connect([&] { rival_moved = true; });
    int closed = 0, confirmed = 0;
    auto* dialog = scene->add_child(std::make_unique<DuelMenuConfirmation>(
        DuelMenuConfirmation::Actions{[&] { ++closed; }, [&] { ++confirmed; }}, cues));
    harness.step();
    EXPECT_TRUE(harness.tree().is_paused());
    EXPECT_TRUE(dialog->stay_button()->has_focus());
    EXPECT_EQ(count("ui_confirm"), 1);
    harness.step_seconds(2.0);
    EXPECT_FALSE(rival_moved);

    // The chain: stay, then leave, and no further.
    harness.tap_key(Key::Tab);
    harness.step();
    EXPECT_TRUE(dialog->leave_button()->has_focus());
    harness.tap_key(Key::Tab);
    harness.step();
    EXPECT_TRUE(dialog->leave_button()->has_focus());

    harness.tap_key(Key::Escape);
    harness.step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(confirmed, 0);
    EXPECT_FALSE(harness.tree().is_paused());
    EXPECT_EQ(count("ui_back"), 1);
    EXPECT_TRUE(match->has_focus()) << "the widget that had the focus gets it back";
    EXPECT_EQ(harness.find("MenuConfirmationLayer"), nullptr);
    // 0.5 s covers the full 0.42 s, however little of it had passed before the pause.
    harness.step_seconds(0.5);
    EXPECT_TRUE(rival_moved) << "the rival's pending turn goes on after the pause";
}

// The pause dialog above the opening panel (28, running while paused, with a veil), the tutorial
// (30) and the restart confirmation (60): drawn above them and clickable.
TEST_F(DialogsTest, PauseDialogIsAboveEveryOtherDuelLayer) {
    // Each layer goes on running during the pause and has a rectangle across its whole area, so a
    // pause dialog placed below one of them could lose the click to it.
    for (int level : {28, 30, 60}) {
        auto* layer = scene->add_child(std::make_unique<mv::CanvasLayer>(level));
        layer->set_process_mode(mv::ProcessMode::Always);
        DuelPlates::fill_parent(layer->make_child<mv::ColorRect>(mv::Color{0, 0, 0, 0.9f}));
    }
    int closed = 0, confirmed = 0;
    auto* dialog = scene->add_child(std::make_unique<DuelMenuConfirmation>(
        DuelMenuConfirmation::Actions{[&] { ++closed; }, [&] { ++confirmed; }}, cues));
    harness.step();
    EXPECT_GT(dialog->level(), 60);
    EXPECT_LT(dialog->level(), DuelPlates::REWARDS_LAYER);
    harness.click_control(*dialog->leave_button());
    harness.step();
    EXPECT_EQ(confirmed, 1);
    // Leaving must lift the pause as well as staying does, or the tree would stand still after the
    // dialog.
    EXPECT_FALSE(harness.tree().is_paused());
}

TEST_F(DialogsTest, DialogsAreLaidOutAgainWhenTheWindowShrinks) {
    auto* pause = scene->add_child(
        std::make_unique<DuelMenuConfirmation>(DuelMenuConfirmation::Actions{}, cues));
    auto* restart = scene->add_child(
        std::make_unique<DuelRestartConfirmation>(DuelRestartConfirmation::Actions{}, cues));
    harness.step();
    EXPECT_EQ(pause->stay_button()->custom_minimum_size(), (Vec2{300, 68}));
    harness.resize_window({320, 240});
    harness.step();
    harness.step();
    EXPECT_EQ(pause->stay_button()->custom_minimum_size(), (Vec2{190, 58}));
    EXPECT_EQ(DuelPlates::caption_of(*pause->stay_button())->font_size(), 11);
    for (mv::Button* button : {pause->stay_button(), pause->leave_button(),
                               restart->cancel_button(), restart->confirm_button()}) {
        SCOPED_TRACE(button->name());
        const mv::Rect2 r = button->global_rect();
        EXPECT_GE(r.position.x, 0);
        EXPECT_GE(r.position.y, 0);
        EXPECT_LE(r.end().x, 320.5f);
        EXPECT_LE(r.end().y, 240.5f);
    }
    // Growing back must restore the first sizes, so they have to be worked out from the window and
    // not from the sizes in use.
    harness.resize_window({1280, 720});
    harness.step();
    harness.step();
    EXPECT_EQ(pause->stay_button()->custom_minimum_size(), (Vec2{300, 68}));
    EXPECT_EQ(pause->panel()->scale(), (Vec2{1, 1}));
}

class InspectionTest : public DialogsTest {
protected:
    // Opens an inspection of the player's card and returns the overlay borrowed; the overlay
    // itself takes over the face. With keyboard_mode the close button takes the focus, without it
    // the focus is left alone.
    DuelInspectionOverlay* open(std::string_view id, bool keyboard_mode) {
        const CardDefinition& data = definition(id);
        auto face = std::make_unique<MirreCard>();
        face->configure(data.id, data, card_art(data.id), "human");
        auto* overlay = scene->add_child(std::make_unique<DuelInspectionOverlay>(
            std::move(face), data, DuelInspectionOverlay::Actions{[this] { ++closed; }}, cues,
            keyboard_mode, progress.get()));
        harness.step();
        return overlay;
    }
    int closed = 0;
};

TEST_F(InspectionTest, PageKeysWrapAroundAndEscapeCloses) {
    // Not owned and with a special rule: three pages, opening on "Liberar".
    DuelInspectionOverlay* overlay = open("cavalo_marinho_macho", false);
    mv::TabContainer* pages = overlay->reader()->sections();
    ASSERT_EQ(pages->tab_count(), 3);
    ASSERT_EQ(pages->current_tab(), 0);
    struct Step {
        Key key;
        int page;
    };
    // Each key starts from the page the one before left: from 0 Up wraps to 2, Down wraps back to
    // 0, PageDown goes to 1, and so on until PageUp from 0 ends on 2.
    const Step steps[] = {{Key::Up, 2},   {Key::Down, 0}, {Key::PageDown, 1},
                          {Key::Down, 2}, {Key::Down, 0}, {Key::PageUp, 2}};
    for (const Step& step : steps) {
        harness.tap_key(step.key);
        harness.step();
        EXPECT_EQ(pages->current_tab(), step.page);
    }
    // The table ended on page 2, so a repeat that was taken as a new press would wrap to 0.
    harness.key_down(Key::Down, {}, /*echo=*/true);
    harness.step();
    EXPECT_EQ(pages->current_tab(), 2) << "a held key turns one page";
    harness.tap_key(Key::Escape);
    harness.step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(count("ui_back"), 1);
    EXPECT_EQ(harness.find("InspectionOverlay"), nullptr);
}

TEST_F(InspectionTest, KeyboardModeFocusesTheCloseButtonAndResizeRefitsTheReader) {
    DuelInspectionOverlay* overlay = open("iara", true);
    harness.step();
    EXPECT_TRUE(overlay->close_button()->has_focus());
    EXPECT_EQ(overlay->level(), DuelPlates::INSPECTION_LAYER);
    // Tab stays on the close button: a chain of its own.
    harness.tap_key(Key::Tab);
    harness.step();
    EXPECT_TRUE(overlay->close_button()->has_focus());

    // The reader's size follows the window: 1160 by 580 at 1280 by 720, 864 by 400 at 960 by 540.
    // The face is fitted anew with it, to a fraction of a pixel, hence the tolerance.
    EXPECT_EQ(overlay->reader()->custom_minimum_size(), (Vec2{1160, 580}));
    harness.resize_window({960, 540});
    harness.step();
    harness.step();
    EXPECT_EQ(overlay->reader()->custom_minimum_size(), (Vec2{864, 400}));
    EXPECT_NEAR(overlay->reader()->face()->custom_minimum_size().x, 304.32f, 0.05f);

    harness.tap_key(Key::Enter);
    harness.step();
    EXPECT_EQ(closed, 1);
}

TEST_F(InspectionTest, PointerOpeningTakesNoFocusAndCatchesThePointer) {
    mv::Button* match = behind();
    DuelInspectionOverlay* overlay = open("iara", false);
    harness.step();
    EXPECT_FALSE(overlay->close_button()->has_focus());
    // The click falls where the match control lies, but the overlay is above it and must keep the
    // press from reaching it.
    harness.click_control(*match);
    harness.step();
    EXPECT_EQ(behind_presses, 0);
    harness.click_control(*overlay->close_button());
    harness.step();
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace mirre
