#include "ui/menu_info_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/base/clock.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/h_slider.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {

MenuInfoScroll::MenuInfoScroll(std::string name) : mv::ScrollContainer(std::move(name)) {
    set_process_input(true);
}

void MenuInfoScroll::let_wheel_through() {
    mv::Control* c = content();
    if (!c)
        return;
    c->walk([](mv::Node& n) {
        if (auto* control = dynamic_cast<mv::Control*>(&n);
            control && control->mouse_filter() == mv::MouseFilter::Stop)
            control->set_mouse_filter(mv::MouseFilter::Pass);
        return true;
    });
}

float MenuInfoScroll::key_step(mv::Key key, float height) {
    const float page = std::max(MIN_PAGE_STEP, std::round(0.8f * height));
    switch (key) {
        case mv::Key::Down:
            return ARROW_STEP;
        case mv::Key::Up:
            return -ARROW_STEP;
        case mv::Key::PageDown:
            return page;
        case mv::Key::PageUp:
            return -page;
        default:
            return 0.0f;
    }
}

void MenuInfoScroll::_gui_input(const mv::InputEvent& e) {
    if (e.type == mv::InputEvent::Type::Key && e.pressed && has_focus()) {
        if (const float step = key_step(e.key, size().y); step != 0.0f) {
            set_v_scroll(v_scroll() + step);
            accept_event();
            return;
        }
    }
    mv::ScrollContainer::_gui_input(e);
}

void MenuInfoScroll::_input(const mv::InputEvent& e) {
    if (!MirreVantleUI::touch_layout()) {
        // A finger on a desktop's touch screen drags the view as in any scroll view; only one
        // of the two drags ever runs, so the content never moves twice.
        mv::ScrollContainer::_input(e);
        return;
    }
    mv::SceneTree* t = tree();
    if (!t || t->is_input_handled())
        return;
    if (e.type == mv::InputEvent::Type::MouseButton && e.emulated_from_touch &&
        mv::ticks_msec() < _swallow_until_msec) {
        t->set_input_as_handled();
        return;
    }
    if (handle_touch(e))
        t->set_input_as_handled();
}

bool MenuInfoScroll::handle_touch(const mv::InputEvent& e) {
    using Type = mv::InputEvent::Type;
    if (e.type == Type::Touch && e.pressed) {
        if (_finger >= 0 || !is_visible_in_tree() || !global_rect().has_point(e.global_position))
            return false;
        // A touch that starts on a slider moves the slider, never the view.
        if (mv::GuiSystem* g = gui())
            for (mv::Control* c = g->control_at(e.global_position); c && c != this;
                 c = c->parent_control())
                if (dynamic_cast<mv::HSlider*>(c))
                    return false;
        _finger = e.finger;
        _start = _last = e.global_position;
        _dragging = false;
        _remainder = 0.0f;
        return false;
    }
    if (_finger < 0 || e.finger != _finger)
        return false;
    if (e.type == Type::TouchDrag) {
        if (!_dragging && std::abs(e.global_position.y - _start.y) > DRAG_THRESHOLD)
            begin_touch_drag();
        bool handled = false;
        if (_dragging) {
            // The content follows the finger; what a whole unit does not cover waits for the next
            // move instead of being lost.
            _remainder += _last.y - e.global_position.y;
            const float whole = std::round(_remainder);
            _remainder -= whole;
            if (whole != 0.0f)
                set_v_scroll(v_scroll() + whole);
            _swallow_until_msec = mv::ticks_msec() + SWALLOW_MSEC;
            handled = true;
        }
        _last = e.global_position;
        return handled;
    }
    if (e.type == Type::Touch && !e.pressed) {
        _finger = -1;
        if (!_dragging)
            return false;  // a tap goes on to the control under it
        end_touch_drag();
        _swallow_until_msec = mv::ticks_msec() + SWALLOW_MSEC;
        return true;
    }
    return false;
}

void MenuInfoScroll::begin_touch_drag() {
    _dragging = true;
    release_pointer_capture();
    scroll_started.emit();
}

void MenuInfoScroll::end_touch_drag() {
    _dragging = false;
    scroll_ended.emit();
}

void MenuInfoScroll::release_pointer_capture() {
    // Whatever the finger was pressing is not pressed after all, and the release that the
    // swallow below eats can no longer leave the pointer captured by it.
    if (mv::GuiSystem* g = gui())
        g->cancel_pointer_press();
}

void MenuInfoScroll::_visibility_changed() {
    mv::ScrollContainer::_visibility_changed();
    // A finger tracked while the view hid would be a stale index once it shows again.
    if (!is_visible_in_tree()) {
        if (_dragging)
            end_touch_drag();
        _finger = -1;
    }
}

}  // namespace mirre
