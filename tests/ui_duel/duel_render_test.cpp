// The duel drawn by real GL off screen at its main moments; the PNGs land in
// build/<preset>/test_output/ui_duel for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../engine_render/gl_test_support.h"
#include "duel_fixture.h"
#include "engine/render/offscreen_renderer.h"

namespace mirre::testing_duel {
namespace {

class DuelRender : public LastPlacementTest {
protected:
    static void SetUpTestSuite() {
        if (gl_)
            return;
        std::string error;
        gl_ = mv::OffscreenRenderer::create(&error).release();
        if (gl_)
            mv::testing_support::pin_gl_driver_modules();
        else
            skip_reason_ = error;
    }
    void SetUp() override {
        if (!gl_)
            GTEST_SKIP() << "no off-screen GL: " << skip_reason_;
        LastPlacementTest::SetUp();
    }
    mv::Image render(const std::string& name) {
        const std::string dir = std::string(MV_BINARY_DIR) + "/test_output/ui_duel";
        std::filesystem::create_directories(dir);
        mv::Image img = gl_->render(harness.tree(), {1280, 720}, {0, 0, 0, 1});
        img.save_png(dir + "/" + name + ".png");
        return img;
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

    static inline mv::OffscreenRenderer* gl_ = nullptr;
    static inline std::string skip_reason_;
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
