/*
 * Checks where controls end up, from anchors, minimum sizes and pivots to a container that places
 * its own children. The tests of plain controls read the rect right after a setter, with no step.
 * The container test has to step the tree, since sorting waits for the frame.
 */
#include "engine/gui/container.h"
#include "gui_fixture.h"

namespace {

using mv::Rect2;
using mv::Vec2;

// The margin of 10 leaves the panel 780 by 580. The corner hangs on the panel's bottom right, so
// its x is 780 - 50 = 730 and its y is 580 - 20 = 560, both relative to the panel.
TEST_F(GuiTest, AnchorsFollowTheCanvasAndParentsResizeChildren) {
    auto* panel = screen->make_child<mv::Control>("Panel");
    panel->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect, 10);
    auto* corner = panel->make_child<mv::Control>("Corner");
    corner->set_custom_minimum_size({50, 20});
    corner->set_anchors_and_offsets_preset(mv::LayoutPreset::BottomRight);
    EXPECT_EQ(panel->rect(), Rect2(10, 10, 780, 580));
    EXPECT_EQ(corner->rect(), Rect2(730, 560, 50, 20));
    int resized = 0;
    corner->resized.connect([&] { ++resized; });
    tree.set_canvas_size({1000, 700});
    EXPECT_EQ(panel->rect(), Rect2(10, 10, 980, 680));
    EXPECT_EQ(corner->rect(), Rect2(930, 660, 50, 20));
    EXPECT_EQ(resized, 0) << "moved, not resized";
    EXPECT_EQ(corner->global_rect(), Rect2(940, 670, 50, 20));
}

TEST_F(GuiTest, MinimumSizeWinsAndGrowsRightAndDown) {
    auto* c = screen->make_child<mv::Control>();
    c->place_at({100, 100, 10, 10});
    c->set_custom_minimum_size({40, 30});
    EXPECT_EQ(c->rect(), Rect2(100, 100, 40, 30));
    c->set_size({5, 5});
    EXPECT_EQ(c->size(), Vec2(40, 30));
    c->set_custom_minimum_size({});
    EXPECT_EQ(c->size(), Vec2(5, 5)) << "the size asked for while clamped comes back";
}

TEST_F(GuiTest, SetAnchorKeepsTheRectUnlessAskedNotTo) {
    auto* c = screen->make_child<mv::Control>();
    c->place_at({100, 50, 200, 100});
    // Keeping the rect means rewriting the right offset from 300 to 300 - 800 = -500. On a canvas
    // 900 wide that edge lies at 400, which makes the width 300.
    c->set_anchor(mv::Side::Right, 1.0f);
    EXPECT_EQ(c->rect(), Rect2(100, 50, 200, 100));
    tree.set_canvas_size({900, 600});
    EXPECT_EQ(c->size(), Vec2(300, 100)) << "the right edge now follows the canvas";
    // With true the left offset of 100 is kept and the edge moves instead, to 0.5 * 900 + 100 =
    // 550.
    c->set_anchor(mv::Side::Left, 0.5f, true);
    EXPECT_EQ(c->position().x, 550.0f);
}

TEST_F(GuiTest, ScaleAndRotationTurnAboutThePivot) {
    auto* c = screen->make_child<mv::Control>();
    c->place_at({100, 100, 20, 10});
    c->set_pivot_offset({20, 0});  // top-right corner
    // The pivot lies at (120, 100) in the parent. At half scale the left edge is 10 away from it,
    // at 110, while the top edge runs through the pivot and stays at 100.
    c->set_scale({0.5f, 0.5f});
    EXPECT_EQ(c->global_rect(), Rect2(110, 100, 10, 5));
    EXPECT_EQ(c->position(), Vec2(100, 100)) << "layout position is untouched by the transform";
}

// A row container laid out by size flags and stretch ratios, like the real containers will be.
struct Row : mv::Container {
    // Works in two passes: the first adds up minimum widths and stretch ratios, the second gives
    // each child its minimum plus its share of the spare width, from left to right.
    void _sort_children() override {
        ++sorts;
        auto kids = sortable_children();
        float fixed = 0, ratio = 0;
        for (auto* k : kids) {
            fixed += k->combined_minimum_size().x;
            if (k->h_size_flags() & mv::SIZE_EXPAND) ratio += k->stretch_ratio();
        }
        // When the minimums need more than the row has, nobody shrinks: the children keep their
        // minimum and run past the right edge.
        const float spare = std::max(0.0f, size().x - fixed);
        float x = 0;
        for (auto* k : kids) {
            float w = k->combined_minimum_size().x;
            // The check on ratio avoids a division by zero when the expanding children all have a
            // stretch ratio of 0.
            if ((k->h_size_flags() & mv::SIZE_EXPAND) && ratio > 0) w += spare * k->stretch_ratio() / ratio;
            fit_child_in_rect(*k, {x, 0, w, size().y});
            x += w;
        }
    }
    int sorts = 0;
};

// The minimums take 100 + 20 of the 400, and the spare 280 is shared 1 to 2 between b and c.
TEST_F(GuiTest, ContainerSortsOncePerFrameBeforeDeferredCalls) {
    auto* row = screen->make_child<Row>();
    row->place_at({0, 0, 400, 100});
    auto* a = row->make_child<mv::Control>("a");
    auto* b = row->make_child<mv::Control>("b");
    auto* c = row->make_child<mv::Control>("c");
    a->set_custom_minimum_size({100, 40});
    b->set_h_size_flags(mv::SIZE_EXPAND_FILL);
    c->set_h_size_flags(mv::SIZE_EXPAND | mv::SIZE_SHRINK_CENTER);
    c->set_custom_minimum_size({20, 20});
    c->set_stretch_ratio(2);
    a->set_v_size_flags(mv::SIZE_SHRINK_END);
    Rect2 seen_in_deferred;
    tree.call_deferred([&] { seen_in_deferred = c->rect(); });
    tree.step(0.016);
    EXPECT_EQ(row->sorts, 1);
    // SHRINK_END puts the child of height 40 at the bottom of the row of 100, hence y 60.
    EXPECT_EQ(a->rect(), Rect2(0, 60, 100, 40));
    EXPECT_EQ(b->position(), Vec2(100, 0));
    EXPECT_FLOAT_EQ(b->size().x, 280.0f / 3);
    // c: 20 wide plus two thirds of the spare, content shrunk to 20 and centred in its slot.
    const float slot = 20 + 280.0f * 2 / 3;
    EXPECT_FLOAT_EQ(c->rect().position.x, 100 + 280.0f / 3 + (slot - 20) / 2);
    EXPECT_EQ(c->size(), Vec2(20, 100)) << "shrunk across, filled down";
    EXPECT_EQ(seen_in_deferred, c->rect()) << "layout settles before deferred calls run";
    c->hide();
    tree.step(0.016);
    EXPECT_EQ(row->sorts, 2);
    // Hidden, c gives up both its minimum and its share, so b gets all of 400 - 100.
    EXPECT_FLOAT_EQ(b->size().x, 300.0f);
}

}  // namespace
