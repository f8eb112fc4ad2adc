/*
 * Follows the rewards view from the result overlay that opens it to the moment it closes, with its
 * modal keys, sizes and animation. open_third_win() records a real third win and shows its
 * overlay, and open_rewards() then clicks the rewards button and steps, since the view does not
 * exist before that. The overlay hands out the view through rewards_view(), which is null again
 * once the view has closed. Callbacks raise the fixture's tallies, and a tally still at zero shows
 * that input did not get through to the result behind.
 */
#include <gtest/gtest.h>

#include "duel_result_fixture.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/panel_container.h"
#include "ui/duel_result_overlay.h"
#include "ui/mirre_card.h"

namespace mirre {
namespace {

using mv::Key;
using mv::Vec2;
using testing_ui::DuelResultTest;

class RewardsViewTest : public DuelResultTest {
protected:
    // The result of the third win at Fácil: one card, the fire back, Médio unlocked.
    DuelResultOverlay* open_third_win() {
        // Needs progress with no wins at Fácil: the two wins added here and the recorded match
        // make exactly three. Called again on the same progress, it would be past the threshold
        // instead of meeting it.
        win("facil", 2);
        DuelResultRecord record = take_result_record(finished("facil", 6), false, progress.get());
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // function that returns a pointer.
        EXPECT_EQ(record.earned_cards.size(), 1u);
        EXPECT_EQ(record.earned_backs.size(), 1u);
        // return_to_menu is left unset: with Médio unlocked, the overlay's second button offers
        // the challenge instead.
        DuelResultOverlay::Actions actions;
        actions.rematch = [this] { ++rematches; };
        actions.challenge = [this](const std::string&) { ++challenges; };
        actions.leave_for_menu = [this] { ++leaves; };
        DuelResultOverlay* overlay = scene->add_child(std::make_unique<DuelResultOverlay>(
            std::move(record), std::move(actions), cues, progress.get()));
        harness.step();
        return overlay;
    }
    // Null when the click opened nothing, so callers ASSERT on the result before using it.
    DuelRewardsView* open_rewards(DuelResultOverlay* overlay) {
        harness.click_control(*overlay->rewards_button());
        harness.step();
        return overlay->rewards_view();
    }

    int rematches = 0, challenges = 0, leaves = 0;
};

TEST_F(RewardsViewTest, OneCardAndOneBackStandSideBySideCardFirst) {
    DuelResultOverlay* overlay = open_third_win();
    DuelRewardsView* view = open_rewards(overlay);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->level(), DuelPlates::REWARDS_LAYER);
    EXPECT_GT(view->level(), overlay->level());
    // Positions are compared after a second, when the rewards have had time to land.
    harness.step_seconds(1.0);
    ASSERT_EQ(view->rewards().size(), 2u);
    auto* card = dynamic_cast<MirreCard*>(view->rewards()[0]);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->card_id, overlay->record().earned_cards.front());
    EXPECT_EQ(card->environment_reflection(), (mv::Color{1.0f, 0.78f, 0.25f, 0.4f}));
    EXPECT_EQ(card->mouse_filter(), mv::MouseFilter::Ignore);
    EXPECT_LT(view->rewards()[0]->global_rect().center().x,
              view->rewards()[1]->global_rect().center().x);
    // The veil keeps the pointer from the result behind it.
    harness.click_control(*overlay->rematch_button());
    harness.step();
    EXPECT_EQ(rematches, 0);
}

// A keyboard player reaches VER RECOMPENSAS from the rematch, and not before the first key.
TEST_F(RewardsViewTest, KeyboardReachesTheRewardsButtonBackFromTheRematch) {
    DuelResultOverlay* overlay = open_third_win();
    EXPECT_FALSE(overlay->rewards_button()->is_keyboard_focusable());
    harness.tap_key(Key::Enter);
    harness.step();
    ASSERT_TRUE(overlay->rematch_button()->has_focus());
    // The rewards button comes before the rematch in the chain, so Shift+Tab reaches it and Tab
    // returns.
    harness.key_down(Key::Tab, {.shift = true});
    harness.key_up(Key::Tab, {.shift = true});
    harness.step();
    ASSERT_TRUE(overlay->rewards_button()->has_focus());
    harness.tap_key(Key::Tab);
    harness.step();
    EXPECT_TRUE(overlay->rematch_button()->has_focus());
    harness.key_down(Key::Tab, {.shift = true});
    harness.key_up(Key::Tab, {.shift = true});
    harness.step();
    harness.tap_key(Key::Enter);
    harness.step();
    ASSERT_NE(overlay->rewards_view(), nullptr);
    EXPECT_EQ(rematches, 0);
}

TEST_F(RewardsViewTest, ModalForKeysAndEscapeReturnsToTheRewardsButton) {
    DuelResultOverlay* overlay = open_third_win();
    // The first key had already focused the rematch before the view opened.
    harness.tap_key(Key::Tab);
    harness.step();
    ASSERT_TRUE(overlay->rematch_button()->has_focus());
    DuelRewardsView* view = open_rewards(overlay);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->close_button()->has_focus());

    // A second press of VER RECOMPENSAS while it is open opens nothing more.
    EXPECT_EQ(overlay->show_rewards(), view);

    // Focus dragged behind the view by code: the next key comes back to the view, presses nothing.
    overlay->rematch_button()->grab_focus();
    harness.tap_key(Key::Enter);
    harness.step();
    // The second step gives a press on the rematch time to act before the tally is read.
    harness.step();
    EXPECT_EQ(rematches, 0);
    EXPECT_TRUE(view->close_button()->has_focus());

    harness.tap_key(Key::Tab);
    harness.step();
    EXPECT_TRUE(view->menu_button()->has_focus());
    harness.tap_key(Key::Tab);
    harness.step();
    EXPECT_TRUE(view->menu_button()->has_focus()) << "the chain does not wrap";

    harness.tap_key(Key::Escape);
    harness.step();
    EXPECT_EQ(overlay->rewards_view(), nullptr);
    EXPECT_TRUE(overlay->rewards_button()->has_focus());
    // The sum is zero only if none of the three was raised, as the tallies never go down.
    EXPECT_EQ(rematches + challenges + leaves, 0);

    // Opened again, it shows the same rewards.
    DuelRewardsView* again = open_rewards(overlay);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->rewards().size(), 2u);
    harness.tap_key(Key::Enter);  // VOLTAR has the focus
    harness.step();
    EXPECT_EQ(overlay->rewards_view(), nullptr);
    EXPECT_EQ(rematches, 0);
}

TEST_F(RewardsViewTest, MenuButtonLeavesOnce) {
    DuelResultOverlay* overlay = open_third_win();
    DuelRewardsView* view = open_rewards(overlay);
    ASSERT_NE(view, nullptr);
    // Both clicks come before the step, so the view and its button are still there for the second.
    harness.click(view->menu_button()->global_rect().center());
    harness.click(view->menu_button()->global_rect().center());
    harness.step();
    EXPECT_EQ(leaves, 1);
}

TEST_F(RewardsViewTest, SizesStayWholeOnATinyWindow) {
    struct Case {
        Vec2 window;
        int rewards;
    };
    const Case cases[] = {
        {{1280, 720}, 2}, {{960, 540}, 6}, {{320, 240}, 2}, {{100, 60}, 8}, {{240, 320}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + " x " + std::to_string(c.window.y));
        // rewards_sizes is worked out from window and count alone, so a 100 x 60 window with eight
        // rewards can be tried without opening anything. Lengths must stop at zero there and not
        // go negative.
        const RewardsSizes s = rewards_sizes(c.window, c.rewards);
        EXPECT_GE(s.reward.x, 0);
        EXPECT_GE(s.reward.y, 0);
        EXPECT_GE(s.panel_min.x, 0);
        EXPECT_LE(s.reward.y, 220);
        // Width is bound to height by the 1126 : 1480 shape, so the tallest reward, 220, is at
        // most about 167.4 wide.
        EXPECT_LE(s.reward.x, s.reward.y * 1126 / 1480 + 0.01f);
        EXPECT_GE(s.close_width, 92);
        EXPECT_GE(s.menu_width, 96);
        // The caption size switches at a width of 520: 320 gives 12, 960 gives 18.
        EXPECT_EQ(s.close_caption, c.window.x < 520 ? 12 : 18);
    }
    const RewardsSizes large = rewards_sizes({1280, 720}, 2);
    EXPECT_EQ(large.panel_min, (Vec2{720, 460}));
    EXPECT_FLOAT_EQ(large.reward.y, 220);
    EXPECT_FLOAT_EQ(large.close_width, 170);
    EXPECT_FLOAT_EQ(large.menu_width, 210);

    // Shrunk while open: laid out again, its buttons still on the screen.
    DuelResultOverlay* overlay = open_third_win();
    DuelRewardsView* view = open_rewards(overlay);
    ASSERT_NE(view, nullptr);
    harness.resize_window({320, 240});
    harness.step();
    harness.step();
    for (mv::Button* button : {view->close_button(), view->menu_button()}) {
        // Read after the two steps that follow the resize, so these are the rectangles of the new
        // layout and not those of the large window.
        const mv::Rect2 r = button->global_rect();
        EXPECT_GE(r.position.x, 0);
        EXPECT_GE(r.position.y, 0);
        EXPECT_LE(r.end().x, 320);
        EXPECT_LE(r.end().y, 240);
    }
    harness.click_control(*view->close_button());
    harness.step();
    EXPECT_EQ(overlay->rewards_view(), nullptr);
}

TEST_F(RewardsViewTest, ReducedMotionShowsRewardsStillButTheSheenPlays) {
    for (bool reduced : {true, false}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        set_reduced_motion(reduced);
        // New progress for each pass, because the third win that earns the card, the back and the
        // unlock happens once per progress.
        TempFolder fresh;
        progress = std::make_unique<PlayerProgress>(PlayerProgress::Options{fresh.path(), {}});
        DuelResultOverlay* overlay = open_third_win();
        DuelRewardsView* view = open_rewards(overlay);
        ASSERT_NE(view, nullptr);
        harness.step();  // the rewards animation starts a frame after the view
        auto* card = dynamic_cast<MirreCard*>(view->rewards()[0]);
        ASSERT_NE(card, nullptr);
        harness.step_seconds(0.1);
        // The face itself leaves its sheen out under reduced motion.
        EXPECT_EQ(card->sheen_progress() < 1.75f, !reduced) << "the landing sheen runs";
        mv::Control* back = view->rewards()[1];
        if (reduced) {
            EXPECT_EQ(back->scale(), (Vec2{1, 1}));
            EXPECT_FLOAT_EQ(back->modulate().a, 1.0f);
            // Waits before reading the rotation, so a sway that began late would be caught.
            harness.step_seconds(1.0);
            EXPECT_FLOAT_EQ(back->rotation(), 0.0f);
        } else {
            // The second reward waits its turn, then lands and sways for as long as it shows.
            EXPECT_LT(back->scale().x, 1.0f);
            harness.step_seconds(1.5);
            EXPECT_NEAR(back->scale().x, 1.0f, 1e-4);
            EXPECT_FLOAT_EQ(back->modulate().a, 1.0f);
            EXPECT_NE(back->rotation(), 0.0f);
            EXPECT_LE(std::abs(back->rotation()), 0.0251f);
        }
        // Both are queued before the step, so view is still valid here although the overlay that
        // opened it is going.
        overlay->queue_free();
        view->queue_free();
        harness.step();
    }
}

}  // namespace
}  // namespace mirre
