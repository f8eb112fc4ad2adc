#include "engine/platform/platform_info.h"
#include "startup_render_support.h"
#include "ui/menu_background/caipora_background.h"

namespace mirre {
namespace {

using testing_startup::difference;
using testing_startup::mean_around;
using testing_startup::StartupRenderTest;

// The horizontal shift (pixels) that best lays rows [top, bottom) of `from` onto `to`.
int best_shift(const mv::Image& from, const mv::Image& to, int top, int bottom) {
    int best = 0;
    float best_error = -1;
    for (int shift = -40; shift <= 40; ++shift) {
        float error = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = 60; x < from.width() - 60; x += 2)
                error += difference(from.get_pixel(x, y), to.get_pixel(x + shift, y));
        if (best_error < 0 || error < best_error) {
            best_error = error;
            best = shift;
        }
    }
    return best;
}

TEST_F(StartupRenderTest, BackgroundAtRestAndAtTwoCameraOffsets) {
    harness.set_platform({.mobile = false, .touch_screen = false});
    auto* bg = scene->make_child<DepthBackground>();
    const mv::Image rest = render({1280, 720}, "menu_background_rest");

    harness.mouse_move({1279, 719});
    harness.step_seconds(3.0);
    ASSERT_GT(bg->camera().x, 0.99f);
    const mv::Image right = render({1280, 720}, "menu_background_camera_right_bottom");

    harness.mouse_move({0, 0});
    harness.step_seconds(3.0);
    ASSERT_LT(bg->camera().y, -0.99f);
    const mv::Image left = render({1280, 720}, "menu_background_camera_left_top");

    // The picture covers the view at every offset: no edge shows the clear colour.
    for (const mv::Image* img : {&rest, &right, &left})
        for (const auto& [x, y] : {std::pair{2, 2}, {1277, 2}, {2, 717}, {1277, 717}})
            EXPECT_GT(img->get_pixel(x, y).r + img->get_pixel(x, y).g + img->get_pixel(x, y).b,
                      0.005f);

    // The distant ridge moves with the viewer, the ferns along the bottom edge against them.
    const int ridge = best_shift(left, right, 300, 350);
    const int ferns = best_shift(left, right, 680, 716);
    EXPECT_LT(ridge, 0) << "ridge " << ridge;
    EXPECT_GT(ferns, 10) << "ferns " << ferns;
    // The fire still glows warm in the picture at rest.
    const mv::Color fire = mean_around(rest, 421, 584, 4);
    EXPECT_GT(fire.r, fire.b + 0.3f);
}

}  // namespace
}  // namespace mirre
