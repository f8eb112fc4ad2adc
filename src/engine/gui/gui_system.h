#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "engine/gui/control.h"
#include "engine/scene/scene_tree.h"

namespace mv {

class Container;
class CanvasLayer;

// Pointer, key and touch dispatch to controls, hover, focus, drag and drop, tooltips, cursor
// shape and the layout phase of one tree.
class GuiSystem : public TreeSystem {
public:
    explicit GuiSystem(SceneTree& tree);
    ~GuiSystem() override;
    static GuiSystem& of(SceneTree& tree) { return tree.system<GuiSystem>(); }
    SceneTree& tree() const { return tree_; }

    // --- picking -----------------------------------------------------------------------------
    // Topmost control under a canvas point that takes the pointer: layers by level (highest
    // first), then reverse tree order; z index plays no part.
    Control* control_at(Vec2 canvas_point) const;
    Control* hovered() const { return hovered_.get(); }
    Control* mouse_captured() const { return captured_.get(); }
    // Ends a held press without a click: clears the pointer capture and the drag candidate and
    // tells held buttons (press_cancelled). For code that takes the pointer over mid-press (a
    // drag scroll, a gesture) or swallows the release, which would otherwise strand the capture.
    void cancel_pointer_press();
    Signal<> press_cancelled;
    // False after the pointer left the window, until it moves in again.
    bool is_pointer_inside() const { return pointer_inside_; }

    // --- focus -------------------------------------------------------------------------------
    Control* focus_owner() const { return focus_.get(); }
    void set_focus(Control* c);
    void remove_focus() { set_focus(nullptr); }
    Signal<Control*> focus_changed;  // the new owner, or null (scroll views follow it)
    // The first (or last) keyboard-focusable control of the highest layer that has any.
    Control* first_focusable(bool last = false) const;

    // --- drag and drop -----------------------------------------------------------------------
    bool is_dragging() const { return dragging_; }
    const Value& drag_data() const { return drag_data_; }
    Control* drag_source() const { return drag_source_.get(); }
    Control* drag_preview() const { return preview_.get(); }
    // Whether the control under the pointer would take the payload now.
    bool drag_hover_accepts() const { return hover_accepts_; }
    void cancel_drag();
    // Starts a drag from code (no threshold); the preview may be null.
    void force_drag(Control* source, Value data, std::unique_ptr<Control> preview);
    float drag_threshold = 10.0f;
    Signal<> drag_started;
    Signal<bool> drag_finished;  // success

    // --- tooltip and cursor -------------------------------------------------------------------
    double tooltip_delay = 0.5;
    // Shows the tooltip above every layer (set by the widgets; runs in the layout phase).
    std::function<void(GuiSystem&)> tooltip_presenter;
    // The hovered control's tooltip once the pointer has rested on it long enough; else empty.
    std::string tooltip_text() const;
    Vec2 tooltip_position() const { return pointer_; }
    CursorShape cursor_shape() const;

    // --- layout ------------------------------------------------------------------------------
    void queue_sort(Container* c);
    // Runs pending container sorts now (the layout phase does this every frame).
    void settle_layout();

    // --- TreeSystem --------------------------------------------------------------------------
    bool on_gui_input(const InputEvent& event) override;
    void on_phase(FramePhase phase, double delta) override;
    void on_canvas_resized() override;
    // Hover ends; the hovered control hears its exit.
    void on_pointer_left_window() override;

    // Called by controls.
    void control_exiting(Control* c);
    void accept_current_event() { accepted_ = true; }
    void offer_preview(Control* source, std::unique_ptr<Control> preview);

private:
    struct PickResult;
    Control* pick(Vec2 p, bool skip_preview) const;
    bool deliver(Control* c, const InputEvent& event);
    bool bubble_pointer(Control* target, const InputEvent& event);
    bool bubble_keys(Control* target, const InputEvent& event);
    bool handle_mouse_button(const InputEvent& e);
    bool handle_mouse_motion(const InputEvent& e);
    bool handle_touch(const InputEvent& e);
    bool handle_key(const InputEvent& e);
    void update_hover(Control* now);
    void try_start_drag(Vec2 at);
    void finish_drag(bool success);
    void place_preview();
    std::optional<std::pair<Control*, Vec2>> drop_target(Vec2 at);
    void focus_by_click(Control* target);

    SceneTree& tree_;
    WeakRef<Control> focus_;
    WeakRef<Control> hovered_;
    WeakRef<Control> captured_;
    std::vector<std::pair<int, WeakRef<Control>>> touch_targets_;
    std::vector<WeakRef<Container>> pending_sorts_;
    Vec2 pointer_;
    double hover_time_ = 0;
    bool pointer_inside_ = true;
    bool accepted_ = false;

    WeakRef<Control> drag_candidate_;
    Vec2 press_position_;
    bool dragging_ = false;
    Value drag_data_;
    WeakRef<Control> drag_source_;
    WeakRef<Control> preview_;
    WeakRef<CanvasLayer> preview_layer_;
    std::unique_ptr<Control> offered_preview_;
    WeakRef<Control> asking_source_;
    Vec2 preview_offset_;
    bool hover_accepts_ = false;
};

}  // namespace mv
