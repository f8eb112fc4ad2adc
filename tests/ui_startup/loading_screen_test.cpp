/*
 * Runs the start-up screen in a headless tree on simulated frames and checks its bar, percent
 * text, messages, layout and hand-over to the menu. A test first arranges the menu's load on a
 * StartupRig, then shows the screen and steps the harness. A held load runs on its own thread and
 * shares two atomics with the test: one hands over the loader's progress value, the other lets the
 * load end. Simulated frames do not wait for that thread, so a test that depends on its end calls
 * settle() in between.
 */
#include "ui/loading_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/gui/label.h"
#include "engine/gui/progress_bar.h"
#include "engine/platform/project_settings.h"
#include "engine/scene/resource_loader.h"
#include "engine/testing/scene_harness.h"
#include "engine/text/font.h"

namespace mirre {
namespace {

using mv::Vec2;
constexpr double FRAME = mv::SceneHarness::FRAME;

// A headless tree showing the start-up screen, with the menu's load arranged by the test.
struct StartupRig {
    // The working directory belongs to the whole process and stays changed after the rig is gone.
    explicit StartupRig(Vec2 window = {1280, 720}) : harness(window) {
        std::filesystem::current_path(MV_SOURCE_DIR);
    }
    ~StartupRig() { release = true; }  // a decode still held finishes before the loader goes

    void register_menu() {
        harness.tree().register_scene(LoadingScreen::MENU,
                                      [] { return std::make_unique<mv::Control>("MenuStub"); });
    }
    // A load of the menu that reports whatever progress the test sets until released; then it
    // succeeds or fails, and gives a result that is no scene.
    void hold_menu_load(bool succeed) {
        mv::ResourceLoader::of(harness.tree())
            .register_handler(
                LoadingScreen::MENU,
                {[this, succeed](const std::string&, std::atomic<float>& p, std::any&) {
                     // Publishing the address of the loader's own progress value lets
                     // set_progress() write to it from the test's thread while this one waits.
                     progress = &p;
                     while (!release)
                         std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     return succeed;
                 },
                 [](const std::string&, std::any) { return std::any(42); }});
    }
    // Waits without a time limit for the load to start, so hold_menu_load() and show() must come
    // first; without a running load it would never return.
    void set_progress(float p) {
        while (!progress)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        progress.load()->store(p);
    }
    // Waits (in real time) until the load's thread is done, so the next frame sees its end.
    void settle() {
        auto& loader = mv::ResourceLoader::of(harness.tree());
        // Gives up after 2000 waits of at least 1 ms, so a load that hangs shows up as a failed
        // expectation in the test. Any status other than Loading ends the wait at once.
        for (int i = 0; i < 2000 && loader.status(LoadingScreen::MENU) == mv::LoadStatus::Loading;
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    LoadingScreen* show() {
        harness.tree().change_scene_to_node(std::make_unique<LoadingScreen>());
        return harness.find_as<LoadingScreen>("LoadingScreen");
    }
    // Goes by the current scene's name and copes with no scene at all, so it can be asked after
    // the switch, when the pointer from show() may no longer be used.
    bool still_loading() {
        return harness.tree().current_scene() &&
               harness.tree().current_scene()->name() == "LoadingScreen";
    }

    mv::SceneHarness harness;
    // Null until a held load has started. The pointer is atomic itself because the load's thread
    // sets it and the test's thread reads it.
    std::atomic<std::atomic<float>*> progress{nullptr};
    std::atomic<bool> release{false};
};

TEST(LoadingScreen, AFastLoadStillTakesThreeSecondsThenTheMenuComes0_15Later) {
    StartupRig rig;
    rig.register_menu();
    LoadingScreen* screen = rig.show();
    double full_at = -1, previous = 0, largest_step = 0, t = 0;
    // The limit ends the loop if the menu never comes; t − full_at is then about 2 s and the 0.15
    // s check fails.
    while (t < 5.0) {
        rig.harness.step();
        t += FRAME;
        // This check must come before the reads of `screen` below, since the switch to the menu
        // replaces that screen.
        if (!rig.still_loading())
            break;
        // With the load done early the clock is the limit, about 0.56 a frame at 33.3 a second;
        // the bound of 55 / 60, about 0.92, is the bar's own top speed.
        largest_step = std::max(largest_step, screen->shown() - previous);
        previous = screen->shown();
        EXPECT_EQ(screen->percent_label()->text(), LoadingScreen::percent_text(screen->shown()));
        EXPECT_DOUBLE_EQ(screen->bar_fill()->value(), screen->shown());
        if (full_at < 0 && screen->shown() >= 100)
            full_at = t;
    }
    EXPECT_GE(full_at, 3.0 - 1e-6) << "the bar grows by at most 33.3 a second";
    EXPECT_LE(full_at, 3.0 + 2 * FRAME);
    EXPECT_LE(largest_step, 55.0 / 60.0 + 1e-9);
    EXPECT_NEAR(t - full_at, 0.15, 2 * FRAME) << "the switch waits 0.15 s";
    ASSERT_NE(rig.harness.tree().current_scene(), nullptr);
    EXPECT_EQ(rig.harness.tree().current_scene()->name(), "MenuStub");
}

TEST(LoadingScreen, TheBarFollowsARealLoadAndNeverJumps) {
    StartupRig rig;
    rig.hold_menu_load(true);
    LoadingScreen* screen = rig.show();
    rig.harness.step();
    rig.set_progress(0.4f);
    // After one second the clock allows 33.3, less than the load's 40; the tolerance leaves room
    // for the extra frame stepped before, worth about 0.56.
    rig.harness.step_seconds(1.0);
    EXPECT_NEAR(screen->shown(), 100.0 / 3.0, 1.5) << "the clock holds it back first";
    rig.harness.step_seconds(1.0);
    EXPECT_NEAR(screen->shown(), 40.0, 0.5) << "then the load: the smaller of 40 and 66.7";
    EXPECT_EQ(screen->percent_label()->text(), "40%");

    rig.set_progress(0.95f);  // the load leaps: the bar climbs at 55 a second, not at once
    double previous = screen->shown();
    // Thirty frames are half a second, so the bar gains 27.5 and reaches about 67.5. The clock
    // then allows over 83 and the load 95, so neither of them is the limit here.
    for (int i = 0; i < 30; ++i) {
        rig.harness.step();
        EXPECT_LE(screen->shown() - previous, 55.0 / 60.0 + 1e-9);
        previous = screen->shown();
    }
    EXPECT_NEAR(screen->shown(), 40.0 + 55.0 / 2, 1.0);
}

TEST(LoadingScreen, EachFailureSaysSoAndEndsTheScreensWork) {
    const struct {
        const char* name;
        // Runs before the screen is shown, so the load is already arranged when the screen asks
        // for it.
        std::function<void(StartupRig&)> arrange;
        const char* message;
        double bar;  // where the bar stays
    } table[] = {
        {"nothing can load the menu", [](StartupRig&) {}, LoadingScreen::REFUSED_TEXT, 0},
        {"the load fails",
         [](StartupRig& rig) {
             // Released in advance, the load returns false on its first look at the flag and never
             // reports progress, so the bar stays at 0.
             rig.hold_menu_load(false);
             rig.release = true;
         },
         LoadingScreen::FAILED_TEXT, 0},
        {"the menu cannot be made",
         [](StartupRig& rig) {
             rig.harness.tree().register_scene(LoadingScreen::MENU,
                                               [] { return std::unique_ptr<mv::Node>(); });
         },
         LoadingScreen::FAILED_TEXT, 0},
        // Once a full bar with no message that never moved on.
        {"the load yields no scene",
         [](StartupRig& rig) {
             rig.hold_menu_load(true);
             // The load itself succeeds, so the bar runs to 100; the failure appears when its
             // result, the number 42, turns out to be no scene.
             rig.release = true;
         },
         LoadingScreen::FAILED_TEXT, 100},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        StartupRig rig;
        row.arrange(rig);
        LoadingScreen* screen = rig.show();
        EXPECT_EQ(screen->message_label()->text(), LoadingScreen::WAIT_TEXT);
        rig.harness.step();
        // The load's thread needs real time, which stepping frames does not give it. The 4 s after
        // it are simulated and outlast the 3 s that a full bar takes.
        rig.settle();
        rig.harness.step_seconds(4.0);
        EXPECT_TRUE(rig.still_loading());
        EXPECT_TRUE(screen->stopped());
        EXPECT_EQ(screen->message_label()->text(), row.message);
        EXPECT_NEAR(screen->shown(), row.bar, 1e-9);
        rig.harness.step_seconds(1.0);
        EXPECT_NEAR(screen->shown(), row.bar, 1e-9) << "nothing is retried";
    }
}

TEST(LoadingScreen, PercentReadsTheWholePartOfTheShownValue) {
    // Fractions are cut, not rounded: 99.999 still reads 99%, so 100% appears only with a full
    // bar.
    const struct {
        double shown;
        const char* text;
    } table[] = {{0, "0%"},     {0.99, "0%"},    {50.5, "50%"},
                 {99.6, "99%"}, {99.999, "99%"}, {100, "100%"}};
    for (const auto& row : table)
        EXPECT_EQ(LoadingScreen::percent_text(row.shown), row.text) << row.shown;
}

TEST(LoadingScreen, LayoutAndThePercentSizeFollowTheWindow) {
    const struct {
        Vec2 window;
        bool touch;
        int percent_size;
    } table[] = {
        {{320, 240}, false, 8},   {{800, 600}, false, 8},    {{960, 540}, true, 11},
        {{1280, 720}, false, 15}, {{1920, 1080}, false, 16}, {{3840, 2160}, false, 16},
    };
    const mv::FontRef font = mv::Font::load(LoadingScreen::FONT, 16);
    ASSERT_TRUE(font);
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message()
                     << row.window.x << " × " << row.window.y << (row.touch ? " touch" : ""));
        // The setting is global, so it is made before the rig builds its screen and is put back at
        // the end of the row.
        mv::ProjectSettings::get().mobile_preview = row.touch;
        StartupRig rig(row.window);
        rig.register_menu();
        LoadingScreen* screen = rig.show();
        rig.harness.step_frames(2);
        const Vec2 canvas = rig.harness.tree().canvas_size();
        const auto* area = rig.harness.find_as<mv::Control>("BarArea");
        ASSERT_TRUE(area);
        EXPECT_NEAR(area->global_rect().position.x, canvas.x * 0.12f, 0.5f);
        // At 84 % of the height, unless the message would leave the window: then just above.
        const mv::Rect2 message_on_screen = screen->message_label()->global_rect();
        EXPECT_LE(message_on_screen.end().y, canvas.y + 0.5f);
        // The message starts 38 below the area's top. On a canvas 720 high the area sits at 604.8
        // until the message is taller than 77.2; from there the second term is smaller and moves
        // it up.
        EXPECT_NEAR(area->global_rect().position.y,
                    std::min(canvas.y * 0.84f, canvas.y - 38 - message_on_screen.size.y), 0.5f);
        const float w = area->size().x;
        EXPECT_NEAR(w, canvas.x * 0.76f, 0.5f);
        const mv::Rect2 fill = screen->bar_fill()->rect();
        EXPECT_EQ(fill.position, (Vec2{0, 9}));
        EXPECT_NEAR(fill.size.x, w * 1650 / 1720 - 3, 0.01f);
        EXPECT_EQ(fill.size.y, 13);
        const mv::Rect2 slot = screen->percent_label()->rect();
        EXPECT_NEAR(slot.position.x, w * 1650 / 1720 + 3, 0.01f);
        // On a canvas 1280 wide, w is 972.8 and the slot about 33.6; the 0 keeps a very narrow bar
        // from giving a negative width.
        EXPECT_NEAR(slot.size.x, std::max(0.0f, w * 70 / 1720 - 6), 0.01f);
        // The message wraps to a second line where one is too narrow for it.
        const mv::Rect2 message = screen->message_label()->rect();
        EXPECT_EQ(message.position, (Vec2{0, 38}));
        EXPECT_EQ(message.size.x, w);
        EXPECT_EQ(screen->percent_label()->font_size(), row.percent_size);
        // Size 8 is the smallest in the table and need not fit: on a canvas 320 wide the slot
        // would be just 3.9 wide.
        if (row.percent_size > 8) {
            // "100%" fits its slot at the chosen size.
            EXPECT_LE(mv::Font::load(LoadingScreen::FONT, row.percent_size)->string_width("100%"),
                      slot.size.x + 0.5f);
        }
        mv::ProjectSettings::get().mobile_preview = false;
    }
}

TEST(LoadingScreen, KeepsAPhoneInLandscapeAndFollowsAResize) {
    StartupRig rig({720, 1280});
    rig.harness.set_platform({.mobile = true, .touch_screen = true});
    rig.register_menu();
    LoadingScreen* screen = rig.show();
    EXPECT_EQ(rig.harness.display().orientation, mv::ScreenOrientation::Landscape);
    rig.harness.step_seconds(1.0);
    rig.harness.resize_window({1920, 1080});
    rig.harness.step_frames(2);
    EXPECT_NEAR(rig.harness.find_as<mv::Control>("BarArea")->size().x,
                rig.harness.tree().canvas_size().x * 0.76f, 0.5f);
    // One second of clock is worth 33.3, so a value above 30 shows that the resize did not start
    // the bar again.
    EXPECT_GT(screen->shown(), 30.0);
}

}  // namespace
}  // namespace mirre
