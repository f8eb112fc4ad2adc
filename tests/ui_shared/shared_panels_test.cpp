/*
 * Checks three menu widgets without drawing them: a panel made of stacked translucent bands, a row
 * of three stars, and a scroll view driven by fingers and keys. The first two are mostly geometry,
 * so plain tests ask a fresh widget for a rectangle, radius or point and compare it with
 * hand-worked numbers. The scroll view needs a running tree, so its fixture builds a column of
 * buttons and a slider, sends touches or keys to the harness and steps it. The tests then read the
 * scroll offset, the tracked finger and the names of the buttons that were pressed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/gui/box_container.h"
#include "engine/gui/button.h"
#include "engine/gui/h_slider.h"
#include "engine/platform/project_settings.h"
#include "ui/difficulty_progress_stars.h"
#include "ui/faded_menu_panel.h"
#include "ui/menu_info_scroll.h"
#include "ui_shared_fixture.h"

namespace mirre::testing_ui {
namespace {

// ---- FadedMenuPanel --------------------------------------------------------------------------

TEST(FadedMenuPanel, BandsRunFromTheFaintSmallestToTheFullPanel) {
    // Band b is inset by edge_fade × (19 − b) / 20 on every side, so with the default fade of 34
    // band 0 loses 64.6 of its width and band 19 nothing. Alpha climbs alike: band 0 is one
    // twentieth of the way from 0.008 to 0.065, band 19 all of it.
    FadedMenuPanel panel;
    const mv::Vec2 size{300, 200};
    const auto first = panel.band(0, size);
    const auto last = panel.band(19, size);
    // Inset 34 × 19/20 = 32.3.
    EXPECT_NEAR(first.rect.position.x, 32.3f, 1e-4);
    EXPECT_NEAR(first.rect.size.x, 300 - 64.6f, 1e-3);
    EXPECT_NEAR(first.color.a, 0.008f + (0.065f - 0.008f) / 20, 1e-6);
    EXPECT_EQ(first.radius, 0.0f);  // 22 − 32.3 would be negative
    EXPECT_EQ(last.rect, (mv::Rect2{{0, 0}, size}));
    EXPECT_NEAR(last.color.a, 0.065f, 1e-6);
    EXPECT_EQ(last.radius, 22.0f);
    EXPECT_EQ(last.color.r, panel.fill_color.r);
}

TEST(FadedMenuPanel, CornerRadiiRoundHalvesAwayAndNeverGoNegative) {
    FadedMenuPanel panel;
    panel.corner_radius = 28;
    panel.edge_fade = 45;
    panel.inner_alpha = 0.91f;
    const struct {
        int band;
        float radius;
    } cases[] = {{19, 28}, {18, 26}, {17, 24}, {16, 21}, {15, 19}, {14, 17}, {13, 15}, {0, 0}};
    // The radius is the corner radius less the band's inset, here 45 / 20 = 2.25 per band. Band 16
    // gives 28 − 6.75 = 21.25, so 21; band 13 gives 28 − 13.5 = 14.5, which must become 15, where
    // rounding halves to even would give 14. Band 0 would be 28 − 42.75 and stops at 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band);
        EXPECT_EQ(panel.band(c.band, {400, 300}).radius, c.radius);
    }
}

TEST(FadedMenuPanel, NoSoftEdgeStacksEveryBandOverTheWholePanel) {
    FadedMenuPanel panel;
    panel.edge_fade = 0;
    // With no fade the inset is 0 for each band, so the rectangle doesn't shrink and the default
    // radius of 22 isn't reduced.
    for (int b = 0; b < FadedMenuPanel::BANDS; ++b) {
        const auto band = panel.band(b, {120, 80});
        EXPECT_EQ(band.rect, (mv::Rect2{{0, 0}, {120, 80}}));
        EXPECT_EQ(band.radius, 22.0f);
    }
}

// ---- DifficultyProgressStars -----------------------------------------------------------------

TEST(DifficultyProgressStars, LitStarsCountFromTheLeftAndStayInRange) {
    const struct {
        int completed;
        std::array<bool, 3> lit;
    } cases[] = {{0, {false, false, false}}, {1, {true, false, false}},
                 {2, {true, true, false}},   {3, {true, true, true}},
                 {7, {true, true, true}},    {-2, {false, false, false}}};
    // The count may lie outside 0 to 3: 7 lights the three stars there are and −2 lights none, so
    // a caller need not clamp it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completed);
        DifficultyProgressStars stars;
        stars.completed = c.completed;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(stars.is_lit(k), c.lit[k]) << k;
    }
}

// The radius is the smaller of 0.38 of a star's step and a quarter of the height. One size is
// limited by its height (40 / 4 = 10), the other by its width (0.38 × 100 = 38).
TEST(DifficultyProgressStars, StarGeometry) {
    DifficultyProgressStars stars;
    const mv::Vec2 size{90, 40};
    // step 30, R = min(11.4, 10) = 10; star 1 centred at (45, 20), point 0 straight up.
    const auto p = stars.star_points(1, size);
    EXPECT_NEAR(p[0].x, 45, 1e-4);
    EXPECT_NEAR(p[0].y, 10, 1e-4);
    // Outer and inner points alternate, so index 5, half a turn from point 0, is an inner one.
    EXPECT_NEAR(p[5].x, 45, 1e-4);
    EXPECT_NEAR(p[5].y, 20 + 4.6f, 1e-4);  // inner point straight down at 0.46 R
    const auto q = stars.star_points(0, {300, 200});
    EXPECT_NEAR(q[0].y, 100 - 38, 1e-4);  // R = min(38, 50)
    EXPECT_EQ(stars.mouse_filter(), mv::MouseFilter::Pass);
}

// ---- MenuInfoScroll --------------------------------------------------------------------------

class MenuInfoScrollTest : public SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        // The view runs its own drag only on the touch layout; the one test about the plain scroll
        // view turns this off again before it builds its view.
        mv::ProjectSettings::get().mobile_preview = true;
    }
    // A view 300 high at (100, 100) holding a column of tall buttons and a slider.
    MenuInfoScroll* make_view(float height = 300) {
        auto view = std::make_unique<MenuInfoScroll>();
        view->set_horizontal_scroll_mode(mv::ScrollContainer::ScrollMode::Disabled);
        view->set_focus_mode(mv::FocusMode::All);
        auto column = std::make_unique<mv::VBoxContainer>("Column");
        // Twelve buttons of 100 and the slider of 40 make at least 1240 units, so a view 300 high
        // can scroll by 940 or more, and one 500 high by 740 or more.
        for (int i = 0; i < 12; ++i) {
            auto b = std::make_unique<mv::Button>("Item " + std::to_string(i),
                                                  "Item" + std::to_string(i));
            b->set_custom_minimum_size({200, 100});
            // The column owns the buttons. These pointers are good only while the view lives, and
            // each call of make_view appends to the list.
            buttons.push_back(column->add_child(std::move(b)));
        }
        auto slider = std::make_unique<mv::HSlider>("Volume");
        slider->set_custom_minimum_size({200, 40});
        // The local unique_ptr hides the member of the same name, hence the this->.
        this->slider = column->add_child(std::move(slider));
        view->add_child(std::move(column));
        MenuInfoScroll* v = add(std::move(view), {{100, 100}, {400, height}});
        for (mv::Button* b : buttons)
            b->pressed.connect(b, [this, b] { pressed.push_back(b->name()); });
        // Lays out the column; before that, centre_of has no real positions to work from.
        harness.step();
        return v;
    }
    // A finger pressed at `from`, moved in `steps` equal moves by `by`, then lifted.
    void finger_drag(mv::Vec2 from, mv::Vec2 by, int steps) {
        harness.touch_down(0, from);
        harness.step();
        mv::Vec2 at = from;
        // Each move gets a step of its own, so the view sees separate moves. Tests rely on this,
        // because moves before the threshold is crossed don't scroll and are not made up for
        // later.
        for (int i = 0; i < steps; ++i) {
            at = at + by * (1.0f / steps);
            harness.touch_move(0, at);
            harness.step();
        }
        harness.touch_up(0, at);
        harness.step();
    }

    std::vector<mv::Button*> buttons;
    mv::HSlider* slider = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(MenuInfoScrollTest, TwelveUnitsIsATapThirteenScrolls) {
    MenuInfoScroll* view = make_view();
    int began = 0, ended = 0;
    view->scroll_started.connect(view, [&] { ++began; });
    view->scroll_ended.connect(view, [&] { ++ended; });
    const mv::Vec2 on_first = centre_of(*buttons[0]);
    // Three moves of 4 make exactly 12. The limit has to be exceeded, so this is still a tap and
    // the release presses the button.
    finger_drag(on_first, {0, -12}, 3);
    EXPECT_EQ(view->v_scroll(), 0.0f);
    EXPECT_EQ(began, 0);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Item0"}));

    pressed.clear();
    finger_drag(on_first, {0, -13}, 1);
    // The first move past the threshold scrolls by its own difference only.
    EXPECT_EQ(view->v_scroll(), 13.0f);
    // One drag gives one start and one end; the totals also show that the tap before it emitted
    // neither.
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
    // Neither the release nor an emulated click within 400 ms presses what was under it.
    EXPECT_TRUE(pressed.empty());
    // The button has moved up by 13, so its centre is worked out anew. No waiting comes first,
    // which keeps this tap within the 400 ms.
    harness.touch_down(0, centre_of(*buttons[0]));
    harness.step();
    harness.touch_up(0, centre_of(*buttons[0]));
    harness.step();
    EXPECT_TRUE(pressed.empty());
    EXPECT_FALSE(view->is_touch_dragging());
}

TEST_F(MenuInfoScrollTest, TheFirstTapAfterAScrollReachesItsTarget) {
    MenuInfoScroll* view = make_view();
    // Six moves of 10: the drag begins on the second, so five of them scroll.
    finger_drag(centre_of(*buttons[1]), {0, -60}, 6);
    EXPECT_EQ(view->v_scroll(), 50.0f);
    // Half a second outlasts the 400 ms during which presses are swallowed after a scroll.
    harness.step_seconds(0.5);
    mv::Button* target = buttons[2];
    // The target has moved with the scroll. Were it outside the view, the tap would miss it for a
    // reason that has nothing to do with swallowed presses.
    ASSERT_TRUE(view->global_rect().has_point(centre_of(*target)));
    harness.touch_down(0, centre_of(*target));
    harness.step();
    harness.touch_up(0, centre_of(*target));
    harness.step();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Item2"}));
}

TEST_F(MenuInfoScrollTest, ASlowFingerStillScrolls) {
    MenuInfoScroll* view = make_view();
    // First past the threshold, then 100 moves of 0.3 units each.
    finger_drag(centre_of(*buttons[1]), {0, -13}, 1);
    // The first drag leaves an offset behind, so the slow one is measured as a difference from
    // here.
    const float after_threshold = view->v_scroll();
    harness.touch_down(0, {300, 300});
    harness.step();
    mv::Vec2 at{300, 300};
    // 45 moves of 0.3 come to 13.5 and pass the 12, though no single move comes near it: the
    // distance counts from where the finger went down.
    for (int i = 0; i < 45; ++i) {
        at.y -= 0.3f;
        harness.touch_move(0, at);
        harness.step();
    }
    // Only now past 12 units of distance: the drag begins and keeps the remainder from here.
    for (int i = 0; i < 100; ++i) {
        // Each move is less than half a unit, so rounding them one by one would lose them all.
        // Fractions must carry over for 100 moves to give about 30.
        at.y -= 0.3f;
        harness.touch_move(0, at);
        harness.step();
    }
    harness.touch_up(0, at);
    harness.step();
    EXPECT_NEAR(view->v_scroll() - after_threshold, 30.0f, 1.0f);
}

TEST_F(MenuInfoScrollTest, ATouchOnASliderNeverScrolls) {
    MenuInfoScroll* view = make_view();
    // The slider is the last child of the column and is out of sight until the view stands at its
    // end.
    view->set_v_scroll(view->max_scroll().y);
    harness.step();
    const mv::Rect2 r = slider->global_rect();
    ASSERT_TRUE(view->global_rect().has_point(r.position + r.size * 0.5f));
    const double before = slider->value();
    finger_drag(r.position + mv::Vec2{20, r.size.y / 2}, {150, -30}, 6);
    EXPECT_EQ(view->v_scroll(), view->max_scroll().y);
    EXPECT_NE(slider->value(), before);
}

TEST_F(MenuInfoScrollTest, SideMovesAndSecondFingersDoNotScroll) {
    MenuInfoScroll* view = make_view();
    finger_drag(centre_of(*buttons[0]), {80, 0}, 4);
    EXPECT_EQ(view->v_scroll(), 0.0f);
    // Finger 0 rests as the tracked one while finger 1 travels 100 units up, far past the
    // threshold had the view followed it.
    harness.touch_down(0, {200, 300});
    harness.touch_down(1, {300, 300});
    harness.step();
    harness.touch_move(1, {300, 200});
    harness.step();
    EXPECT_EQ(view->v_scroll(), 0.0f);
    EXPECT_EQ(view->tracked_finger(), 0);
}

TEST_F(MenuInfoScrollTest, AViewHiddenMidDragForgetsTheFinger) {
    MenuInfoScroll* view = make_view();
    harness.touch_down(0, centre_of(*buttons[1]));
    harness.touch_move(0, centre_of(*buttons[1]) + mv::Vec2{0, -30});
    harness.step();
    ASSERT_TRUE(view->is_touch_dragging());
    // Hiding must drop the finger at once: the lift comes while the view is hidden, so it can't be
    // left to end the drag.
    view->hide();
    EXPECT_EQ(view->tracked_finger(), -1);
    EXPECT_FALSE(view->is_touch_dragging());
    harness.touch_up(0, centre_of(*buttons[1]));
    harness.step();
    view->show();
    // A new first finger starts afresh instead of jumping by the old start point.
    const float before = view->v_scroll();
    // 5 units stay below the 12 counted from the new start, whereas a drag still open would scroll
    // by them.
    harness.touch_down(0, {300, 300});
    harness.touch_move(0, {300, 295});
    harness.step();
    EXPECT_EQ(view->v_scroll(), before);
}

// Off the touch layout (a desktop's touch screen) the view's own drag stays out of the way and
// the plain scroll view's takes the finger: once, a drag presses nothing, a tap still does.
TEST_F(MenuInfoScrollTest, ElsewhereAFingerDragsThePlainViewOnce) {
    mv::ProjectSettings::get().mobile_preview = false;
    MenuInfoScroll* view = make_view();
    finger_drag(centre_of(*buttons[1]), {0, -60}, 6);
    EXPECT_FALSE(view->is_touch_dragging());
    EXPECT_EQ(view->tracked_finger(), -1);
    EXPECT_GT(view->v_scroll(), 0.0f);
    EXPECT_LE(view->v_scroll(), 60.0f) << "moved once, not by both drags";
    EXPECT_TRUE(pressed.empty());
    // No pause is needed here: the swallowing of presses for 400 ms goes with the view's own drag,
    // which never began.
    harness.touch_down(0, centre_of(*buttons[2]));
    harness.step();
    harness.touch_up(0, centre_of(*buttons[2]));
    harness.step();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Item2"}));
}

TEST_F(MenuInfoScrollTest, KeysScrollWhileFocusedAndTabPassesOn) {
    // `moved` is what remains after clamping: Up is worth 88, but from 40 it can only give −40.
    // The start of 700 at height 500 is within reach, as the limit there is at least 1240 − 500 =
    // 740.
    const struct {
        mv::Key key;
        float height;
        float start;
        float moved;
    } cases[] = {
        {mv::Key::Down, 300, 0, 88},      {mv::Key::Up, 300, 200, -88},
        {mv::Key::Up, 300, 40, -40},      {mv::Key::PageDown, 100, 0, 120},
        {mv::Key::PageDown, 500, 0, 400}, {mv::Key::PageUp, 500, 700, -400},
        {mv::Key::PageDown, 300, 0, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.key) << " at " << c.height);
        // make_view connects every button in the list, and those of the previous pass were freed
        // with their view, so the list has to be emptied first.
        buttons.clear();
        MenuInfoScroll* view = make_view(c.height);
        view->grab_focus();
        view->set_v_scroll(c.start);
        harness.key_down(c.key);
        harness.step();
        EXPECT_EQ(view->v_scroll(), c.start + c.moved);
        EXPECT_TRUE(view->has_focus());
        // A held key repeats.
        const float before = view->v_scroll();
        harness.key_down(c.key, {}, true);
        harness.key_up(c.key);
        harness.step();
        // At either end a repeat may have nowhere to go: Up from 40 already stands at 0.
        if (before > 0 && before < view->max_scroll().y) {
            EXPECT_NE(view->v_scroll(), before);
        }
        view->queue_free();
        harness.step();
    }
    buttons.clear();
    MenuInfoScroll* view = make_view();
    view->grab_focus();
    // End isn't among the keys the view handles, so the offset stays at 0 instead of jumping to
    // the bottom.
    harness.tap_key(mv::Key::End);
    harness.step();
    EXPECT_EQ(view->v_scroll(), 0.0f);
    harness.tap_key(mv::Key::Tab);
    harness.step();
    EXPECT_FALSE(view->has_focus());
}

TEST(MenuInfoScrollKeys, PageStepIsEightTenthsOfTheHeightAtLeast120) {
    EXPECT_EQ(MenuInfoScroll::key_step(mv::Key::PageDown, 100), 120);
    EXPECT_EQ(MenuInfoScroll::key_step(mv::Key::PageDown, 500), 400);
    EXPECT_EQ(MenuInfoScroll::key_step(mv::Key::PageUp, 151), -121);
    EXPECT_EQ(MenuInfoScroll::key_step(mv::Key::Tab, 500), 0);
}

}  // namespace
}  // namespace mirre::testing_ui
