/*
 * Renders the start-up screen with an empty, a half-full and a full bar and compares small spots
 * of the pictures with the fill colour. The menu is a registered stub, so simulated time sets the
 * pace, and the three renders build on each other: one screen is stepped forward between them.
 */
#include "engine/gui/label.h"
#include "startup_render_support.h"
#include "ui/loading_screen.h"

namespace mirre {
namespace {

using testing_startup::difference;
using testing_startup::mean_around;
using testing_startup::StartupRenderTest;

constexpr mv::Color FILL = mv::Color::hex_rgb(0x158eb9);

TEST_F(StartupRenderTest, StartUpScreenAtNoneHalfAndAllOfItsBar) {
    harness.tree().register_scene(LoadingScreen::MENU,
                                  [] { return std::make_unique<mv::Control>("MenuStub"); });
    harness.tree().change_scene_to_node(std::make_unique<LoadingScreen>());
    auto* screen = harness.find_as<LoadingScreen>("LoadingScreen");
    // The fill runs over 0.12 to 0.12 + 0.76 × 1650 / 1720 of the width, 9 to 22 below 84 %.
    const int fill_y = static_cast<int>(720 * 0.84f + 15);
    // At this width the fill starts at 153.6 and is about 930.2 wide, so a quarter of it lies at x
    // 386 and three quarters at x 851.
    const float fill_left = 1280 * 0.12f, fill_width = 1280 * 0.76f * 1650 / 1720 - 3;
    const auto at_share = [&](float share) {
        return static_cast<int>(fill_left + fill_width * share);
    };

    const mv::Image none = render({1280, 720}, "loading_screen_0");
    EXPECT_EQ(screen->percent_label()->text(), "0%");
    EXPECT_GT(difference(mean_around(none, at_share(0.25f), fill_y, 2), FILL), 0.6f)
        << "an empty track";

    // The text drops fractions, so 50% shows only from 50 up to 51, about 0.03 s at 33.3 a second;
    // the stop has to be timed to the frame.
    harness.step_seconds(1.5 - 2 * mv::SceneHarness::FRAME);
    const mv::Image half = render({1280, 720}, "loading_screen_50");
    EXPECT_EQ(screen->percent_label()->text(), "50%");
    EXPECT_LT(difference(mean_around(half, at_share(0.25f), fill_y, 2), FILL), 0.12f)
        << "filled to a quarter";
    EXPECT_GT(difference(mean_around(half, at_share(0.75f), fill_y, 2), FILL), 0.6f)
        << "empty at three quarters";

    harness.step_seconds(1.5);
    const mv::Image all = render({1280, 720}, "loading_screen_100");
    ASSERT_EQ(harness.tree().current_scene(), screen) << "still shown for the 0.15 s pause";
    EXPECT_EQ(screen->percent_label()->text(), "100%");
    EXPECT_LT(difference(mean_around(all, at_share(0.97f), fill_y, 2), FILL), 0.12f) << "full";

    // The message stands in ivory below the bar, over the dark picture.
    float brightest = 0;
    // One bright pixel in this stretch is enough, because letters cover just part of it; 2.4 over
    // three channels is 0.8 each on average.
    for (int x = 560; x < 720; ++x) {
        const mv::Color c = all.get_pixel(x, static_cast<int>(720 * 0.84f + 54));
        brightest = std::max(brightest, c.r + c.g + c.b);
    }
    EXPECT_GT(brightest, 2.4f);
}

}  // namespace
}  // namespace mirre
