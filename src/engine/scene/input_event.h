#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/math2d.h"

namespace mv {

enum class MouseButton : std::uint8_t {
    None,
    Left,
    Right,
    Middle,
    WheelUp,
    WheelDown,
    WheelLeft,
    WheelRight
};

// Bit of a held button in InputEvent::button_mask.
constexpr std::uint32_t mouse_button_bit(MouseButton b) {
    return 1u << static_cast<unsigned>(b);
}

// Printable keys use their (lower-case) Unicode code point; the rest sit above the Unicode range.
enum class Key : std::uint32_t {
    None = 0,
    Space = ' ',
    Special = 0x400000,
    Escape,
    Tab,
    Backspace,
    Enter,
    KpEnter,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    Left,
    Up,
    Right,
    Down,
    Shift,
    Ctrl,
    Alt,
    Meta,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Back,  // Android's back button (and gesture)
};
constexpr Key key_for_char(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        c = c - 'A' + 'a';
    return static_cast<Key>(c);
}

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    constexpr bool operator==(const KeyModifiers&) const = default;
};

// One input event in canvas units. A plain record so that platforms and tests build them the same
// way.
struct InputEvent {
    enum class Type : std::uint8_t { MouseButton, MouseMotion, Key, Touch, TouchDrag, Action };

    Type type = Type::MouseMotion;
    Vec2 position;         // pointer or finger position (canvas; GUI handlers see it local)
    Vec2 global_position;  // always canvas
    Vec2 relative;         // motion since the last event of the same pointer or finger
    MouseButton button = MouseButton::None;
    std::uint32_t button_mask = 0;  // buttons held after this event
    bool pressed = false;
    bool double_click = false;
    float wheel_factor = 1.0f;
    Key key = Key::None;
    char32_t unicode = 0;  // typed text: a pressed Key::None event per code point (see text_event)
    bool echo = false;     // key repeat
    KeyModifiers modifiers;
    int finger = 0;  // small touch index: 0 for the first finger down
    bool emulated_from_touch = false;
    std::string action;  // Type::Action only
    float strength = 1.0f;

    bool is_mouse() const { return type == Type::MouseButton || type == Type::MouseMotion; }
    bool is_pointer() const { return is_mouse() || type == Type::Touch || type == Type::TouchDrag; }
    bool is_pressed() const { return pressed; }
    // Matches a named action through the InputMap (key, mouse button or injected action events).
    bool is_action(std::string_view name) const;
    bool is_action_pressed(std::string_view name, bool allow_echo = false) const;
    bool is_action_released(std::string_view name) const;

    static InputEvent mouse_button(Vec2 at, MouseButton b, bool down, std::uint32_t mask = 0);
    static InputEvent mouse_motion(Vec2 at, Vec2 relative, std::uint32_t mask = 0);
    static InputEvent key_event(Key k, bool down, bool echo = false, KeyModifiers mods = {});
    static InputEvent touch(int finger, Vec2 at, bool down);
    static InputEvent touch_drag(int finger, Vec2 at, Vec2 relative);
    static InputEvent action_event(std::string name, bool down);
    // Typed text (after keyboard layout and input method), apart from the key events.
    static InputEvent text_event(char32_t code_point);
    bool is_text() const { return type == Type::Key && key == Key::None && unicode != 0; }
};

}  // namespace mv
