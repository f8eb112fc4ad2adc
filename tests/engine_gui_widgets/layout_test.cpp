/*
 * Builds small container trees, gives the outer control a fixed rect and compares the resulting
 * rects and minimum sizes with numbers worked out by hand. Minimum sizes flow up from the children
 * and can be read straight after a change, while child rects flow down from the container and are
 * read after settle(). The wrapped label at the end joins both directions, since its height
 * depends on the width handed down to it.
 */
#include <vector>

#include "engine/gui/box_container.h"
#include "engine/gui/grid_container.h"
#include "engine/gui/label.h"
#include "engine/gui/margin_container.h"
#include "engine/gui/panel_container.h"
#include "widget_fixture.h"

namespace mv {
namespace {

using testing_support::WidgetTest;

// Aggregate-initialised in the case table, so field order matters; an entry that leaves out ratio
// gets 1.
struct Child {
    float min;
    int flags;
    float ratio = 1;
};

struct BoxCase {
    const char* name;
    std::vector<Child> children;
    BoxContainer::Alignment alignment;
    // One rect per child, in child order: the check loop indexes want by child number, so a
    // shorter list would be read past its end.
    std::vector<Rect2> want;  // along x, in a 300 × 40 row with separation 10
};

TEST_F(WidgetTest, BoxSharesFreeSpaceByExpandFlagsAndStretchRatios) {
    using A = BoxContainer::Alignment;
    // With three children the gaps take 20 of the 300 units. Centred: 60 of children plus 20 of
    // gaps leave 220, so packing starts at 110. Ratios 1 and 2: 280 less the fixed 20 leaves 260,
    // split as 86.67 and 173.33; the first is cut to 86 and the last expander gets 174. Minimum
    // kept: half of 290 is 145, below 200, so the first stays at 200 and the second gets 90. Not
    // filling: the slot is 270 wide, and (270 - 20) / 2 puts the child at 125.
    const BoxCase cases[] = {
        {"nothing expands: packed at the start", {{20, SIZE_FILL}, {20, SIZE_FILL}, {20, SIZE_FILL}}, A::Begin,
         {{0, 0, 20, 40}, {30, 0, 20, 40}, {60, 0, 20, 40}}},
        {"nothing expands, centred", {{20, SIZE_FILL}, {20, SIZE_FILL}, {20, SIZE_FILL}}, A::Center,
         {{110, 0, 20, 40}, {140, 0, 20, 40}, {170, 0, 20, 40}}},
        {"nothing expands, at the end", {{20, SIZE_FILL}, {20, SIZE_FILL}}, A::End, {{250, 0, 20, 40}, {280, 0, 20, 40}}},
        {"the middle one takes the rest", {{20, SIZE_FILL}, {20, SIZE_EXPAND_FILL}, {20, SIZE_FILL}}, A::Center,
         {{0, 0, 20, 40}, {30, 0, 240, 40}, {280, 0, 20, 40}}},
        {"ratios 1 and 2; the odd unit goes to the last", {{20, SIZE_EXPAND_FILL, 1}, {20, SIZE_EXPAND_FILL, 2}, {20, SIZE_FILL}},
         A::Begin, {{0, 0, 86, 40}, {96, 0, 174, 40}, {280, 0, 20, 40}}},
        {"a share below the minimum keeps the minimum", {{200, SIZE_EXPAND_FILL}, {20, SIZE_EXPAND_FILL}}, A::Begin,
         {{0, 0, 200, 40}, {210, 0, 90, 40}}},
        {"expanding but not filling: centred in its slot", {{20, SIZE_EXPAND | SIZE_SHRINK_CENTER}, {20, SIZE_FILL}}, A::Begin,
         {{125, 0, 20, 40}, {280, 0, 20, 40}}},
        {"too little room: everyone at the minimum", {{200, SIZE_EXPAND_FILL}, {200, SIZE_FILL}}, A::Begin,
         {{0, 0, 200, 40}, {210, 0, 200, 40}}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = add<HBoxContainer>();
        box->place_at({0, 0, 300, 40});
        box->set_separation(10);
        box->set_alignment(c.alignment);
        std::vector<Control*> kids;
        for (const Child& k : c.children) {
            Control* child = box->make_child<Control>();
            child->set_custom_minimum_size({k.min, 10});
            child->set_h_size_flags(k.flags);
            child->set_stretch_ratio(k.ratio);
            kids.push_back(child);
        }
        settle();
        for (std::size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->rect(), c.want[i]) << "child " << i;
        box->queue_free();
    }
}

TEST_F(WidgetTest, BoxMinimumSumsItsChildrenAndSkipsHiddenOnes) {
    auto* box = add<VBoxContainer>();
    box->set_separation(6);
    // Widths become 50, 60 and 70 and the widest counts; heights add up with two gaps, 10 + 20 +
    // 30 + 12 = 72.
    for (float h : {10.0f, 20.0f, 30.0f}) box->make_child<Control>()->set_custom_minimum_size({40 + h, h});
    EXPECT_EQ(box->combined_minimum_size(), Vec2(70, 72));
    // A hidden child gives up its gap as well as its height: 10 + 20 + 6 = 36.
    static_cast<Control*>(box->child(2))->hide();
    EXPECT_EQ(box->combined_minimum_size(), Vec2(60, 36));
    // A spacer at the start pushes the others to the end.
    box->place_at({0, 0, 100, 200});
    box->add_spacer(true);
    settle();
    // The spacer is now child 0, so child 1 is the 10-high control. Counting up from 200: 20 for
    // the last visible child, 6 for the gap and 10 for this one give 164.
    EXPECT_EQ(static_cast<Control*>(box->child(1))->rect(), Rect2(0, 164, 100, 10));
}

TEST_F(WidgetTest, GridSizesColumnsAndRowsByTheirLargestChildWithSeparateGaps) {
    auto* grid = add<GridContainer>();
    grid->set_columns(2);
    grid->set_h_separation(5);
    grid->set_v_separation(7);
    const Vec2 mins[] = {{30, 10}, {50, 20}, {40, 15}};
    std::vector<Control*> kids;
    for (Vec2 m : mins) {
        kids.push_back(grid->make_child<Control>());
        kids.back()->set_custom_minimum_size(m);
    }
    // Columns are 40 (the larger of 30 and 40) and 50 wide, rows 20 and 15 high: 40 + 5 + 50 = 95
    // and 20 + 7 + 15 = 42.
    EXPECT_EQ(grid->combined_minimum_size(), Vec2(95, 42));
    grid->place_at({0, 0, 95, 42});
    settle();
    EXPECT_EQ(kids[0]->rect(), Rect2(0, 0, 40, 20));
    EXPECT_EQ(kids[1]->rect(), Rect2(45, 0, 50, 20));
    EXPECT_EQ(kids[2]->rect(), Rect2(0, 27, 40, 15));

    // A column with an expanding child takes the room beyond the minimum.
    kids[1]->set_h_size_flags(SIZE_EXPAND_FILL);
    grid->place_at({0, 0, 200, 42});
    settle();
    // The first column has no expanding child and stays at 40, which leaves 200 - 40 - 5 = 155 for
    // the second.
    EXPECT_EQ(kids[1]->rect(), Rect2(45, 0, 155, 20));
    EXPECT_EQ(kids[2]->rect(), Rect2(0, 27, 40, 15));
}

TEST_F(WidgetTest, MarginCentreAndPanelPlaceTheirChildInside) {
    auto* margin = add<MarginContainer>();
    margin->set_margin(Side::Left, 10);
    margin->set_margin(Side::Top, 20);
    margin->set_margin(Side::Right, 30);
    margin->set_margin(Side::Bottom, 40);
    Control* inner = margin->make_child<Control>();
    inner->set_custom_minimum_size({5, 5});
    margin->place_at({0, 0, 200, 200});

    auto* centre = add<CenterContainer>();
    Control* middle = centre->make_child<Control>();
    middle->set_custom_minimum_size({50, 30});
    centre->place_at({0, 0, 200, 100});

    auto* panel = add<PanelContainer>();
    auto style = std::make_shared<StyleBoxFlat>();
    style->set_border_width_all(3);  // content margins default to the border
    style->set_content_margin(Side::Top, 12);
    panel->set_style(style);
    Control* held = panel->make_child<Control>();
    held->set_custom_minimum_size({20, 20});
    panel->place_at({0, 0, 100, 100});
    settle();

    // Opposite margins are subtracted from the rect, 200 - 10 - 30 = 160 and 200 - 20 - 40 = 140,
    // and added to the child's 5 × 5 for the minimum, 45 × 65.
    EXPECT_EQ(inner->rect(), Rect2(10, 20, 160, 140));
    EXPECT_EQ(margin->combined_minimum_size(), Vec2(45, 65));
    EXPECT_EQ(middle->rect(), Rect2(75, 35, 50, 30));
    EXPECT_EQ(centre->combined_minimum_size(), Vec2(50, 30));
    // The top content margin of 12 replaces the border of 3 there instead of adding to it, so the
    // height is 100 - 12 - 3 = 85 and the minimum height 20 + 15 = 35.
    EXPECT_EQ(held->rect(), Rect2(3, 12, 94, 85));
    EXPECT_EQ(panel->combined_minimum_size(), Vec2(26, 35));
}

TEST_F(WidgetTest, AWrappedLabelsHeightFollowsItsWidthUpThroughTheContainers) {
    auto* column = add<VBoxContainer>();
    column->set_separation(0);
    auto* label = column->make_child<Label>(
        "Uma lenda contada à beira do rio, de geração em geração, ganha versões novas a cada margem.");
    label->set_autowrap(true);
    label->set_font_size(16);
    column->place_at({0, 0, 400, 10});
    // The wrapped height is known once the label has a width, so a second settle() gives the new
    // minimum time to reach the column, which was asked to be just 10 high.
    settle();
    settle();
    const float line = std::ceil(label->font()->line_height());
    const int wide_lines = label->line_count();
    EXPECT_GE(wide_lines, 2);
    EXPECT_NEAR(label->size().y, wide_lines * label->font()->line_height(), 1.0f);
    EXPECT_GE(column->size().y, label->size().y);

    column->place_at({0, 0, 150, 10});
    settle();
    settle();
    EXPECT_GT(label->line_count(), wide_lines);
    EXPECT_NEAR(label->size().y, label->line_count() * label->font()->line_height(), 1.0f);
    EXPECT_GE(column->combined_minimum_size().y, label->size().y);
    // Follows from the checks above: at least two lines when wide and strictly more when narrow
    // make at least three.
    EXPECT_GE(label->size().y, line * 3);
}

}  // namespace
}  // namespace mv
