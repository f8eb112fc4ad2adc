#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/input_event.h"

namespace mv {

// Named actions and the keys or buttons that trigger them. Starts with the ui_* actions
// (accept, cancel, focus next/previous, left/right/up/down, page up/down).
class InputMap {
public:
    struct Binding {
        InputEvent::Type type = InputEvent::Type::Key;
        Key key = Key::None;
        MouseButton button = MouseButton::None;
        bool shift = false;  // must match exactly, so Tab and Shift+Tab stay apart
    };

    static InputMap& get();

    void add_action(std::string name);
    void bind(std::string_view action, Binding binding);
    void clear_action(std::string_view action);
    bool has_action(std::string_view action) const;
    bool matches(const InputEvent& event, std::string_view action) const;
    void reset_to_defaults();

private:
    InputMap();
    struct Action {
        std::string name;
        std::vector<Binding> bindings;
    };
    std::vector<Action> actions_;
};

}  // namespace mv
