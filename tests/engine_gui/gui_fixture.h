/*
 * Drives a scene tree on an 800 by 600 canvas and records which controls its events reach. Input
 * goes in through the fixture's helpers, the tree routes it, and the probes made by the fixture
 * append to its one log, so a test can read the order of delivery across controls from a single
 * list.
 */
#pragma once

#include "engine/gui/control.h"
#include "engine/gui/gui_system.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A control that records what reaches it.
struct Probe : mv::Control {
    std::vector<std::string>* log = nullptr;
    bool accept = false;
    explicit Probe(std::string name, std::vector<std::string>* l = nullptr) : mv::Control(std::move(name)), log(l) {}
    void _gui_input(const mv::InputEvent& e) override {
        // Anything but mouse motion is logged by its pressed flag alone, so a key press reads as
        // "down" just like a mouse button.
        if (log) log->push_back(name() + (e.type == mv::InputEvent::Type::MouseMotion ? " motion" : e.pressed ? " down" : " up"));
        if (accept) accept_event();
    }
};

class GuiTest : public testing::Test {
protected:
    // Declared before the tree and so destroyed after it, which keeps the probes' pointers to it
    // valid during teardown.
    std::vector<std::string> log;
    mv::SceneTree tree;
    mv::Node* screen = nullptr;
    GuiTest() {
        tree.set_canvas_size({800, 600});
        screen = tree.root()->make_child<mv::Node>("screen");
    }
    mv::GuiSystem& gui() { return mv::GuiSystem::of(tree); }
    template <class Parent>
    Probe* probe(Parent* parent, std::string name, mv::Rect2 r, mv::MouseFilter f = mv::MouseFilter::Stop) {
        Probe* p = parent->template make_child<Probe>(std::move(name), &log);
        p->place_at(r);
        p->set_mouse_filter(f);
        return p;
    }
    void click(mv::Vec2 at) {
        tree.dispatch_input(mv::InputEvent::mouse_button(at, mv::MouseButton::Left, true));
        tree.dispatch_input(mv::InputEvent::mouse_button(at, mv::MouseButton::Left, false));
    }
    void key(mv::Key k, bool shift = false) {
        mv::KeyModifiers mods;
        mods.shift = shift;
        tree.dispatch_input(mv::InputEvent::key_event(k, true, false, mods));
        tree.dispatch_input(mv::InputEvent::key_event(k, false, false, mods));
    }
};
