#pragma once

#include <memory>
#include <vector>

#include "engine/gui/control.h"

namespace mv {

class BaseButton;

// Toggle buttons sharing one group: pressing one releases the others; the pressed one stays
// pressed when pressed again.
class ButtonGroup {
public:
    BaseButton* pressed_button() const;
    std::vector<BaseButton*> buttons() const;
    Signal<BaseButton*> pressed;

private:
    friend class BaseButton;
    std::vector<WeakRef<BaseButton>> members_;
};

// What every button shares: press by pointer or by the accept action on focus, toggle state,
// exclusive groups, disabled. A press counts on release over the button; a drag that starts
// while it is held cancels it.
class BaseButton : public Control {
public:
    enum class DrawState { Normal, Hover, Pressed, Disabled };

    explicit BaseButton(std::string name = "BaseButton");
    ~BaseButton() override;

    bool is_disabled() const { return disabled_; }
    void set_disabled(bool disabled);
    bool is_toggle_mode() const { return toggle_mode_; }
    void set_toggle_mode(bool on);
    // Toggle state; set_pressed emits `toggled` when it changes, set_pressed_no_signal never.
    bool is_pressed() const { return toggle_mode_ ? pressed_ : pressing_; }
    void set_pressed(bool pressed);
    void set_pressed_no_signal(bool pressed);
    void set_button_group(std::shared_ptr<ButtonGroup> group);
    const std::shared_ptr<ButtonGroup>& button_group() const { return group_; }
    // Held down by pointer right now.
    bool is_held() const { return pressing_; }
    DrawState draw_state() const;

    // Ends a press in progress without pressing (a scroll or a drag took the pointer over).
    void cancel_press();

    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;
    Signal<bool> toggled;

    void _gui_input(const InputEvent& e) override;
    void _mouse_enter() override { queue_redraw(); }
    void _mouse_exit() override { queue_redraw(); }
    void _focus_enter() override { queue_redraw(); }
    void _focus_exit() override;

protected:
    void _enter_tree() override;
    virtual void _pressed() {}
    virtual void _toggled(bool) {}
    // After set_disabled changed the state.
    virtual void _disabled_changed() {}

private:
    void activate();
    void set_toggle_state(bool on, bool emit);

    std::shared_ptr<ButtonGroup> group_;
    const void* watched_gui_ = nullptr;
    bool disabled_ = false;
    bool toggle_mode_ = false;
    bool pressed_ = false;   // toggle state
    bool pressing_ = false;  // held by the pointer
};

}  // namespace mv
