#include <vector>

#include "engine/gui/box_container.h"
#include "engine/gui/button.h"
#include "engine/gui/drag_scroll.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/tab_container.h"
#include "widget_fixture.h"

namespace mv {
namespace {

using testing_support::center_of;
using testing_support::WidgetTest;

// A 200 × 100 view onto five 100-high buttons in a column.
struct ScrollTest : WidgetTest {
    ScrollContainer* scroll = nullptr;
    std::vector<Button*> rows;
    int presses = 0;
    ScrollTest() {
        scroll = add<ScrollContainer>();
        scroll->set_horizontal_scroll_mode(ScrollContainer::ScrollMode::Disabled);
        scroll->place_at({100, 100, 200, 100});
        auto* column = scroll->make_child<VBoxContainer>();
        column->set_separation(0);
        for (int i = 0; i < 5; ++i) {
            Button* b = column->make_child<Button>("Linha");
            b->set_custom_minimum_size({0, 100});
            b->pressed.connect([this] { ++presses; });
            rows.push_back(b);
        }
        settle();
    }
};

TEST_F(ScrollTest, OffsetsAreClampedToTheContent) {
    EXPECT_TRUE(scroll->is_bar_visible(ScrollContainer::Vertical));
    EXPECT_FALSE(scroll->is_bar_visible(ScrollContainer::Horizontal));
    EXPECT_EQ(scroll->max_scroll(), Vec2(0, 400));
    // The view is narrowed by the bar; the content fills what is left.
    EXPECT_EQ(rows[0]->size().x, 200 - scroll->bar_thickness(ScrollContainer::Vertical));
    struct Case {
        float set, want;
    };
    for (const Case c : {Case{150, 150}, Case{1000, 400}, Case{-5, 0}}) {
        scroll->set_v_scroll(c.set);
        EXPECT_EQ(scroll->v_scroll(), c.want) << c.set;
    }
    scroll->set_h_scroll(50);  // horizontal scrolling is off
    EXPECT_EQ(scroll->h_scroll(), 0);
    // Content that shrinks pulls the offset back into range.
    scroll->set_v_scroll(400);
    rows[4]->hide();
    rows[3]->hide();
    settle();
    EXPECT_EQ(scroll->v_scroll(), 200);
    EXPECT_EQ(rows[0]->global_rect().position.y, 100 - 200);
}

TEST_F(ScrollTest, FollowFocusBringsTheFocusedControlIntoView) {
    scroll->set_follow_focus(true);
    rows[4]->grab_focus();
    EXPECT_EQ(scroll->v_scroll(), 400);
    rows[1]->grab_focus();
    EXPECT_EQ(scroll->v_scroll(), 100);
    rows[1]->grab_focus();
    rows[2]->grab_focus();
    EXPECT_EQ(scroll->v_scroll(), 200);
    scroll->set_follow_focus(false);
    rows[0]->grab_focus();
    EXPECT_EQ(scroll->v_scroll(), 200);
    scroll->ensure_control_visible(rows[0]);
    EXPECT_EQ(scroll->v_scroll(), 0);
}

TEST_F(ScrollTest, WheelScrollsEvenOverTheRowsUntilTheEnd) {
    scroll->wheel_step = 40;
    // Rows that pass the pointer on let the wheel reach the scroll view (a stopping row keeps it).
    for (Button* b : rows)
        b->set_mouse_filter(MouseFilter::Pass);
    h.wheel({150, 150}, MouseButton::WheelDown);
    h.step();
    EXPECT_EQ(scroll->v_scroll(), 40);
    for (int i = 0; i < 20; ++i)
        h.wheel({150, 150}, MouseButton::WheelDown);
    h.step();
    EXPECT_EQ(scroll->v_scroll(), 400);
    h.wheel({150, 150}, MouseButton::WheelUp);
    h.step();
    EXPECT_EQ(scroll->v_scroll(), 360);
}

TEST_F(ScrollTest, AFingerMovedPastTwelveUnitsScrollsAndATapPresses) {
    int started = 0, ended = 0;
    scroll->scroll_started.connect([&] { ++started; });
    scroll->scroll_ended.connect([&] { ++ended; });
    const Vec2 at{150, 150};

    // 12 units and back: still a tap.
    h.touch_down(0, at);
    h.step();
    h.touch_move(0, at - Vec2(0, 12));
    h.step();
    h.touch_up(0, at - Vec2(0, 12));
    h.step();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(scroll->v_scroll(), 0);
    EXPECT_EQ(started, 0);

    // Up in steps of 5: the view follows from the step that passes 12.
    h.touch_down(0, at);
    h.step();
    for (int i = 1; i <= 6; ++i) {
        h.touch_move(0, at - Vec2(0, 5.0f * i));
        h.step();
    }
    EXPECT_TRUE(scroll->is_drag_scrolling());
    h.touch_up(0, at - Vec2(0, 30));
    h.step();
    EXPECT_EQ(scroll->v_scroll(), 20);
    EXPECT_EQ(presses, 1);  // the button under the finger was not pressed
    EXPECT_FALSE(rows[0]->is_held());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);

    // A view whose owner scrolls it by touch itself leaves the finger alone.
    scroll->touch_scroll = false;
    h.touch_down(0, at);
    h.step();
    h.touch_move(0, at - Vec2(0, 40));
    h.step();
    h.touch_up(0, at - Vec2(0, 40));
    h.step();
    EXPECT_EQ(scroll->v_scroll(), 20);
    EXPECT_EQ(started, 1);
}

TEST_F(ScrollTest, ASlowFingerScrollsAsFarAsItMoved) {
    // Past the threshold in one move, then 0.4 units per event: each step alone rounds to nothing.
    const Vec2 at{150, 150};
    h.touch_down(0, at);
    h.step();
    Vec2 finger = at - Vec2(0, 13);
    h.touch_move(0, finger);
    h.step();
    const float after_threshold = scroll->v_scroll();
    for (int i = 0; i < 25; ++i) {
        finger.y -= 0.4f;
        h.touch_move(0, finger);
        h.step();
    }
    EXPECT_NEAR(scroll->v_scroll() - after_threshold, 10.0f, 1.0f);
    h.touch_up(0, finger);
    h.step();
}

TEST(DragScroll, CarriesWhatEachStepLeavesOver) {
    struct Case {
        float per_event;
        int events;
        float total;
    };
    const Case cases[] = {{0.25f, 12, 3}, {-0.375f, 8, -3}, {2.5f, 4, 10}, {0.0f, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.per_event);
        mv::DragScroll drag;
        drag.begin({0, 0});
        float sum = 0;
        for (int i = 1; i <= c.events; ++i)
            sum += drag.step({0, -c.per_event * static_cast<float>(i)}).y;
        EXPECT_FLOAT_EQ(sum, c.total);
    }
}

TEST_F(ScrollTest, DraggingTheThumbScrollsInProportionAndClickingTheTrackPages) {
    int started = 0, ended = 0;
    scroll->scroll_started.connect([&] { ++started; });
    scroll->scroll_ended.connect([&] { ++ended; });
    const float bar_x = 300 - scroll->bar_thickness(ScrollContainer::Vertical) / 2;
    // The thumb is a fifth of the track (100 of 500 shown): 20 high, 80 of travel for 400 of
    // scroll.
    h.drag({bar_x, 110}, {bar_x, 150});
    EXPECT_EQ(scroll->v_scroll(), 200);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    h.click({bar_x, 195});  // below the thumb: a page down
    h.step();
    EXPECT_EQ(scroll->v_scroll(), 300);
    h.click({bar_x, 101});
    h.step();
    EXPECT_EQ(scroll->v_scroll(), 200);
    EXPECT_EQ(presses, 0);
}

TEST_F(ScrollTest, ATouchThatStartsOnASliderMovesTheSliderOnly) {
    auto* slider = rows[0]->make_child<HSlider>();
    slider->place_at({0, 0, 180, 40});
    settle();
    h.touch_down(0, {110, 120});
    h.step();
    h.touch_move(0, {110, 160});
    h.step();
    h.touch_up(0, {110, 160});
    h.step();
    EXPECT_EQ(scroll->v_scroll(), 0);
}

TEST_F(WidgetTest, TabsShowOnePageAndMoveByClickAndByNextAndPrevious) {
    auto* tabs = add<TabContainer>();
    tabs->place_at({0, 0, 500, 300});
    tabs->set_caption_font_size(20);
    tabs->set_panel_style(nullptr);  // no frame
    std::vector<Control*> pages;
    for (const char* name : {"Liberar", "Biografia", "Habilidade"})
        pages.push_back(tabs->make_child<Control>(name));
    std::vector<int> changes;
    tabs->tab_changed.connect([&](int i) { changes.push_back(i); });
    settle();

    EXPECT_EQ(tabs->tab_count(), 3);
    EXPECT_EQ(tabs->tab_title(1), "Biografia");
    EXPECT_TRUE(pages[0]->is_visible());
    EXPECT_FALSE(pages[1]->is_visible());
    const float bar = tabs->bar_height();
    EXPECT_GE(bar, 20);
    EXPECT_EQ(pages[0]->rect(),
              Rect2(0, bar, 500, 300 - bar));  // without a frame the page fills the rest

    h.click(tabs->tab_rects()[1].center());
    h.step();
    EXPECT_EQ(tabs->current_tab(), 1);
    EXPECT_TRUE(pages[1]->is_visible());
    EXPECT_FALSE(pages[0]->is_visible());

    EXPECT_TRUE(tabs->select_next());
    EXPECT_FALSE(tabs->select_next());
    EXPECT_TRUE(tabs->select_next(/*wrap=*/true));
    EXPECT_EQ(tabs->current_tab(), 0);
    EXPECT_TRUE(tabs->select_previous(true));
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 0, 2}));

    // Captions are measured at their own font size and the widest one sets the minimum width.
    tabs->set_tab_title(2, "Uma habilidade com um nome muito comprido");
    EXPECT_GE(tabs->combined_minimum_size().x, tabs->tab_rects()[2].end().x);
}

}  // namespace
}  // namespace mv
