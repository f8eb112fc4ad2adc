/*
 * Swaps the global clock, display server and sensor source for fakes, then builds a scene tree fed
 * by the fake display. The input methods queue events on that display and track the pointer, the
 * held buttons and the finger positions, from which relative motion is worked out. Queued events
 * wait for step(), which moves the clock and then runs the tree; the two drag methods call step()
 * themselves.
 */
#include "engine/testing/scene_harness.h"

#include <algorithm>
#include <cmath>

#include "engine/base/clock.h"

namespace mv {

SceneHarness::SceneHarness(Vec2 window_size, WindowMode opened_in) : display_(opened_in) {
    // The fakes go in before the tree is built, so whatever reads the clock or display during
    // construction already gets the test values.
    set_clock_override([this] { return clock_usec_; });
    previous_display_ = DisplayServer::get();
    DisplayServer::set(&display_);
    Sensors::set_source(&sensors_);
    display_.set_window_size(window_size);
    tree_ = std::make_unique<SceneTree>();
    tree_->set_event_source(&display_);
    tree_->set_canvas_size(display_.canvas_size().x > 0 ? display_.canvas_size() : window_size);
}

SceneHarness::~SceneHarness() {
    // The tree goes first, while the fake display it points to and the manual clock are still in
    // place.
    tree_.reset();
    DisplayServer::set(previous_display_);
    Sensors::set_source(nullptr);
    PlatformInfo::clear_overrides();
    set_clock_override({});
}

void SceneHarness::step(double delta) {
    // Rounded to whole microseconds, so a 1/60 s frame adds 16667. A negative delta leaves the
    // clock still, though the tree receives it unchanged.
    clock_usec_ += static_cast<std::uint64_t>(std::llround(std::max(0.0, delta) * 1e6));
    tree_->step(delta);
}

void SceneHarness::step_frames(int frames, double delta) {
    for (int i = 0; i < frames; ++i)
        step(delta);
}

void SceneHarness::step_seconds(double seconds, double delta) {
    if (delta <= 0)
        return;
    // The small subtraction absorbs floating-point error: a quotient of 60.0000000001 gives 60
    // frames, not 61.
    const int frames = static_cast<int>(std::ceil(seconds / delta - 1e-9));
    step_frames(frames, delta);
}

void SceneHarness::key_down(Key key, KeyModifiers mods, bool echo) {
    display_.push_input(InputEvent::key_event(key, true, echo, mods));
}

void SceneHarness::key_up(Key key, KeyModifiers mods) {
    display_.push_input(InputEvent::key_event(key, false, false, mods));
}

void SceneHarness::tap_key(Key key, KeyModifiers mods) {
    key_down(key, mods);
    key_up(key, mods);
}

void SceneHarness::action(std::string name, bool pressed) {
    display_.push_input(InputEvent::action_event(std::move(name), pressed));
}

void SceneHarness::type_text(std::u32string_view text) {
    for (char32_t c : text)
        display_.push_input(InputEvent::text_event(c));
}

void SceneHarness::mouse_move(Vec2 to) {
    // The relative motion needs the old pointer_, so the event is built before the position is
    // updated.
    display_.push_input(InputEvent::mouse_motion(to, to - pointer_, buttons_));
    pointer_ = to;
}

void SceneHarness::mouse_down(Vec2 at, MouseButton button) {
    if (!(at == pointer_))
        mouse_move(at);
    // The mask changes before the event is built: a press reports its own button as held, and a
    // release reports it as up.
    buttons_ |= mouse_button_bit(button);
    display_.push_input(InputEvent::mouse_button(at, button, true, buttons_));
}

void SceneHarness::mouse_up(Vec2 at, MouseButton button) {
    if (!(at == pointer_))
        mouse_move(at);
    buttons_ &= ~mouse_button_bit(button);
    display_.push_input(InputEvent::mouse_button(at, button, false, buttons_));
}

void SceneHarness::click(Vec2 at, MouseButton button) {
    mouse_down(at, button);
    mouse_up(at, button);
}

void SceneHarness::wheel(Vec2 at, MouseButton direction) {
    if (!(at == pointer_))
        mouse_move(at);
    // A wheel notch is a press and release pair that leaves buttons_ alone, since the wheel is not
    // held.
    display_.push_input(InputEvent::mouse_button(at, direction, true, buttons_));
    display_.push_input(InputEvent::mouse_button(at, direction, false, buttons_));
}

void SceneHarness::drag(Vec2 from, Vec2 to, int steps) {
    mouse_down(from);
    // Press, moves and release each get a frame of their own, so the default 6 steps run 8 frames.
    step();
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        mouse_move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        step();
    }
    mouse_up(to);
    step();
}

void SceneHarness::touch_drag(int finger, Vec2 from, Vec2 to, int steps) {
    touch_down(finger, from);
    step();
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        touch_move(finger,
                   from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        step();
    }
    touch_up(finger, to);
    step();
}

void SceneHarness::touch_down(int finger, Vec2 at) {
    fingers_.emplace_back(finger, at);
    display_.push_input(InputEvent::touch(finger, at, true));
}

void SceneHarness::touch_move(int finger, Vec2 to) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const auto& f) { return f.first == finger; });
    // A finger that was not put down first reports zero relative motion and is not added to the
    // list.
    const Vec2 from = it != fingers_.end() ? it->second : to;
    if (it != fingers_.end())
        it->second = to;
    display_.push_input(InputEvent::touch_drag(finger, to, to - from));
}

void SceneHarness::touch_up(int finger, Vec2 at) {
    std::erase_if(fingers_, [&](const auto& f) { return f.first == finger; });
    display_.push_input(InputEvent::touch(finger, at, false));
}

void SceneHarness::click_control(const Control& control) {
    click(control.global_rect().center());
}

void SceneHarness::resize_window(Vec2 size) {
    display_.set_window_size(size);
}

Node* SceneHarness::find(std::string_view name) const {
    // A match in the current screen wins over a node of the same name elsewhere under the root.
    if (Node* scene = tree_->current_scene()) {
        if (scene->name() == name)
            return scene;
        if (Node* n = scene->find_child(name))
            return n;
    }
    Node* root = tree_->root();
    return root ? root->find_child(name) : nullptr;
}

}  // namespace mv
