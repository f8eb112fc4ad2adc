#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "../ui_kit/ui_kit_fixture.h"
#include "engine/gui/control.h"
#include "ui/screen_queries.h"

namespace mirre::testing_ui {

// A screen root that answers the three questions as the test sets them (nullopt: no answer).
class QueryScreen : public mv::Control, public MenuScreenQueries {
public:
    QueryScreen() : mv::Control("QueryScreen") {}
    std::optional<bool> sounds_armed, keyboard_navigation, pointer_interaction;

    std::optional<bool> menu_focus_sounds_armed() const override { return sounds_armed; }
    std::optional<bool> menu_keyboard_navigation_active() const override {
        return keyboard_navigation;
    }
    std::optional<bool> menu_pointer_interaction_active() const override {
        return pointer_interaction;
    }
};

// The kit's headless tree with a current screen: either one that answers (QueryScreen) or a
// plain control that answers nothing.
class SharedUiTest : public UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        use_screen(std::make_unique<QueryScreen>());
    }

    // Makes `root` the running scene; widgets are added to `screen`.
    void use_screen(std::unique_ptr<mv::Control> root) {
        root->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        mv::Control* raw = root.get();
        ASSERT_EQ(harness.tree().change_scene_to_node(std::move(root)), mv::SCENE_OK);
        screen = raw;
        queries = dynamic_cast<QueryScreen*>(raw);
        harness.step();
    }
    void use_silent_screen() { use_screen(std::make_unique<mv::Control>("SilentScreen")); }
    void use_screen(bool answering) {
        if (answering)
            use_screen(std::make_unique<QueryScreen>());
        else
            use_silent_screen();
    }

    template <class T>
    T* add(std::unique_ptr<T> widget, mv::Rect2 rect) {
        widget->set_position(rect.position);
        widget->set_size(rect.size);
        return screen->add_child(std::move(widget));
    }
    static mv::Vec2 centre_of(const mv::Control& c) {
        const mv::Rect2 r = c.global_rect();
        return r.position + r.size * 0.5f;
    }
    void hover(const mv::Control& c) {
        harness.mouse_move(centre_of(c));
        harness.step();
    }
    void move_away() {
        harness.mouse_move({2, 2});
        harness.step();
    }

    mv::Control* screen = nullptr;
    QueryScreen* queries = nullptr;  // null on a screen that answers nothing
};

}  // namespace mirre::testing_ui
