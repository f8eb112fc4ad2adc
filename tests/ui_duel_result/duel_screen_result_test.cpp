/*
 * Opens the duel screen, plays it with clicks and keys, and checks which overlays and dialogs
 * stand under it. Most tests run open() and finish_entrance() first, and settle() where the match
 * must come to rest. finish_match() then swaps in a completed state, renders it and waits for the
 * result overlay. The progress store, the session token and the recorded menu switches show what a
 * choice really did. Controls are looked up by name again after a rebuild, since an older pointer
 * may no longer be the one on screen.
 */
#include <gtest/gtest.h>

#include "../ui_duel/duel_fixture.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/tab_container.h"
#include "engine/scene/canvas_layer.h"
#include "ui/card_inspection_content.h"
#include "ui/duel_dialogs.h"
#include "ui/duel_plates.h"
#include "ui/duel_result_overlay.h"
#include "ui/mode_frame_button.h"

namespace mirre {
namespace {

using mv::Key;
using testing_duel::DuelTest;

// The duel screen with its result, inspection and dialogs, played through its own controls.
class DuelScreenResult : public DuelTest {
protected:
    // Ends the running match at once with `human` of the nine cells the player's.
    void finish_match(int human) {
        // Starts from a copy of the live game, which keeps its difficulty, catalog and other
        // fields. With human = 6 the player owns cells 0 to 5 and the rival 6 to 8.
        GameState s = duel->game;
        for (int i = 0; i < 9; ++i)
            s.board[static_cast<std::size_t>(i)] =
                PlacedCard{"iara", i < human ? "human" : "ai", s.catalog.at("iara").sides()};
        s.hands.human.clear();
        s.hands.ai.clear();
        // The count has to agree with the nine cells filled above and the emptied hands.
        s.placements = 9;
        s.phase = "complete";
        s.turn = "none";
        s.state_revision += 1;
        // The state is adopted before the render, which draws from the game the screen holds.
        duel->_adopt_state(s);
        duel->_render_game("card_first");
        wait_for_result();
    }
    // Returns null if no overlay appears within 600 steps, so callers assert on it. The extra step
    // gives a new overlay one more frame before it is used.
    DuelResultOverlay* wait_for_result() {
        for (int i = 0; i < 600 && !result(); ++i)
            harness.step();
        harness.step();
        return result();
    }
    // Searches afresh on each call, so it turns null once the overlay is gone, where a kept
    // pointer would dangle.
    DuelResultOverlay* result() const {
        return dynamic_cast<DuelResultOverlay*>(duel->find_child("ResultOverlay", false));
    }
    template <class T = mv::Control>
    T* named(const char* name) const {
        return harness.find_as<T>(name);
    }
};

TEST_F(DuelScreenResult, ThirdWinOffersRewardsAndChallengeAndARebuildKeepsThem) {
    // Written straight into the store, so that the finished match is the third win at this level.
    progress->wins["facil"] = 2;
    open("facil");
    finish_entrance();
    finish_match(6);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(progress->wins.at("facil"), 3);
    EXPECT_EQ(duel->find_child("ResultOverlay", false)->name(), "ResultOverlay");
    EXPECT_FALSE(named("StatusMessage")->is_visible());
    ASSERT_NE(named("ViewRewards"), nullptr);
    auto* challenge = named<ModeFrameButton>("ChallengeUnlocked");
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->caption()->text(), "DESAFIAR MÉDIO");

    // A rebuild while the result shows (a leftover selection cleared, a failed menu switch):
    // the same rewards and the same challenge, from the record kept when the match ended.
    duel->_render_game("card_first");
    ASSERT_NE(wait_for_result(), nullptr);
    EXPECT_NE(named("ViewRewards"), nullptr);
    ASSERT_NE(named("ChallengeUnlocked"), nullptr);
    // Still 3 and not 4: rendering the finished match a second time must not record the victory
    // again.
    EXPECT_EQ(progress->wins.at("facil"), 3);

    harness.click_control(*named("ViewRewards"));
    harness.step();
    ASSERT_NE(duel->find_child("RewardsLayer", false), nullptr);
    // Escape takes away the rewards layer alone. The result below it stays, as the click on its
    // challenge button needs.
    harness.tap_key(Key::Escape);
    harness.step();
    EXPECT_EQ(duel->find_child("RewardsLayer", false), nullptr);

    harness.click_control(*named("ChallengeUnlocked"));
    harness.step();
    harness.step();
    EXPECT_EQ(result(), nullptr);
    // The challenge starts a new match one level up, at the level its caption names.
    EXPECT_EQ(duel->game.difficulty, "medio");
    EXPECT_EQ(duel->game.phase, "active");
}

TEST_F(DuelScreenResult, TutorialResultLeadsIntoTheFirstMatchWithoutRecordingAWin) {
    unlock_all();
    open("lenda");
    finish_entrance();
    // The flag is raised after the screen opens and before the match ends, so an ordinary match
    // finishes as the tutorial would.
    duel->_tutorial_active = true;
    finish_match(6);
    DuelResultOverlay* overlay = result();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->title()->text(), "VOCÊ VENCEU!");
    EXPECT_EQ(overlay->message()->text(),
              "Tutorial concluído. Você já pode jogar sua primeira partida.");
    EXPECT_EQ(overlay->rematch_button()->caption()->text(), "JOGAR PRIMEIRA PARTIDA");
    EXPECT_EQ(overlay->second_button()->name(), "ResultMenuButton");
    EXPECT_EQ(overlay->rewards_button(), nullptr);
    // The board is a win by 6 cells to 3, so a counted victory would make this 41.
    EXPECT_EQ(progress->wins.at("lenda"), 40) << "no victory is recorded";
    EXPECT_FALSE(duel->_tutorial_active);
    EXPECT_TRUE(progress->tutorial_completed);
    harness.click_control(*overlay->rematch_button());
    harness.step();
    harness.step();
    EXPECT_EQ(result(), nullptr);
    // The match was opened at another level, so this shows that the first match after the tutorial
    // picks its own, and that the choice is stored in the settings too.
    EXPECT_EQ(duel->game.difficulty, "facil");
    EXPECT_EQ(audio->selected_difficulty, "facil");
}

TEST_F(DuelScreenResult, ResultByKeyboardAndTheMenuFromIt) {
    open("facil");
    finish_entrance();
    finish_match(3);
    DuelResultOverlay* overlay = result();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->title()->text(), "VOCÊ PERDEU!");
    const std::int64_t session = duel->_session_token;
    // The first Enter only brings the focus to the rematch button. The unchanged session token
    // proves that it did not start a new match as well.
    harness.tap_key(Key::Enter);
    harness.step();
    EXPECT_TRUE(overlay->rematch_button()->has_focus());
    EXPECT_EQ(duel->_session_token, session);
    harness.tap_key(Key::Right);
    harness.step();
    ASSERT_TRUE(overlay->second_button()->has_focus());
    harness.tap_key(Key::Enter);
    harness.step();
    harness.step();
    // One entry means that the menu was requested exactly once, with no confirmation dialog in
    // between.
    EXPECT_EQ(switches.size(), 1u) << "VOLTAR AO MENU leaves once the match is over";
}

TEST_F(DuelScreenResult, PauseDialogStandsAboveTheOpeningAndFreezesTheGame) {
    unlock_all();
    open("medio");
    finish_entrance();
    settle();
    // The throw must be open at this point, or the checks on hiding and showing it would prove
    // nothing.
    ASSERT_TRUE(duel->opening_panel_open());
    duel->_return_to_menu();
    harness.step();
    auto* dialog =
        dynamic_cast<DuelMenuConfirmation*>(duel->find_child("MenuConfirmationLayer", false));
    ASSERT_NE(dialog, nullptr);
    // The dialog has to lie over each of these layers, or one of them could cover its buttons
    // while the tree is paused.
    EXPECT_GT(dialog->level(), DuelScreen::OPENING_LAYER_LEVEL);
    EXPECT_GT(dialog->level(), 30);  // the tutorial's canvas
    EXPECT_GT(dialog->level(), DuelPlates::RESTART_LAYER);
    EXPECT_TRUE(harness.tree().is_paused());
    auto* opening = dynamic_cast<mv::CanvasLayer*>(duel->find_child("OpeningJokenpoLayer", false));
    ASSERT_NE(opening, nullptr);
    EXPECT_FALSE(opening->is_visible()) << "the throw waits out of sight";
    // The click arrives while the tree is paused, so the dialog's buttons must keep working during
    // the pause.
    harness.click_control(*dialog->stay_button());
    harness.step();
    EXPECT_FALSE(harness.tree().is_paused());
    EXPECT_TRUE(opening->is_visible());
    EXPECT_TRUE(duel->opening_panel_open());
}

TEST_F(DuelScreenResult, RivalWaitsWhileThePauseDialogIsOpen) {
    open("facil");  // the rival starts
    finish_entrance();
    duel->_return_to_menu();
    // Three seconds pass with the dialog open, time in which the rival would otherwise make its
    // opening move.
    harness.step_seconds(3.0);
    const auto placed = [this] {
        return std::count_if(duel->game.board.begin(), duel->game.board.end(),
                             [](const auto& c) { return c.has_value(); });
    };
    EXPECT_EQ(placed(), 0);
    harness.tap_key(Key::Escape);  // as CONTINUAR JOGANDO
    harness.step();
    EXPECT_EQ(duel->find_child("MenuConfirmationLayer", false), nullptr);
    // The move was held back and not dropped, so settling now lets exactly one card land.
    settle();
    EXPECT_EQ(placed(), 1) << "the rival's pending turn goes on after the pause";
    EXPECT_TRUE(switches.empty());
}

TEST_F(DuelScreenResult, VerCartaShowsTheChosenCardAndTheRivalMayMoveMeanwhile) {
    open("facil");
    finish_entrance();
    settle();
    // The rival opens at this level, so the turn reaches the player only after its first card has
    // settled.
    ASSERT_EQ(duel->game.turn, "human");
    const std::string id = duel->game.hands.human.front();
    harness.click_control(*hand_face(id));
    harness.step();
    auto* inspect = named<ModeFrameButton>("InspectButton");
    ASSERT_NE(inspect, nullptr);
    EXPECT_FALSE(inspect->is_disabled());
    EXPECT_TRUE(inspect->gold_idle);
    harness.click_control(*inspect);
    harness.step();
    auto* overlay =
        dynamic_cast<DuelInspectionOverlay*>(duel->find_child("InspectionOverlay", false));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->reader()->face()->card_id, id);
    // Reading a card must not clear the selection, because the player comes back to place it.
    EXPECT_EQ(duel->selected_card_id, id);
    harness.tap_key(Key::Escape);
    harness.step();
    EXPECT_EQ(duel->find_child("InspectionOverlay", false), nullptr);

    // With the rival thinking, the inspection stays open across the rebuild of its move.
    click_move();
    ASSERT_TRUE(duel->_busy);
    // Focus is set by hand here, as the rival's turn is running and the inspection needs a card to
    // show.
    duel->focused_card_id = duel->game.hands.human.front();
    duel->_focused_target = "card";
    const auto placed = [this] {
        return std::count_if(duel->game.board.begin(), duel->game.board.end(),
                             [](const auto& c) { return c.has_value(); });
    };
    // Counted after the player's own card is down, so the one extra card below can only be the
    // rival's.
    const auto before = placed();
    duel->_open_inspection();
    ASSERT_NE(duel->find_child("InspectionOverlay", false), nullptr);
    settle();
    int open = 0;
    // Counts by name, each match adding 1: a result of 0 would mean the rebuild closed the
    // inspection, and 2 that it opened another.
    for (const auto& child : duel->children())
        open += child->name() == "InspectionOverlay";
    EXPECT_EQ(open, 1);
    EXPECT_EQ(placed(), before + 1) << "the rival moved";
}

TEST_F(DuelScreenResult, InspectionByKeyboardGivesTheFocusBack) {
    unlock_all();
    open("lenda");  // the player starts
    finish_entrance();
    settle();
    const std::string id = duel->game.hands.human.back();
    harness.tap_key(Key::Tab);  // keyboard mode
    harness.step();
    // The control's focus and the screen's own record of the focused card are both set, so that
    // the two agree when the inspection opens.
    hand_face(id)->grab_focus();
    duel->_on_hand_focused(id);
    duel->_open_inspection();
    harness.step();
    auto* overlay =
        dynamic_cast<DuelInspectionOverlay*>(duel->find_child("InspectionOverlay", false));
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->close_button()->has_focus());
    EXPECT_EQ(overlay->reader()->face()->card_id, id);
    harness.tap_key(Key::Escape);
    harness.step();
    harness.step();
    EXPECT_EQ(duel->find_child("InspectionOverlay", false), nullptr);
    // The face is fetched again by card id, since the hand may have been rebuilt and the focus
    // belongs on the face now shown.
    ASSERT_NE(hand_face(id), nullptr);
    EXPECT_TRUE(hand_face(id)->has_focus());
}

TEST_F(DuelScreenResult, RestartConfirmationAndTheRestartHint) {
    unlock_all();
    open("lenda");
    finish_entrance();
    settle();
    auto* restart = named<ModeFrameButton>("NewButton");
    ASSERT_NE(restart, nullptr);
    EXPECT_FALSE(restart->gold_idle);
    harness.click_control(*restart);
    harness.step();
    auto* dialog =
        dynamic_cast<DuelRestartConfirmation*>(duel->find_child("RestartConfirmation", false));
    ASSERT_NE(dialog, nullptr);
    // The focus starts on cancelling, so a hasty Enter keeps the match.
    EXPECT_TRUE(dialog->cancel_button()->has_focus());
    harness.tap_key(Key::Escape);
    harness.step();
    EXPECT_EQ(duel->find_child("RestartConfirmation", false), nullptr);

    // Five rival cards that can no longer be taken: REINICIAR glows with its tooltip.
    GameState s = duel->game;
    // One letter per cell: a is the rival, h the player and the dot is empty. Cells 0 to 4 are the
    // rival's, 5 to 7 the player's, and the free cell 8 borders only 5 and 7, both the player's.
    const char* board = "aaaaahhh.";
    for (int i = 0; i < 9; ++i)
        if (board[i] != '.')
            s.board[static_cast<std::size_t>(i)] =
                PlacedCard{"iara", board[i] == 'a' ? "ai" : "human", s.catalog.at("iara").sides()};
    // The board is set directly and the render follows, as the hint is looked for on the button
    // only after that rebuild.
    duel->game = s;
    duel->_render_game("card_first");
    harness.step();
    harness.step();
    // The earlier pointer dates from before the render, so the button is looked up again.
    restart = named<ModeFrameButton>("NewButton");
    EXPECT_TRUE(restart->gold_idle);
    EXPECT_EQ(restart->tooltip_text(), RESTART_HINT_TOOLTIP);

    const std::int64_t session = duel->_session_token;
    harness.click_control(*restart);
    harness.step();
    dialog = dynamic_cast<DuelRestartConfirmation*>(duel->find_child("RestartConfirmation", false));
    ASSERT_NE(dialog, nullptr);
    harness.click_control(*dialog->confirm_button());
    harness.step();
    harness.step();
    // Exactly one higher: confirming starts one new session, not two.
    EXPECT_EQ(duel->_session_token, session + 1);
    EXPECT_EQ(duel->find_child("RestartConfirmation", false), nullptr);
}

}  // namespace
}  // namespace mirre
