#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/math2d.h"
#include "engine/gui/control.h"
#include "engine/gui/gui_system.h"
#include "engine/platform/fake_display_server.h"
#include "engine/platform/platform_info.h"
#include "engine/platform/sensors.h"
#include "engine/scene/input_event.h"
#include "engine/scene/scene_tree.h"

namespace mv {

// Drives a whole headless tree the way a frame loop would: a manual clock that only moves with
// step(), a fake display feeding injected events and window notices, and platform answers set
// by the test. Everything it replaces is restored when it goes.
class SceneHarness {
public:
    explicit SceneHarness(Vec2 window_size = {1280, 720},
                          WindowMode opened_in = WindowMode::Windowed);
    ~SceneHarness();
    SceneHarness(const SceneHarness&) = delete;
    SceneHarness& operator=(const SceneHarness&) = delete;

    SceneTree& tree() { return *tree_; }
    FakeDisplayServer& display() { return display_; }
    GuiSystem& gui() { return GuiSystem::of(*tree_); }

    // --- time ---------------------------------------------------------------------------------
    static constexpr double FRAME = 1.0 / 60.0;
    // One frame: the clock moves by delta, then the tree steps with it.
    void step(double delta = FRAME);
    void step_frames(int frames, double delta = FRAME);
    // Frames of `delta` until at least `seconds` have passed.
    void step_seconds(double seconds, double delta = FRAME);
    std::uint64_t now_usec() const { return clock_usec_; }

    // --- events (delivered by the next step, like real ones) ----------------------------------
    void key_down(Key key, KeyModifiers mods = {}, bool echo = false);
    void key_up(Key key, KeyModifiers mods = {});
    void tap_key(Key key, KeyModifiers mods = {});
    void action(std::string name, bool pressed = true);
    // Typed text, one event per code point, as the window layer delivers it.
    void type_text(std::u32string_view text);
    void mouse_move(Vec2 to);
    void mouse_down(Vec2 at, MouseButton button = MouseButton::Left);
    void mouse_up(Vec2 at, MouseButton button = MouseButton::Left);
    void click(Vec2 at, MouseButton button = MouseButton::Left);
    void wheel(Vec2 at, MouseButton direction = MouseButton::WheelDown);
    // Press, move in `steps` frames, release: a whole pointer drag, stepping as it goes.
    void drag(Vec2 from, Vec2 to, int steps = 6);
    // The same with one finger: down, moved in `steps` frames, lifted.
    void touch_drag(int finger, Vec2 from, Vec2 to, int steps = 6);
    void touch_down(int finger, Vec2 at);
    void touch_move(int finger, Vec2 to);
    void touch_up(int finger, Vec2 at);
    // At the centre of the control's canvas rect.
    void click_control(const Control& control);
    Vec2 pointer() const { return pointer_; }

    // --- window and platform ------------------------------------------------------------------
    // Resizes the fake window; the tree hears of it (once) in the next step.
    void resize_window(Vec2 size);
    void notice(WindowNotice::Type type, bool flag = false) { display_.push_notice(type, flag); }
    void set_platform(const PlatformInfo::Overrides& overrides) {
        PlatformInfo::set_overrides(overrides);
    }
    // The motion sensors the game reads while the harness lives; all answer none until set.
    FakeSensors& sensors() { return sensors_; }

    // --- lookups ------------------------------------------------------------------------------
    // Searches the current screen first, then the whole tree.
    Node* find(std::string_view name) const;
    template <class T>
    T* find_as(std::string_view name) const {
        return dynamic_cast<T*>(find(name));
    }

private:
    FakeDisplayServer display_;
    FakeSensors sensors_;
    DisplayServer* previous_display_ = nullptr;
    std::unique_ptr<SceneTree> tree_;
    std::uint64_t clock_usec_ = 1'000'000;
    Vec2 pointer_;
    std::uint32_t buttons_ = 0;
    std::vector<std::pair<int, Vec2>> fingers_;
};

}  // namespace mv
