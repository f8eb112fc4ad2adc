/*
 * Passes a widget's question to the root of the running scene, provided the widget may ask and
 * that root implements the interface. Otherwise the answer is nullopt.
 */
#include "ui/screen_queries.h"

#include "engine/scene/scene_tree.h"

namespace mirre {
namespace {

// The check comes first because the tree is used straight after it. The cast gives null for a
// screen without the interface.
const MenuScreenQueries* screen_of(const mv::Node& asker) {
    if (!may_ask_screen(asker))
        return nullptr;
    return dynamic_cast<const MenuScreenQueries*>(asker.tree()->current_scene());
}

template <class Question>
std::optional<bool> ask(const mv::Node& asker, Question question) {
    const MenuScreenQueries* screen = screen_of(asker);
    return screen ? (screen->*question)() : std::nullopt;
}

}  // namespace

bool may_ask_screen(const mv::Node& asker) {
    return asker.is_inside_tree() && !asker.is_free_pending();
}

std::optional<bool> menu_focus_sounds_armed(const mv::Node& asker) {
    return ask(asker, &MenuScreenQueries::menu_focus_sounds_armed);
}

std::optional<bool> menu_keyboard_navigation_active(const mv::Node& asker) {
    return ask(asker, &MenuScreenQueries::menu_keyboard_navigation_active);
}

std::optional<bool> menu_pointer_interaction_active(const mv::Node& asker) {
    return ask(asker, &MenuScreenQueries::menu_pointer_interaction_active);
}

}  // namespace mirre
