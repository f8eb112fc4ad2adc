// The duel screen's result, rewards, inspection and dialogs over a real match, drawn by GL off
// screen; the PNGs land in build/<preset>/test_output/ui_duel_result_screen.
#include <gtest/gtest.h>

#include "../ui_duel/duel_fixture.h"
#include "../ui_kit/render_support.h"
#include "ui/duel_result_overlay.h"

namespace mirre {
namespace {

// Puts the duel fixture under the off-screen renderer, so one test can play the match through the
// harness and draw it with render().
class DuelScreenRender : public testing_ui::OffscreenRenderTest<testing_duel::DuelTest> {
protected:
    std::string output_suite() const override { return "ui_duel_result_screen"; }
    void finish_match(int human) {
        // Works on a copy of the running game and hands it back in one piece, so the screen never
        // sees a half-filled board.
        GameState s = duel->game;
        for (int i = 0; i < 9; ++i)
            s.board[static_cast<std::size_t>(i)] =
                PlacedCard{s.hands.human.empty() ? "iara" : "cuca", i < human ? "human" : "ai",
                           s.catalog.at("cuca").sides()};
        s.hands.human.clear();
        s.hands.ai.clear();
        s.phase = "complete";
        s.turn = "none";
        s.state_revision += 1;
        duel->_adopt_state(s);
        duel->_render_game("card_first");
        // Gives up quietly after 600 steps; the caller has to check that the overlay exists.
        for (int i = 0; i < 600 && !duel->find_child("ResultOverlay", false); ++i)
            harness.step();
    }
};

TEST_F(DuelScreenRender, ResultRewardsAndDialogsOverAMatch) {
    // Set before the screen opens, so that the whole match runs with reduced motion.
    audio->reduced_motion = true;
    // Two wins beforehand make the 6 of 9 cells below the third, the one that brings rewards.
    progress->wins["facil"] = 2;
    open("facil");
    finish_entrance();
    settle();
    // A dialog of the running match, then the inspection of a hand card.
    duel->_request_restart();
    render({1280, 720}, "duel_restart_confirmation");
    duel->find_child("RestartConfirmation", false)->queue_free();
    harness.step();
    duel->_return_to_menu();
    render({1280, 720}, "duel_menu_exit_confirmation");
    // Escape closes the menu dialog, and the match must settle again before a hand card can be
    // clicked.
    harness.tap_key(mv::Key::Escape);
    harness.step();
    settle();
    // The inspection picture is drawn only on the player's turn; otherwise this part is passed
    // over without a failure.
    if (duel->game.turn == "human") {
        harness.click_control(*hand_face(duel->game.hands.human.front()));
        harness.step();
        harness.click_control(*harness.find_as<mv::Control>("InspectButton"));
        harness.step();
        render({1280, 720}, "duel_inspection");
        harness.tap_key(mv::Key::Escape);
        harness.step();
    }
    finish_match(6);
    harness.step();
    const mv::Image result = render({1280, 720}, "duel_result_third_win");
    auto* overlay = dynamic_cast<DuelResultOverlay*>(duel->find_child("ResultOverlay", false));
    ASSERT_NE(overlay, nullptr);
    const mv::Vec2 c = overlay->frame()->global_rect().center();
    EXPECT_NE(result.get_pixel(static_cast<int>(c.x), static_cast<int>(c.y)),
              result.get_pixel(4, 4));
    overlay->show_rewards();
    harness.step();
    render({1280, 720}, "duel_rewards");
}

}  // namespace
}  // namespace mirre
