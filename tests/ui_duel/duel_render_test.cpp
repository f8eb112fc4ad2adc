// The duel drawn by real GL off screen at its main moments; the PNGs land in
// build/<preset>/test_output/ui_duel for people to look at.
#include <gtest/gtest.h>

#include <string>

#include "../ui_kit/render_support.h"
#include "duel_fixture.h"

namespace mirre::testing_duel {
namespace {

class DuelRender : public testing_ui::OffscreenRenderTest<LastPlacementTest> {
protected:
    std::string output_suite() const override { return "ui_duel"; }
    mv::Image render(const std::string& name) {
        return OffscreenRenderTest::render({1280, 720}, name, {0, 0, 0, 1});
    }
    // Mean brightness of a block, 0 to 1.
    static float brightness(const mv::Image& img, mv::Vec2 at) {
        float sum = 0;
        int n = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const mv::Color c =
                    img.get_pixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
                sum += (c.r + c.g + c.b) / 3;
                ++n;
            }
        return sum / static_cast<float>(n);
    }
    static mv::Vec2 centre(const mv::Control& c) {
        const mv::Rect2 r = c.global_rect();
        return r.position + r.size * 0.5f;
    }
};

TEST_F(DuelRender, EntranceDealsTheHands) {
    duel->_new_round();
    harness.step_seconds(0.7);
    const mv::Image img = render("duel_entrance");
    ASSERT_FALSE(img.empty());
}

TEST_F(DuelRender, MidFlightAndCaptureTurnAndFinalBoard) {
    play_last();
    harness.step_seconds(0.45);
    auto* flight = harness.find_as<mv::Control>("CardFlight");
    ASSERT_NE(flight, nullptr);
    const mv::Image mid = render("duel_mid_flight");
    // The turning card is drawn where it flies.
    EXPECT_GT(brightness(mid, centre(*flight)), 0.08f);

    for (int i = 0; i < 60 * 10 && !harness.find("CaptureTurn"); ++i)
        harness.step();
    harness.step_seconds(0.3);
    ASSERT_TRUE(harness.find("CaptureTurn"));
    render("duel_capture_turn");

    for (int i = 0; i < 60 * 20 && !duel->result_opened(); ++i)
        harness.step();
    harness.step();
    const mv::Image final_board = render("duel_final_board");
    EXPECT_FALSE(harness.find("CaptureTurn"));
    // Every cell shows its card: no cell is left as an empty dark socket.
    for (int i = 0; i < 9; ++i)
        EXPECT_GT(brightness(final_board, centre(*cell(i))), 0.05f) << i;
}

TEST_F(DuelRender, OpeningPanel) {
    open("medio");
    finish_entrance();
    harness.step_seconds(0.3);
    render("duel_opening_panel");
    harness.click_control(*duel->opening_panel()->gesture_button("papel"));
    harness.step_seconds(1.4);
    render("duel_opening_spin");
    harness.step_seconds(2.0);
    render("duel_opening_result");
}

}  // namespace
}  // namespace mirre::testing_duel
