/*
 * Checks the interface helpers for the cursor picture, safe screen margins, focus order and touch
 * layout. Each test drives them through a scene harness whose display and platform can be faked,
 * then reads the values they left on the display, the tree or the controls.
 */
#include <gtest/gtest.h>

#include "engine/gui/control.h"
#include "engine/platform/platform_info.h"
#include "engine/platform/project_settings.h"
#include "engine/testing/scene_harness.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {
namespace {

namespace ui = MirreVantleUI;

class ToolkitTest : public ::testing::Test {
protected:
    // Cursor, platform overrides and preview flag live outside the fixture and would carry over
    // into the next test. The harness is a member, so its display still exists when the cursor is
    // released here.
    void TearDown() override {
        ui::release_crystal_cursor();
        mv::PlatformInfo::clear_overrides();
        mv::ProjectSettings::get().mobile_preview = false;
    }
    mv::SceneHarness harness;
};

// The far edges are excluded: a block at x 10 with width 72 fills columns 10 to 81.
mv::Image art_with_visible_block(int w, int h, mv::Rect2i visible) {
    mv::Image img(w, h);
    img.fill({0, 0, 0, 0});
    for (int y = visible.y; y < visible.y + visible.h; ++y)
        for (int x = visible.x; x < visible.x + visible.w; ++x)
            img.set_pixel(x, y, {0.4f, 0.8f, 1.0f, 1.0f});
    return img;
}

TEST_F(ToolkitTest, CursorFitsTheVisiblePartTo36PixelsInsideA40PixelImage) {
    const mv::Image art = art_with_visible_block(200, 150, {10, 20, 72, 96});
    const std::optional<mv::Image> cursor = ui::build_cursor_image(&art);
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->width(), 40);
    EXPECT_EQ(cursor->height(), 40);
    // The longer side sets the scale: 36 / 96 = 0.375, so 72 becomes 27. The result starts at (2,
    // 2) and isn't centred across the image, which keeps the tip of the pointer in a fixed place.
    EXPECT_EQ(cursor->used_rect(), (mv::Rect2i{2, 2, 27, 36}));
}

TEST_F(ToolkitTest, MissingOrTransparentCursorArtKeepsTheSystemCursor) {
    mv::Image clear(32, 32);
    clear.fill({0, 0, 0, 0});
    EXPECT_FALSE(ui::build_cursor_image(&clear).has_value());
    EXPECT_FALSE(ui::build_cursor_image(nullptr).has_value());
    const mv::Image empty;
    EXPECT_FALSE(ui::build_cursor_image(&empty).has_value());

    // Whether or not the picture is shipped, installing never fails and releasing clears it.
    ui::install_crystal_cursor();
    // A second install must be harmless, since callers may not know whether the cursor is already
    // there.
    ui::install_crystal_cursor();
    // References, not copies, so the check after the release sees the display's current state.
    const auto& hand =
        harness.display().cursor_images[static_cast<int>(mv::CursorShape::PointingHand)];
    const auto& arrow = harness.display().cursor_images[static_cast<int>(mv::CursorShape::Arrow)];
    if (ui::cursor_texture()) {
        EXPECT_EQ(ui::cursor_texture()->width(), 40);
        EXPECT_TRUE(hand.set);
        EXPECT_TRUE(arrow.set);
        EXPECT_EQ(hand.hot_spot, (mv::Vec2{3, 3}));
    } else {
        EXPECT_FALSE(hand.set) << "no picture: the system cursor stays";
    }
    ui::release_crystal_cursor();
    EXPECT_EQ(ui::cursor_texture(), nullptr);
    EXPECT_FALSE(arrow.set);
}

TEST_F(ToolkitTest, SafeMarginsFallBackOffAndroidAndScaleTheSafeAreaOnIt) {
    EXPECT_EQ(ui::safe_margins({960, 540}), (ui::Margins{16, 16, 16, 16}));
    EXPECT_EQ(ui::safe_margins({960, 540}, 12), (ui::Margins{12, 12, 12, 12}));
    EXPECT_EQ(ui::safe_margins({960, 540}, 0), (ui::Margins{0, 0, 0, 0}));

    harness.set_platform({.mobile = true, .android = true});
    harness.display().screen = {1920, 1080};
    harness.display().safe = {{80, 0}, {1840, 1080}};
    // The left inset of 80 is in screen pixels and the canvas is half as wide, so it becomes 80 ×
    // 960 / 1920 = 40. The right inset is 1920 - (80 + 1840) = 0, and there the fallback of 16
    // acts as a minimum. With a fallback of 0 the bare insets remain.
    EXPECT_EQ(ui::safe_margins({960, 540}), (ui::Margins{40, 16, 16, 16}));
    EXPECT_EQ(ui::safe_margins({960, 540}, 0), (ui::Margins{40, 0, 0, 0}));
    harness.display().safe = {{0, 0}, {0, 1080}};
    EXPECT_EQ(ui::safe_margins({960, 540}), (ui::Margins{16, 16, 16, 16}))
        << "an unusable safe area";
    harness.display().safe = {{80, 0}, {1840, 1080}};
    // A screen width of 0 can't be used to scale the inset, so the fallback applies on all sides.
    harness.display().screen = {0, 1080};
    EXPECT_EQ(ui::safe_margins({960, 540}), (ui::Margins{16, 16, 16, 16}))
        << "an unusable screen size";
}

TEST_F(ToolkitTest, FocusOrderChainsWithoutWrapping) {
    mv::Control a("A"), b("B"), c("C");
    // A lone control points to itself both ways, so Tab can't leave it. The next call replaces
    // these links.
    ui::set_focus_order({&a});
    EXPECT_EQ(a.focus_next(), &a);
    EXPECT_EQ(a.focus_previous(), &a);
    ui::set_focus_order({&a, &b, &c});
    EXPECT_EQ(a.focus_mode(), mv::FocusMode::All);
    EXPECT_EQ(a.focus_next(), &b);
    EXPECT_EQ(b.focus_next(), &c);
    EXPECT_EQ(c.focus_next(), &c) << "Tab on the last stays there";
    EXPECT_EQ(c.focus_previous(), &b);
    EXPECT_EQ(a.focus_previous(), &a);
}

TEST_F(ToolkitTest, TouchLayoutAndLandscape) {
    ui::enforce_mobile_landscape();
    harness.step();
    // The canvas size is read after a step, whereas the orientation below is checked straight
    // after the call.
    EXPECT_EQ(harness.tree().canvas_size(), (mv::Vec2{1280, 720}));
    EXPECT_FALSE(ui::touch_layout());
    EXPECT_FALSE(harness.display().touch_layout());
    EXPECT_EQ(harness.display().orientation, mv::ScreenOrientation::Any);

    mv::ProjectSettings::get().mobile_preview = true;
    ui::enforce_mobile_landscape();
    EXPECT_TRUE(ui::touch_layout());
    harness.step();
    EXPECT_EQ(harness.tree().canvas_size(), (mv::Vec2{960, 540}));
    EXPECT_EQ(harness.display().orientation, mv::ScreenOrientation::Any)
        << "a desktop keeps its orientation";

    // With the preview off, a mobile platform alone is enough for the touch layout, and only here
    // is the orientation locked to landscape.
    harness.set_platform({.mobile = true});
    mv::ProjectSettings::get().mobile_preview = false;
    ui::enforce_mobile_landscape();
    EXPECT_TRUE(ui::touch_layout());
    EXPECT_EQ(harness.display().orientation, mv::ScreenOrientation::Landscape);
}

}  // namespace
}  // namespace mirre
