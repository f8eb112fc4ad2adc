#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/gui/control.h"
#include "engine/testing/scene_harness.h"

namespace mv::testing_support {

// A headless tree with a full-screen control to build on; input goes through the harness.
class WidgetTest : public ::testing::Test {
protected:
    SceneHarness h{{800, 600}};
    Control* screen = nullptr;

    WidgetTest() {
        screen = h.tree().root()->add_child(std::make_unique<Control>("Screen"));
        screen->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        screen->set_mouse_filter(MouseFilter::Ignore);
    }

    template <class T, class... A>
    T* add(A&&... args) {
        return screen->make_child<T>(std::forward<A>(args)...);
    }
    // Layout (and anything deferred) settles in one frame.
    void settle() { h.step(); }
    // Text that the platform's text input delivers: one event per code point.
    void type(std::u32string_view text) {
        h.type_text(text);
        h.step();
    }
    void press_key(Key k, KeyModifiers mods = {}, bool echo = false) {
        h.key_down(k, mods, echo);
        h.key_up(k, mods);
        h.step();
    }
};

inline Vec2 center_of(const Control& c) { return c.global_rect().center(); }

}  // namespace mv::testing_support
