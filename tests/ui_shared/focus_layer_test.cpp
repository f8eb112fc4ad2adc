/*
 * Checks the full-screen layer that menus put between a screen and whatever opens above it.
 * FocusLayer::create returns the canvas, which owns the layer, and the root, which takes the
 * pointer and receives the content. The tests send input at a button behind the layer, add one
 * inside it, free the canvas, and look at the children that the dimmed form adds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/gui/button.h"
#include "engine/gui/color_rect.h"
#include "engine/render/render_target.h"
#include "engine/scene/canvas_layer.h"
#include "ui/effect_rect.h"
#include "ui/menu_focus_layer.h"
#include "ui_shared_fixture.h"

namespace mirre::testing_ui {
namespace {

// The parameter says whether the layer is dimmed.
class FocusLayerTest : public SharedUiTest, public ::testing::WithParamInterface<bool> {};

// Dimmed or not, nothing behind the layer hears the pointer: clicks, wheel, touch or hover.
TEST_P(FocusLayerTest, BlocksEveryPointerEventBehindIt) {
    const bool dimmed = GetParam();
    auto* behind = add(std::make_unique<mv::Button>("Atrás"), {{100, 100}, {200, 80}});
    int presses = 0, inputs = 0;
    // Two counters are kept because input could reach the button's gui_input without amounting to
    // a press.
    behind->pressed.connect(behind, [&] { ++presses; });
    behind->gui_input.connect(behind, [&](const mv::InputEvent&) { ++inputs; });
    const FocusLayerHandles layer = FocusLayer::create(*screen, 40, dimmed);
    harness.step();
    ASSERT_NE(layer.canvas, nullptr);
    ASSERT_NE(layer.root, nullptr);
    EXPECT_EQ(layer.canvas->level(), 40);
    EXPECT_EQ(layer.root->size(), harness.tree().canvas_size());

    const mv::Vec2 at = centre_of(*behind);
    harness.click(at);
    harness.wheel(at);
    harness.touch_down(0, at);
    harness.touch_up(0, at);
    harness.step();
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(inputs, 0);
    EXPECT_FALSE(behind->is_hovered());

    // Content added to the root takes the pointer as usual.
    auto* inside = layer.root->add_child(std::make_unique<mv::Button>("Fechar"));
    inside->set_position({500, 300});
    inside->set_size({120, 48});
    int inside_presses = 0;
    inside->pressed.connect(inside, [&] { ++inside_presses; });
    harness.step();
    harness.click(centre_of(*inside));
    harness.step();
    EXPECT_EQ(inside_presses, 1);

    // Freeing the canvas closes the whole layer.
    layer.canvas->queue_free();
    // The freeing is queued, so a frame has to pass before the pointer can reach the button
    // behind.
    harness.step();
    harness.click(at);
    harness.step();
    // The same point that gave no press under the layer now gives exactly one.
    EXPECT_EQ(presses, 1);
}

INSTANTIATE_TEST_SUITE_P(Dimming, FocusLayerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Dimmed" : "Clear"; });

TEST_F(SharedUiTest, DimmedLayerCopiesBlursThenShadesTheScreen) {
    const FocusLayerHandles clear = FocusLayer::create(*screen, 80, false);
    EXPECT_EQ(clear.root->child_count(), 0u);

    const FocusLayerHandles layer = FocusLayer::create(*screen, 150, true);
    // The order of the children matters: the copy takes the screen first, the blur works on that
    // copy, and the shade goes on top.
    ASSERT_EQ(layer.root->child_count(), 3u);
    EXPECT_NE(dynamic_cast<mv::ScreenCopy*>(layer.root->child(0)), nullptr);
    auto* blur = dynamic_cast<EffectRect*>(layer.root->child(1));
    ASSERT_NE(blur, nullptr);
    EXPECT_TRUE(blur->has_effect());
    const auto* radius = blur->material()->parameter("blur_radius");
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(std::get<float>(*radius), 1.6f);
    auto* shade = dynamic_cast<mv::ColorRect*>(layer.root->child(2));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->color(), (mv::Color{0, 0, 0, 0.4f}));
    // Starts at 1 to pass over the ScreenCopy. Blur and shade ignore the pointer, which leaves it
    // to the root beneath them.
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_EQ(static_cast<mv::Control*>(layer.root->child(i))->mouse_filter(),
                  mv::MouseFilter::Ignore);

    // The layer follows the window.
    harness.resize_window({640, 360});
    harness.step();
    // Both sizes must follow with no call to the layer itself, or a resized window would show an
    // uncovered strip.
    EXPECT_EQ(blur->size(), (mv::Vec2{640, 360}));
    EXPECT_EQ(layer.root->size(), (mv::Vec2{640, 360}));
}

}  // namespace
}  // namespace mirre::testing_ui
