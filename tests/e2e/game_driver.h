#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "../engine_render/gl_test_support.h"
#include "app/game_app.h"
#include "app/scene_registry.h"
#include "audio/audio_manager.h"
#include "core/player_progress.h"
#include "core/prenna_zaro_rules.h"
#include "engine/audio/audio_server.h"
#include "engine/base/rng.h"
#include "engine/gui/control.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/option_button.h"
#include "engine/gui/scroll_container.h"
#include "engine/platform/platform_info.h"
#include "engine/platform/project_settings.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/testing/scene_harness.h"
#include "ui/duel_screen.h"
#include "ui/game_services.h"
#include "ui/loading_screen.h"
#include "ui/main_menu.h"

namespace mirre::e2e {

// The whole game as the app starts it, off screen: the same services and screens (install_game),
// a silent sound server, the start-up screen first, a fake clock and a fake window (opened in
// the stored mode, as the game opens its own, on a desktop with a display) fed only input
// events. Its files live in `data_folder`, so a second driver on the same folder is the game
// started again. The one seam: each duel's matches come from fixed seeds (seed, seed + 1,
// ...) and the rival's opening throws from a generator seeded alike, where the game draws fresh
// ones.
class GameDriver {
public:
    GameDriver(const std::filesystem::path& data_folder, mv::Vec2 window, std::uint64_t match_seed)
        : harness(window, opening_window_mode(data_folder)), folder_(data_folder) {
        mv::PlatformInfo::set_overrides({.headless = false});
        register_seeded_duel(harness.tree(), match_seed);
        audio = install_game(harness.tree(), sound_, data_folder);
        progress = install_player_progress(harness.tree());  // the store install_game made
        harness.tree().change_scene_to_path(LOADING_SCREEN);
        harness.step();
    }
    ~GameDriver() {
        mv::PlatformInfo::clear_overrides();
        mv::ProjectSettings::get().mobile_preview = false;
    }
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    mv::SceneTree& tree() { return harness.tree(); }
    mv::Node* scene() { return harness.tree().current_scene(); }
    template <class T>
    T* scene_as() {
        return dynamic_cast<T*>(scene());
    }
    mv::Control* control(std::string_view name) const { return harness.find_as<mv::Control>(name); }
    mv::Control* focused() { return harness.gui().focus_owner(); }

    // One frame. The start-up screen's bar waits for pictures decoded on a worker thread in
    // real time, and a frame here lasts far less than a display's: on that screen each frame
    // also waits a little, as the real loop does.
    void step() {
        if (scene_as<LoadingScreen>())
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        harness.step();
    }
    // Steps frames until `done` holds, for at most `seconds` of game time; answers whether it held.
    bool step_until(const std::function<bool()>& done, double seconds = 20.0) {
        for (double t = 0; t < seconds; t += mv::SceneHarness::FRAME) {
            if (done())
                return true;
            step();
        }
        return done();
    }
    // Steps until the named control is on screen and can take a press.
    mv::Control* wait_for(std::string_view name, double seconds = 10.0) {
        mv::Control* found = nullptr;
        step_until(
            [&] {
                found = control(name);
                return found && found->is_visible_in_tree();
            },
            seconds);
        return found && found->is_visible_in_tree() ? found : nullptr;
    }

    // ---- the three ways to press a control
    enum class Input { Mouse, Keyboard, Touch };

    // Presses the named control the way `input` does: a click or a tap at its middle, or the
    // focus moved onto it with Tab and Enter. Fails the test (and answers false) when it
    // cannot be reached.
    bool press(std::string_view name, Input input, int frames = 3) {
        mv::Control* c = wait_for(name);
        if (!c) {
            ADD_FAILURE() << "no control " << name << " on " << (scene() ? scene()->name() : "?");
            return false;
        }
        if (input != Input::Keyboard)
            scroll_into_view(*c, input);
        if (input == Input::Keyboard) {
            if (!focus_by_keys(name))
                return false;
            harness.tap_key(mv::Key::Enter);
        } else {
            point_at(c->global_rect().center(), input);
        }
        harness.step_frames(frames);
        return true;
    }
    // From the start-up screen to the menu, its intro done; by keyboard a first key, which only
    // shows where the focus is. Null when the menu never came.
    MainMenu* reach_menu(Input input) {
        EXPECT_TRUE(step_until([&] { return scene_as<MainMenu>() != nullptr; }, 10.0))
            << "the start-up hands over to the menu";
        harness.step_frames(30);
        if (input == Input::Keyboard) {
            harness.tap_key(mv::Key::Shift);
            harness.step();
        }
        return scene_as<MainMenu>();
    }
    // A click (the pointer moved there first) or a tap at `at`.
    void point_at(mv::Vec2 at, Input input) {
        if (input == Input::Mouse) {
            harness.mouse_move(at);
            harness.step();
            harness.click(at);
        } else {
            harness.touch_down(0, at);
            harness.step();
            harness.touch_up(0, at);
        }
    }

    // A control below or above the visible part of its scroll view is brought in the way the
    // player would: the wheel, or a finger dragging the view.
    void scroll_into_view(const mv::Control& c, Input input) {
        const mv::ScrollContainer* view = nullptr;
        for (const mv::Node* n = c.parent(); n && !view; n = n->parent())
            view = dynamic_cast<const mv::ScrollContainer*>(n);
        if (!view)
            return;
        for (int i = 0; i < 30; ++i) {
            const mv::Rect2 shown = view->global_rect();
            const float y = c.global_rect().center().y;
            if (y >= shown.position.y && y <= shown.end().y)
                return;
            const bool below = y > shown.end().y;
            // At the view's left edge: a finger that lands on a slider moves the slider instead.
            const mv::Vec2 middle{shown.position.x + 8, shown.center().y};
            if (input == Input::Mouse) {
                harness.wheel(middle,
                              below ? mv::MouseButton::WheelDown : mv::MouseButton::WheelUp);
                harness.step();
            } else {
                harness.touch_drag(0, middle, middle + mv::Vec2{0, below ? -120.0f : 120.0f});
                // The view settles, and a touch layout's view stops swallowing the taps that
                // follow a drag (400 ms).
                harness.step_seconds(0.5);
            }
        }
    }

    // Sets the named slider to about `value` as the input does: a click or a tap on the track
    // where the value lies, or the focus moved onto it and the arrow keys. Answers the value
    // the slider then holds, or -1 when it cannot be reached.
    double slide(std::string_view name, double value, Input input) {
        auto* slider = dynamic_cast<mv::HSlider*>(wait_for(name));
        if (!slider) {
            ADD_FAILURE() << "no slider " << name;
            return -1;
        }
        if (input == Input::Keyboard) {
            if (!focus_by_keys(name))
                return -1;
            const double unit = slider->step() > 0 ? slider->step() : 0.05;
            for (int i = 0; i < 40 && std::abs(slider->value() - value) > unit / 2; ++i) {
                harness.tap_key(slider->value() > value ? mv::Key::Left : mv::Key::Right);
                harness.step();
            }
            return slider->value();
        }
        scroll_into_view(*slider, input);
        const mv::Rect2 r = slider->global_rect();
        const double share = (value - slider->min_value()) /
                             std::max(1e-9, slider->max_value() - slider->min_value());
        const mv::Vec2 at{r.position.x + r.size.x * static_cast<float>(share), r.center().y};
        point_at(at, input);
        harness.step_frames(2);
        return slider->value();
    }

    // Chooses the entry `entry` of the named drop-down list as the input does: the list opened
    // by a press and the entry clicked or tapped, or reached with the arrow keys and Enter.
    bool choose(std::string_view list, std::string_view entry, Input input) {
        auto* button = dynamic_cast<mv::OptionButton*>(wait_for(list));
        int index = -1;
        for (int i = 0; button && i < button->item_count(); ++i)
            if (button->item_text(i) == entry)
                index = i;
        if (index < 0) {
            ADD_FAILURE() << "no list " << list << " with " << entry;
            return false;
        }
        if (!press(list, input, 2))
            return false;
        mv::DropDownPopup* popup = button->popup();
        if (!popup) {
            ADD_FAILURE() << "the list " << list << " did not open";
            return false;
        }
        if (input == Input::Keyboard) {
            for (int i = 0; i < button->item_count() && popup->highlighted() != index; ++i) {
                harness.tap_key(popup->highlighted() < index ? mv::Key::Down : mv::Key::Up);
                harness.step();
            }
            harness.tap_key(mv::Key::Enter);
        } else {
            const mv::Rect2 item = popup->item_rect(index);
            point_at(popup->global_rect().position + item.center(), input);
        }
        harness.step_frames(3);
        return button->selected() == index;
    }

    // Moves the focus with Tab until the named control holds it; where the focus chain ends
    // without it, back with Shift+Tab.
    bool focus_by_keys(std::string_view name) {
        for (const mv::KeyModifiers mods : {mv::KeyModifiers{}, mv::KeyModifiers{.shift = true}}) {
            mv::Control* last = nullptr;
            for (int i = 0; i < 80; ++i) {
                mv::Control* f = focused();
                if (f && f->name() == name)
                    return true;
                if (f && f == last)
                    break;  // the chain ends here
                last = f;
                harness.tap_key(mv::Key::Tab, mods);
                harness.step();
            }
        }
        ADD_FAILURE() << "Tab never reaches " << name << " (focus on "
                      << (focused() ? focused()->name() : std::string("nothing")) << ")";
        return false;
    }

    // ---- pictures of the main moments
    // Renders the current frame to test_output/e2e/<name>.png; without off-screen GL it draws
    // nothing and the road goes on.
    void screenshot(const std::string& name) {
        static mv::OffscreenRenderer* gl = [] {
            std::string error;
            mv::OffscreenRenderer* r = mv::OffscreenRenderer::create(&error).release();
            if (r)
                mv::testing_support::pin_gl_driver_modules();
            return r;  // kept to the end: drivers dislike re-creation
        }();
        if (!gl)
            return;
        harness.step();
        const std::string dir = std::string(MV_BINARY_DIR) + "/test_output/e2e";
        std::filesystem::create_directories(dir);
        gl->render(harness.tree(), harness.tree().canvas_size(), {0, 0, 0, 1})
            .save_png(dir + "/" + name + ".png");
    }

    std::filesystem::path progress_file() const {
        return folder_ / std::string(PlayerProgress::SAVE_FILE_NAME);
    }
    std::string progress_text() const { return read_text(progress_file()); }
    static std::string read_text(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    mv::AudioServer sound_{mv::AudioServer::Options{.open_device = false}};

public:
    mv::SceneHarness harness;  // after the sound server: the tree's players live in its mixer
    AudioManager* audio = nullptr;
    PlayerProgress* progress = nullptr;

private:
    std::filesystem::path folder_;
};

// The input's name in test names and picture names.
inline std::string input_name(GameDriver::Input input) {
    switch (input) {
        case GameDriver::Input::Mouse:
            return "mouse";
        case GameDriver::Input::Keyboard:
            return "keyboard";
        case GameDriver::Input::Touch:
            return "touch";
    }
    return "?";
}

// A copy of `file` loaded by a fresh store in a folder of its own: nothing is written beside the
// game's file, and a file the store cannot read shows as a set-aside copy.
inline ::testing::AssertionResult progress_file_loads(const std::filesystem::path& file,
                                                      const std::filesystem::path& scratch) {
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    std::filesystem::copy_file(file, scratch / std::string(PlayerProgress::SAVE_FILE_NAME));
    PlayerProgress::Options options;
    options.folder = scratch;
    options.defer = [](std::function<void()>) {};  // no save of its own
    PlayerProgress loaded(options);
    if (!loaded.set_aside_path().empty())
        return ::testing::AssertionFailure() << "the saved progress does not load:\n"
                                             << GameDriver::read_text(file);
    if (loaded.saving_blocked())
        return ::testing::AssertionFailure() << "the saved progress blocks saving";
    return ::testing::AssertionSuccess();
}

}  // namespace mirre::e2e
