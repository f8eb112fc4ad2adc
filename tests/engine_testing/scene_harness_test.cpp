/*
 * Runs whole frames against a SceneHarness, which brings its own tree, fake display, clock and
 * sensors. Injected input and window changes wait until the next step, and the clock moves only by
 * the time that is stepped. The harness also replaces answers that the whole process shares,
 * namely the display server, the platform info and the sensors, so two tests destroy it in an
 * inner scope and check that nothing stays behind.
 */
#include "engine/testing/scene_harness.h"

#include <gtest/gtest.h>

#include "engine/anim/task.h"
#include "engine/base/clock.h"

namespace {

struct Menu : mv::Node {
    std::vector<std::string> log;
    Menu() : mv::Node("MainMenu") {}
};

// The pointer is used again after the wait, so the menu has to be alive when the coroutine
// resumes.
mv::Task countdown(Menu* menu) {
    co_await mv::wait_seconds(3.0, false);
    menu->log.push_back("go at " + std::to_string(mv::ticks_msec()));
}

TEST(SceneHarness, ManualClockMovesOnlyWithSteps) {
    mv::SceneHarness h;
    h.tree().register_scene("src/ui/main_menu", [] { return std::make_unique<Menu>(); });
    ASSERT_EQ(h.tree().change_scene_to_path("src/ui/main_menu"), mv::SCENE_OK);
    auto* menu = h.find_as<Menu>("MainMenu");
    ASSERT_NE(menu, nullptr);
    // Times are compared with this reading, so the test doesn't depend on where the clock starts.
    const auto start = mv::ticks_msec();
    mv::start(*menu, countdown(menu));
    // Stops 0.1 s short of the three-second wait; the next step of 0.1 completes it at start +
    // 3000.
    h.step_seconds(2.9, 0.1);
    EXPECT_TRUE(menu->log.empty());
    EXPECT_EQ(mv::ticks_msec() - start, 2900u);
    h.step_seconds(0.1, 0.1);
    EXPECT_EQ(menu->log, std::vector<std::string>{"go at " + std::to_string(start + 3000)});
}

TEST(SceneHarness, InjectedClicksAndKeysReachControlsThroughTheFakeDisplay) {
    mv::SceneHarness h({800, 600});
    auto* screen = h.tree().root()->make_child<mv::Control>("Screen");
    screen->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    auto* button = screen->make_child<mv::Control>("Play");
    button->place_at({100, 100, 80, 30});
    // Keys go to the focused control. The click below gives the button focus, which it needs to
    // hear Enter afterwards.
    button->set_focus_mode(mv::FocusMode::All);
    int presses = 0, keys = 0;
    button->gui_input.connect([&](const mv::InputEvent& e) {
        // Counts only the press, since a click also sends a release.
        if (e.type == mv::InputEvent::Type::MouseButton && e.pressed)
            ++presses;
        if (e.is_action_pressed("ui_accept"))
            ++keys;
    });
    h.click_control(*button);
    EXPECT_EQ(presses, 0) << "events wait for the next frame";
    h.step();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button->has_focus());
    h.tap_key(mv::Key::Enter);
    h.step();
    EXPECT_EQ(keys, 1);
    std::u32string typed;
    // A second handler beside the first; it collects one code point for each text event, so
    // accented letters compare as single units.
    button->gui_input.connect([&](const mv::InputEvent& e) {
        if (e.is_text())
            typed += e.unicode;
    });
    h.tap_key(mv::key_for_char('a'));  // a key alone types nothing: text arrives on its own
    h.type_text(U"ção");
    h.step();
    EXPECT_EQ(typed, U"ção");
    EXPECT_EQ(h.find("Play"), button);
}

TEST(SceneHarness, WindowResizesArriveOncePerFrameAndRelayout) {
    mv::SceneHarness h({800, 600});
    auto* full = h.tree().root()->make_child<mv::Control>("Full");
    full->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    int notices = 0;
    h.tree().size_changed.connect([&] { ++notices; });
    // Both resizes come before the step, so listeners hear once and the layout uses only the last
    // width, 1100.
    h.resize_window({1024, 700});
    h.resize_window({1100, 700});
    h.step();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(full->size(), mv::Vec2(1100, 700));
}

TEST(SceneHarness, PlatformAnswersAndDisplayAreRestoredAfterwards) {
    {
        mv::SceneHarness h;
        h.set_platform({.mobile = true, .touch_screen = true});
        EXPECT_TRUE(mv::PlatformInfo::is_mobile());
        EXPECT_EQ(mv::DisplayServer::get(), &h.display());
    }
    // Checked after the harness is gone: its display must no longer be registered, and the mobile
    // answer must be back to false.
    EXPECT_EQ(mv::DisplayServer::get(), nullptr);
    EXPECT_FALSE(mv::PlatformInfo::is_mobile());
}

TEST(SceneHarness, PointerIsKnownBeforeTheFirstMouseEventAndAWarpEchoesToTheTree) {
    mv::SceneHarness h({960, 540});
    h.set_platform({.touch_screen = false});
    h.display().set_touch_layout(true);
    h.step();
    // Moves the fake pointer without sending an event, so the tree has to ask the display for the
    // position.
    h.display().place_pointer(mv::Vec2{120, 80});
    EXPECT_EQ(h.tree().pointer_position(), mv::Vec2(120, 80))
        << "no mouse event yet: the display tells";
    std::vector<mv::InputEvent> seen;
    h.tree().input_observed.connect([&](const mv::InputEvent& e) { seen.push_back(e); });
    // Unlike place_pointer, a warp sends one motion event, which reaches the tree at the next
    // step.
    ASSERT_TRUE(h.display().warp_pointer({480, 270}));
    h.step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, mv::InputEvent::Type::MouseMotion);
    EXPECT_EQ(h.tree().pointer_position(), mv::Vec2(480, 270));
    h.display().place_pointer(mv::Vec2{1, 1});
    EXPECT_EQ(h.tree().pointer_position(), mv::Vec2(480, 270))
        << "after an event the tree keeps its own";
}

TEST(SceneHarness, SensorsAreFakedForTheHarnessesLifetime) {
    {
        mv::SceneHarness h;
        // The fake sensors hold no reading until the test sets one, and an absent reading is an
        // empty optional, not a zero vector.
        EXPECT_FALSE(mv::Sensors::gravity().has_value());
        h.sensors().set(mv::SensorKind::Gravity, mv::SensorVector{0, -9.8f, 0});
        EXPECT_FLOAT_EQ(mv::Sensors::gravity()->y, -9.8f);
    }
    EXPECT_FALSE(mv::Sensors::gravity().has_value());
}

}  // namespace
