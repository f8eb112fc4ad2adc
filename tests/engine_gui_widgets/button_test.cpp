/*
 * Checks how buttons answer to the mouse, keys, groups and drags, mostly by counting the signals
 * they emit. The tests place their buttons, call settle before aiming at them, then send input and
 * step before reading counts or state. The counts are filled through connections that refer back
 * to the test's own Counts objects, so those have to stay in place while buttons can still emit.
 */
#include <memory>
#include <vector>

#include "engine/gui/box_container.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_system.h"
#include "widget_fixture.h"

namespace mv {
namespace {

using testing_support::center_of;
using testing_support::WidgetTest;

struct Counts {
    int pressed = 0, down = 0, up = 0;
    // Holds the new state of each change in order, so a test sees both how often and which way the
    // button flipped.
    std::vector<bool> toggled;
};

Counts* watch(BaseButton& b, Counts& c) {
    b.pressed.connect([&c] { ++c.pressed; });
    b.button_down.connect([&c] { ++c.down; });
    b.button_up.connect([&c] { ++c.up; });
    b.toggled.connect([&c](bool on) { c.toggled.push_back(on); });
    return &c;
}

TEST_F(WidgetTest, ButtonShowsTheStyleAndCaptionColourOfEachState) {
    auto* b = add<Button>("JOGAR");
    b->place_at({100, 100, 120, 48});
    // Five separate boxes that look alike, so comparing pointers tells which state is in use.
    StyleBoxRef styles[5];
    for (auto& s : styles) s = std::make_shared<StyleBoxEmpty>();
    // The index is the enum value, so styles 0, 2 and 4 below belong to Normal, Pressed and
    // Disabled.
    for (int i = 0; i < 5; ++i) b->set_style(static_cast<ButtonStyle>(i), styles[i]);
    b->set_style(ButtonStyle::Hover, nullptr);  // an empty state draws nothing and is allowed
    const Color ivory = Color::hex_rgb(0xf0ede0), hover = Color::hex_rgb(0xfff2cf), gold = Color::hex_rgb(0xf2c94c),
                grey = Color::hex_rgb(0x8b8980);
    b->set_font_color(ButtonStyle::Normal, ivory);
    b->set_font_color(ButtonStyle::Hover, hover);
    b->set_font_color(ButtonStyle::Pressed, gold);
    b->set_font_color(ButtonStyle::Disabled, grey);
    settle();

    EXPECT_EQ(b->current_style(), styles[0]);
    EXPECT_EQ(b->current_font_color(), ivory);
    h.mouse_move(center_of(*b));
    h.step();
    EXPECT_EQ(b->current_style(), nullptr);
    EXPECT_EQ(b->current_font_color(), hover);
    h.mouse_down(center_of(*b));
    h.step();
    EXPECT_EQ(b->current_style(), styles[2]);
    EXPECT_EQ(b->current_font_color(), gold);
    h.mouse_up(center_of(*b));
    h.step();
    EXPECT_TRUE(b->has_focus());  // taken by the click
    // Disabled wins over the focus and over the pointer still resting on the button, and it shows
    // without a step.
    b->set_disabled(true);
    EXPECT_EQ(b->current_style(), styles[4]);
    EXPECT_EQ(b->current_font_color(), grey);
    // The minimum holds the caption inside the widest style's margins.
    EXPECT_GE(b->combined_minimum_size().x, b->font()->string_width("JOGAR"));
}

// button_down and button_up frame each press, while pressed needs the release to land on the
// button as well.
TEST_F(WidgetTest, APressCountsOnReleaseOverTheButtonAndNotWhenDisabled) {
    auto* b = add<Button>("OK");
    b->place_at({10, 10, 100, 40});
    Counts c;
    watch(*b, c);
    settle();
    h.click(center_of(*b));
    h.step();
    EXPECT_EQ(c.pressed, 1);
    EXPECT_EQ(c.down, 1);
    EXPECT_EQ(c.up, 1);

    // Released elsewhere: down and up, but no press.
    h.mouse_down(center_of(*b));
    h.step();
    // The button ends at (110, 50), so this point is well outside it.
    h.mouse_move({400, 400});
    h.step();
    h.mouse_up({400, 400});
    h.step();
    EXPECT_EQ(c.pressed, 1);
    EXPECT_EQ(c.down, 2);

    b->set_disabled(true);
    h.click(center_of(*b));
    h.step();
    EXPECT_EQ(c.pressed, 1);
    EXPECT_EQ(c.down, 2);
}

TEST_F(WidgetTest, AcceptPressesTheFocusedButtonButNotOnKeyRepeat) {
    auto* b = add<Button>("OK");
    b->place_at({10, 10, 100, 40});
    Counts c;
    watch(*b, c);
    settle();
    b->grab_focus();
    press_key(Key::Enter);
    EXPECT_EQ(c.pressed, 1);
    // An echo is the repeat of a key held down. If it counted, one long Enter would press the
    // button over and over.
    h.key_down(Key::Enter, {}, /*echo=*/true);
    h.step();
    EXPECT_EQ(c.pressed, 1);
    press_key(Key::KpEnter);
    EXPECT_EQ(c.pressed, 2);
    // Enter goes by focus, so from here on the key no longer reaches the button and the count
    // stays at 2.
    b->release_focus();
    press_key(Key::Enter);
    EXPECT_EQ(c.pressed, 2);
}

TEST_F(WidgetTest, TogglesAndExclusiveGroups) {
    auto* row = add<HBoxContainer>();
    row->place_at({0, 0, 600, 40});
    auto group = std::make_shared<ButtonGroup>();
    std::vector<Button*> buttons;
    // Sized up front, because watch keeps references to the elements and a growing vector would
    // move them.
    std::vector<Counts> counts(3);
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(row->make_child<Button>("Opção"));
        // Joining the group is enough to make a button toggle; the lone button further down needs
        // set_toggle_mode for that.
        buttons.back()->set_button_group(group);
        watch(*buttons.back(), counts[static_cast<std::size_t>(i)]);
    }
    std::vector<BaseButton*> group_presses;
    group->pressed.connect([&](BaseButton* b) { group_presses.push_back(b); });
    settle();

    h.click(center_of(*buttons[0]));
    h.step();
    h.click(center_of(*buttons[1]));
    h.step();
    EXPECT_FALSE(buttons[0]->is_pressed());
    EXPECT_TRUE(buttons[1]->is_pressed());
    EXPECT_EQ(group->pressed_button(), buttons[1]);
    // True comes from its own click, false from the click on its neighbour, which released it.
    EXPECT_EQ(counts[0].toggled, (std::vector<bool>{true, false}));
    // Pressing the pressed one again keeps it pressed.
    h.click(center_of(*buttons[1]));
    h.step();
    EXPECT_TRUE(buttons[1]->is_pressed());
    EXPECT_EQ(counts[1].toggled, std::vector<bool>{true});
    EXPECT_EQ(counts[1].pressed, 2);
    // The group reports each click, including the last one, which changed no state.
    EXPECT_EQ(group_presses, (std::vector<BaseButton*>{buttons[0], buttons[1], buttons[1]}));

    // Set from code: with or without the signal, the group stays exclusive.
    buttons[2]->set_pressed_no_signal(true);
    // Only the signal of the button being set is left out; the one that was pressed is still
    // released.
    EXPECT_FALSE(buttons[1]->is_pressed());
    EXPECT_TRUE(counts[2].toggled.empty());
    buttons[0]->set_pressed(true);
    EXPECT_EQ(counts[0].toggled, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(buttons[2]->is_pressed());

    // A lone toggle flips on every press.
    auto* lone = add<Button>("Som");
    lone->set_toggle_mode(true);
    lone->place_at({0, 100, 100, 40});
    settle();
    h.click(center_of(*lone));
    h.step();
    h.click(center_of(*lone));
    h.step();
    EXPECT_FALSE(lone->is_pressed());
}

// The drag goes 20 down from the centre and ends inside the button, which is 100 high, so the
// release would count as a click had the drag not cancelled the press. button_up still comes once,
// so down and up stay paired.
TEST_F(WidgetTest, ADragThatStartsWhileHeldCancelsThePress) {
    auto* b = add<Button>("Carta");
    b->place_at({100, 100, 100, 100});
    b->drag_data_provider = [](Control&, Vec2) -> std::optional<Value> { return Value("card"); };
    Counts c;
    watch(*b, c);
    settle();
    h.drag(center_of(*b), center_of(*b) + Vec2(0, 20));
    h.step();
    EXPECT_EQ(c.down, 1);
    EXPECT_EQ(c.up, 1);
    EXPECT_EQ(c.pressed, 0);
    EXPECT_FALSE(b->is_held());
}

}  // namespace
}  // namespace mv
