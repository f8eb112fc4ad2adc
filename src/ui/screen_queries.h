#pragma once

#include <optional>

namespace mv {
class Node;
}

namespace mirre {

// The three questions that shared widgets ask the current screen (the running scene's root)
// before they play a focus cue or show a hover or keyboard highlight. A screen answers by
// implementing this interface on its root and overriding the questions it has an answer to;
// nullopt means "no answer", and each asking widget then applies its own default.
class MenuScreenQueries {
public:
    virtual ~MenuScreenQueries() = default;
    // Focus cues may play.
    virtual std::optional<bool> menu_focus_sounds_armed() const { return std::nullopt; }
    // The player steers with the keys: a focused widget shows its highlight.
    virtual std::optional<bool> menu_keyboard_navigation_active() const { return std::nullopt; }
    // The player uses the pointer: a hovered widget shows its highlight.
    virtual std::optional<bool> menu_pointer_interaction_active() const { return std::nullopt; }
};

// A widget asks only while it is in the screen tree and not about to be freed.
bool may_ask_screen(const mv::Node& asker);

// The current screen's answers as `asker` gets them: nullopt when the widget may not ask, when
// there is no current screen, or when the screen does not answer that question.
std::optional<bool> menu_focus_sounds_armed(const mv::Node& asker);
std::optional<bool> menu_keyboard_navigation_active(const mv::Node& asker);
std::optional<bool> menu_pointer_interaction_active(const mv::Node& asker);

}  // namespace mirre
