/*
 * Turns pointer and accept-action input into button signals and maintains the toggle and group
 * state. _gui_input tracks a held press and hands a completed one to activate, which updates the
 * toggle state, tells the group and then emits pressed. Buttons share ownership of their group,
 * while the group refers back to them weakly. Handlers run inside these calls and may free the
 * button, so a weak reference is checked before members are used after an emission.
 */
#include "engine/gui/base_button.h"

#include <algorithm>

#include "engine/gui/gui_system.h"

namespace mv {

// Takes the first match in joining order, skips members already freed and returns null when none
// is pressed.
BaseButton* ButtonGroup::pressed_button() const {
    for (const auto& m : members_)
        if (BaseButton* b = m.get(); b && b->is_pressed())
            return b;
    return nullptr;
}

// Returns a separate list, so a caller's loop is unaffected if a handler changes the membership.
// The raw pointers do not keep the buttons alive.
std::vector<BaseButton*> ButtonGroup::buttons() const {
    std::vector<BaseButton*> out;
    for (const auto& m : members_)
        if (BaseButton* b = m.get())
            out.push_back(b);
    return out;
}

BaseButton::BaseButton(std::string name) : Control(std::move(name)) {
    set_focus_mode(FocusMode::All);
    set_cursor_shape(CursorShape::PointingHand);
}

BaseButton::~BaseButton() = default;

void BaseButton::_enter_tree() {
    Control::_enter_tree();
    GuiSystem* g = gui();
    // Entering the tree again under the same GUI must not connect a second time, or each signal
    // would call cancel_press twice.
    if (g && g != watched_gui_) {
        watched_gui_ = g;
        g->drag_started.connect(this, [this] { cancel_press(); });
        g->press_cancelled.connect(this, [this] { cancel_press(); });
    }
}

void BaseButton::set_disabled(bool disabled) {
    if (disabled == disabled_)
        return;
    disabled_ = disabled;
    // Forgets the held press, so a release arriving after the button is enabled again does not
    // activate it.
    if (disabled)
        pressing_ = false;
    queue_redraw();
    _disabled_changed();
}

// Leaving toggle mode clears the state without emitting toggled.
void BaseButton::set_toggle_mode(bool on) {
    toggle_mode_ = on;
    if (!on)
        pressed_ = false;
    queue_redraw();
}

void BaseButton::set_pressed(bool on) {
    set_toggle_state(on, true);
}
void BaseButton::set_pressed_no_signal(bool on) {
    set_toggle_state(on, false);
}

void BaseButton::set_toggle_state(bool on, bool emit) {
    if (!toggle_mode_ || on == pressed_)
        return;
    pressed_ = on;
    queue_redraw();
    // Others are released before this button reports: with A pressed, pressing B emits
    // toggled(false) from A, then toggled(true) from B. The nested calls pass false, so they do
    // not enter this branch themselves.
    if (on && group_) {
        for (BaseButton* other : group_->buttons())
            if (other != this && other->pressed_)
                other->set_toggle_state(false, emit);
    }
    if (emit) {
        WeakRef<BaseButton> alive(this);
        _toggled(on);
        if (alive)
            toggled.emit(on);
    }
}

// Leaving the old group also sweeps out references to freed buttons. A null group only leaves;
// toggle mode stays on.
void BaseButton::set_button_group(std::shared_ptr<ButtonGroup> group) {
    if (group_)
        std::erase_if(group_->members_,
                      [&](const WeakRef<BaseButton>& w) { return !w || w.get() == this; });
    group_ = std::move(group);
    if (group_) {
        group_->members_.emplace_back(this);
        set_toggle_mode(true);
    }
}

BaseButton::DrawState BaseButton::draw_state() const {
    if (disabled_)
        return DrawState::Disabled;
    // A held button shows pressed only while the pointer stays over it.
    const bool down = (pressing_ && is_hovered()) || (toggle_mode_ && pressed_);
    if (down)
        return DrawState::Pressed;
    return is_hovered() ? DrawState::Hover : DrawState::Normal;
}

// Does nothing unless a press is held. The flag is cleared before button_up, so a later release is
// ignored, and the emission comes last because a handler may free the button.
void BaseButton::cancel_press() {
    if (!pressing_)
        return;
    pressing_ = false;
    queue_redraw();
    button_up.emit();
}

void BaseButton::_focus_exit() {
    queue_redraw();
}

// Order is toggled, the group's pressed, the _pressed hook, then this button's pressed. Pressing
// the already pressed member of a group skips only the first.
void BaseButton::activate() {
    WeakRef<BaseButton> alive(this);
    if (toggle_mode_) {
        // In a group the pressed button stays pressed.
        if (!(group_ && pressed_))
            set_toggle_state(!pressed_, true);
        if (!alive)
            return;
        if (group_)
            group_->pressed.emit(this);
        if (!alive)
            return;
    }
    _pressed();
    if (alive)
        pressed.emit();
}

void BaseButton::_gui_input(const InputEvent& e) {
    // A disabled button still accepts pointer events but leaves other events unaccepted.
    if (disabled_) {
        if (e.is_pointer())
            accept_event();
        return;
    }
    WeakRef<BaseButton> alive(this);
    if (e.type == InputEvent::Type::MouseButton && e.button == MouseButton::Left) {
        if (e.pressed) {
            pressing_ = true;
            queue_redraw();
            button_down.emit();
        } else if (pressing_) {
            pressing_ = false;
            queue_redraw();
            // Tested before button_up is emitted, since a handler could free the button.
            const bool inside = _has_point(e.position);
            button_up.emit();
            if (alive && inside)
                activate();
        }
        if (alive)
            accept_event();
        return;
    }
    if (e.type == InputEvent::Type::MouseMotion) {
        // Moving on or off the button changes how a held press is drawn.
        if (pressing_)
            queue_redraw();
        return;
    }
    if ((e.type == InputEvent::Type::Key || e.type == InputEvent::Type::Action) &&
        e.is_action("ui_accept")) {
        // The action has no held phase: down, up and activation all happen on the press. Echoes
        // and the release are accepted without effect.
        if (e.pressed && !e.echo) {
            button_down.emit();
            if (!alive)
                return;
            button_up.emit();
            if (!alive)
                return;
            activate();
        }
        if (alive)
            accept_event();
    }
}

}  // namespace mv
