/*
 * Drives a slider and a drop-down list through simulated keys and pointer input as well as direct
 * calls, recording each widget's signal in a vector. Comparing that vector with the widget's state
 * separates changes that must be reported from silent or empty ones. Pointer events are followed
 * by a step before the result is read, except after a drag. The drop-down tests share a fixture
 * with three entries, and its popup is reached through the button that owns it.
 */
#include <vector>

#include "engine/gui/h_slider.h"
#include "engine/gui/option_button.h"
#include "engine/gui/overlay_layer.h"
#include "engine/scene/canvas_layer.h"
#include "widget_fixture.h"

namespace mv {
namespace {

using testing_support::center_of;
using testing_support::WidgetTest;

TEST_F(WidgetTest, SliderSnapsToItsStepAndTheSilentSetEmitsNothing) {
    auto* s = add<HSlider>();
    s->set_range(0, 1);
    s->set_step(0.05);
    s->place_at({100, 100, 220, 42});
    std::vector<double> seen;
    s->value_changed.connect([&](double v) { seen.push_back(v); });
    settle();

    s->set_value_no_signal(0.6);
    EXPECT_DOUBLE_EQ(s->value(), 0.6);
    EXPECT_TRUE(seen.empty());

    struct Case {
        double set;
        double want;
    };
    // Rounding is to the nearest multiple of 0.05 and then held within the range: 0.62 is 12.4
    // steps and goes down to 12, 0.63 is 12.6 and goes up to 13, and the half step 0.025 goes up.
    // The order matters, because the first case relies on the silent 0.6 still being the current
    // value.
    const Case cases[] = {{0.62, 0.6}, {0.63, 0.65}, {1.4, 1.0}, {-3, 0.0}, {0.025, 0.05}};
    for (const Case& c : cases) {
        s->set_value(c.set);
        EXPECT_DOUBLE_EQ(s->value(), c.want) << c.set;
    }
    // 0.62 snapped to the value it already had: no signal for it.
    EXPECT_EQ(seen, (std::vector<double>{0.65, 1.0, 0.0, 0.05}));
}

TEST_F(WidgetTest, SliderMovesByKeysWithRepeatAndByThePointer) {
    auto* s = add<HSlider>();
    s->place_at({100, 100, 220, 42});
    // No range or step is set here, so the expected values also pin the defaults: 0 to 1 in steps
    // of 0.05.
    s->set_value_no_signal(0.6);
    std::vector<double> seen;
    s->value_changed.connect([&](double v) { seen.push_back(v); });
    settle();
    s->grab_focus();
    press_key(Key::Right);
    EXPECT_DOUBLE_EQ(s->value(), 0.65);
    // Two repeats queued before a single step both count, taking 0.65 to 0.55.
    h.key_down(Key::Left, {}, /*echo=*/true);
    h.key_down(Key::Left, {}, /*echo=*/true);
    h.step();
    EXPECT_DOUBLE_EQ(s->value(), 0.55);
    EXPECT_TRUE(s->has_focus());  // the arrows moved the knob, not the focus
    press_key(Key::End);
    EXPECT_DOUBLE_EQ(s->value(), 1.0);

    // The knob's centre travels between half a knob from either end.
    const float knob = 12;  // the default knob's width
    h.click({100 + knob / 2, 121});
    h.step();
    EXPECT_DOUBLE_EQ(s->value(), 0.0);
    // The knob's centre can travel 220 - 12 = 208 units, from x = 106 to 314; half of that, 104,
    // lands on 0.5.
    h.drag({100 + knob / 2, 121}, {100 + knob / 2 + (220 - knob) * 0.5f, 121});
    EXPECT_DOUBLE_EQ(s->value(), 0.5);
    EXPECT_DOUBLE_EQ(seen.back(), 0.5);

    s->set_editable(false);
    press_key(Key::Right);
    EXPECT_DOUBLE_EQ(s->value(), 0.5);
}

// The third entry has id 7 but index 2, so a mix-up of ids and indices shows. The handler is
// connected after the entries are added, so chosen holds what was reported from then on; it
// receives the index, not the id.
struct DropDownTest : WidgetTest {
    OptionButton* list = nullptr;
    std::vector<int> chosen;
    DropDownTest() {
        list = add<OptionButton>();
        list->add_item("Tela cheia", 0);
        list->add_item("Modo janela", 1);
        list->add_item("Janela sem borda", 7);
        list->place_at({100, 100, 220, 46});
        list->item_selected.connect([this](int i) { chosen.push_back(i); });
        settle();
    }
};

TEST_F(DropDownTest, SilentSelectAndIds) {
    EXPECT_EQ(list->selected(), 0);
    // select() takes an index, hence the lookup by id first. Selecting from code changes the text
    // and the selection but emits no signal.
    list->select(list->index_of_id(7));
    EXPECT_EQ(list->selected(), 2);
    EXPECT_EQ(list->selected_id(), 7);
    EXPECT_EQ(list->text(), "Janela sem borda");
    EXPECT_TRUE(chosen.empty());
    list->select(9);  // no such entry: nothing changes
    EXPECT_EQ(list->selected(), 2);
}

TEST_F(DropDownTest, PointerOpensTheListAboveEveryLayerAndChooses) {
    // A high game layer over the whole screen must not hide the list.
    auto* high = h.tree().root()->make_child<CanvasLayer>(150);
    high->make_child<Control>()->place_at({0, 0, 800, 600});
    // The covering control ignores the pointer, so the click below still reaches the button
    // underneath; the layer then matters just for the stacking order.
    static_cast<Control*>(high->child(0))->set_mouse_filter(MouseFilter::Ignore);

    h.click(center_of(*list));
    h.step();
    ASSERT_TRUE(list->is_popup_open());
    DropDownPopup* popup = list->popup();
    EXPECT_GT(popup->canvas_layer()->level(), 150);
    EXPECT_EQ(popup->canvas_layer()->level(), POPUP_LAYER_LEVEL);
    // 146 is the button's bottom edge, 100 + 46.
    EXPECT_GE(popup->list_rect().position.y, 146);  // opens below the button

    h.click(popup->item_rect(1).center());
    h.step();
    EXPECT_FALSE(list->is_popup_open());
    EXPECT_EQ(list->selected(), 1);
    EXPECT_EQ(chosen, std::vector<int>{1});

    // A press outside closes without choosing; choosing the chosen one says nothing.
    h.click(center_of(*list));
    h.step();
    h.click({700, 550});
    h.step();
    EXPECT_FALSE(list->is_popup_open());
    h.click(center_of(*list));
    h.step();
    // The popup is asked for again after reopening instead of reusing the pointer from the first
    // opening.
    h.click(list->popup()->item_rect(1).center());
    h.step();
    EXPECT_EQ(chosen, std::vector<int>{1});
}

TEST_F(DropDownTest, KeyboardOpensMovesChoosesAndCancels) {
    list->grab_focus();
    press_key(Key::Enter);
    ASSERT_TRUE(list->is_popup_open());
    // The highlight starts on the selected entry, so two presses reach the last one and the third
    // has nowhere to go.
    EXPECT_EQ(list->popup()->highlighted(), 0);
    press_key(Key::Down);
    press_key(Key::Down);
    press_key(Key::Down);  // stays on the last
    EXPECT_EQ(list->popup()->highlighted(), 2);
    press_key(Key::Tab);  // the open list keeps the keys
    ASSERT_TRUE(list->is_popup_open());
    press_key(Key::Enter);
    EXPECT_FALSE(list->is_popup_open());
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_TRUE(list->has_focus());

    press_key(Key::Space);
    ASSERT_TRUE(list->is_popup_open());
    // Moving the highlight does not select: Up leaves entry 2 for entry 1, and Escape drops that
    // move, so the selection stays at 2.
    press_key(Key::Up);
    press_key(Key::Escape);
    EXPECT_FALSE(list->is_popup_open());
    EXPECT_EQ(list->selected(), 2);
    EXPECT_TRUE(list->has_focus());
}

TEST_F(DropDownTest, WithoutRoomBelowTheListOpensAbove) {
    // The button now ends at 560 + 40 = 600, the bottom of the screen, so the list has to end
    // where the button begins, at 560.
    list->place_at({100, 560, 220, 40});
    settle();
    list->open_popup();
    ASSERT_TRUE(list->is_popup_open());
    const Rect2 r = list->popup()->list_rect();
    EXPECT_EQ(r.end().y, 560);
    EXPECT_GE(r.position.y, 0);
}

TEST_F(DropDownTest, TheListClosesWhenItsButtonGoes) {
    h.click(center_of(*list));
    h.step();
    ASSERT_TRUE(list->is_popup_open());
    // The weak reference is taken while the popup is alive and turns false once it is destroyed,
    // which can be tested without touching a dead object. The step after queue_free() lets the
    // deferred deletion run; list must not be used after it.
    WeakRef<DropDownPopup> popup(list->popup());
    list->queue_free();
    h.step();
    EXPECT_FALSE(popup);
}

}  // namespace
}  // namespace mv
