/*
 * Keeps one table of named actions with their key and mouse bindings, and builds the event records
 * that are checked against it. InputEvent's is_action() family goes through InputMap::get(), whose
 * first call creates the map with the default bindings. Matching looks only at what the event is;
 * whether it is a press, repeat or release is decided by the callers around it.
 */
#include "engine/scene/input_map.h"

#include <algorithm>

namespace mv {

namespace {
InputMap::Binding key(Key k, bool shift = false) {
    return {InputEvent::Type::Key, k, MouseButton::None, shift};
}
}  // namespace

InputMap& InputMap::get() {
    static InputMap map;
    return map;
}

InputMap::InputMap() {
    reset_to_defaults();
}

// Drops every action, including ones added or rebound since, before binding the defaults.
void InputMap::reset_to_defaults() {
    actions_.clear();
    bind("ui_accept", key(Key::Enter));
    bind("ui_accept", key(Key::KpEnter));
    bind("ui_accept", key(Key::Space));
    bind("ui_cancel", key(Key::Escape));
    bind("ui_cancel", key(Key::Back));
    bind("ui_focus_next", key(Key::Tab));
    // Shares its key with ui_focus_next. matches() wants the shift state to be equal, so Shift+Tab
    // reaches this one alone.
    bind("ui_focus_prev", key(Key::Tab, true));
    bind("ui_left", key(Key::Left));
    bind("ui_right", key(Key::Right));
    bind("ui_up", key(Key::Up));
    bind("ui_down", key(Key::Down));
    bind("ui_page_up", key(Key::PageUp));
    bind("ui_page_down", key(Key::PageDown));
}

// An action that exists already keeps its bindings.
void InputMap::add_action(std::string name) {
    if (!has_action(name))
        actions_.push_back({std::move(name), {}});
}

// Creates the action when needed and appends, which is how ui_accept ends up with three keys.
void InputMap::bind(std::string_view action, Binding binding) {
    add_action(std::string(action));
    for (auto& a : actions_)
        if (a.name == action)
            a.bindings.push_back(binding);
}

// Removes the action itself, not just its bindings, so has_action() is false afterwards.
void InputMap::clear_action(std::string_view action) {
    std::erase_if(actions_, [&](const Action& a) { return a.name == action; });
}

bool InputMap::has_action(std::string_view action) const {
    return std::any_of(actions_.begin(), actions_.end(),
                       [&](const Action& a) { return a.name == action; });
}

bool InputMap::matches(const InputEvent& event, std::string_view action) const {
    // Injected actions are compared by name alone and match even when the map has no such action.
    if (event.type == InputEvent::Type::Action)
        return event.action == action;
    for (const auto& a : actions_) {
        if (a.name != action)
            continue;
        for (const auto& b : a.bindings) {
            if (b.type != event.type)
                continue;
            // Shift must agree exactly, so Shift+Enter is not ui_accept; ctrl, alt and meta are
            // not looked at.
            if (b.type == InputEvent::Type::Key && b.key == event.key &&
                b.shift == event.modifiers.shift)
                return true;
            if (b.type == InputEvent::Type::MouseButton && b.button == event.button)
                return true;
        }
    }
    return false;
}

bool InputEvent::is_action(std::string_view name) const {
    return InputMap::get().matches(*this, name);
}

// While Enter is held, its repeats carry echo and count only with allow_echo.
bool InputEvent::is_action_pressed(std::string_view name, bool allow_echo) const {
    return pressed && (allow_echo || !echo) && is_action(name);
}

bool InputEvent::is_action_released(std::string_view name) const {
    return !pressed && is_action(name);
}

InputEvent InputEvent::mouse_button(Vec2 at, MouseButton b, bool down, std::uint32_t mask) {
    InputEvent e;
    e.type = Type::MouseButton;
    e.position = e.global_position = at;
    e.button = b;
    e.pressed = down;
    // A mask of 0 is taken as not given, and a press then reports its own button: Left has value
    // 1, so the mask is 1 << 1 = 2. WheelUp and WheelDown are steps, not held buttons, and leave
    // it 0.
    if (mask == 0 && down && b != MouseButton::WheelUp && b != MouseButton::WheelDown)
        mask = mouse_button_bit(b);
    e.button_mask = mask;
    return e;
}

InputEvent InputEvent::mouse_motion(Vec2 at, Vec2 relative, std::uint32_t mask) {
    InputEvent e;
    e.type = Type::MouseMotion;
    e.position = e.global_position = at;
    e.relative = relative;
    e.button_mask = mask;
    return e;
}

InputEvent InputEvent::key_event(Key k, bool down, bool echo, KeyModifiers mods) {
    InputEvent e;
    e.type = Type::Key;
    e.key = k;
    e.pressed = down;
    e.echo = echo;
    e.modifiers = mods;
    return e;
}

InputEvent InputEvent::touch(int finger, Vec2 at, bool down) {
    InputEvent e;
    e.type = Type::Touch;
    e.finger = finger;
    e.position = e.global_position = at;
    e.pressed = down;
    return e;
}

InputEvent InputEvent::touch_drag(int finger, Vec2 at, Vec2 relative) {
    InputEvent e;
    e.type = Type::TouchDrag;
    e.finger = finger;
    e.position = e.global_position = at;
    e.relative = relative;
    // A finger that drags is still down.
    e.pressed = true;
    return e;
}

// Key::None keeps typed text apart from key bindings: a typed space does not trigger ui_accept,
// though the Space key does. A code point of 0 would fail is_text().
InputEvent InputEvent::text_event(char32_t code_point) {
    InputEvent e = key_event(Key::None, true);
    e.unicode = code_point;
    return e;
}

InputEvent InputEvent::action_event(std::string name, bool down) {
    InputEvent e;
    e.type = Type::Action;
    e.action = std::move(name);
    e.pressed = down;
    return e;
}

}  // namespace mv
