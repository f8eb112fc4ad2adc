#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math2d.h"
#include "engine/base/value.h"
#include "engine/platform/display_server.h"  // CursorShape, shared with the window layer
#include "engine/scene/canvas_item.h"
#include "engine/scene/input_event.h"

namespace mv {

class GuiSystem;
class Theme;

enum class Side { Left = 0, Top = 1, Right = 2, Bottom = 3 };
enum class MouseFilter { Stop, Pass, Ignore };
enum class FocusMode { None, Click, All };

// Size flags read by containers; shrink-begin is the absence of the others.
enum SizeFlags : int {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = SIZE_FILL | SIZE_EXPAND,
    SIZE_SHRINK_CENTER = 4,
    SIZE_SHRINK_END = 8,
};

enum class LayoutPreset {
    TopLeft, TopRight, BottomLeft, BottomRight, CenterLeft, CenterTop, CenterRight, CenterBottom, Center,
    LeftWide, TopWide, RightWide, BottomWide, VCenterWide, HCenterWide, FullRect,
};

// A rectangle of the user interface: placed by anchors (fractions of the parent's size) and
// offsets (canvas units from them), never smaller than its minimum size, growing right and
// down. Receives pointer input by its mouse filter and keys while it has the focus.
class Control : public CanvasItem {
public:
    explicit Control(std::string name = "Control");
    ~Control() override;

    // --- geometry --------------------------------------------------------------------------
    float anchor(Side s) const { return anchors_[idx(s)]; }
    // keep_offset=false keeps the rect where it is (offsets absorb the change).
    void set_anchor(Side s, float value, bool keep_offset = false);
    float offset(Side s) const { return offsets_[idx(s)]; }
    void set_offset(Side s, float value);
    void set_anchors_preset(LayoutPreset preset, bool keep_offsets = false);
    // Anchors and offsets so the control covers the preset area at its minimum size (FullRect: all).
    void set_anchors_and_offsets_preset(LayoutPreset preset, float margin = 0);

    Vec2 position() const { return position_; }  // in the parent's space, before scale/rotation
    Vec2 size() const { return size_; }
    Rect2 rect() const { return {position_, size_}; }
    void set_position(Vec2 p);
    void set_size(Vec2 s);
    void set_rect(Rect2 r);
    // Pins the control at `r` of its parent (anchors top-left), as containers place children.
    void place_at(Rect2 r);
    Vec2 global_position() const { return get_global_transform().origin; }
    void set_global_position(Vec2 p);
    // Canvas-space bounds of the control after every transform up the tree.
    Rect2 global_rect() const;

    Vec2 custom_minimum_size() const { return custom_minimum_size_; }
    void set_custom_minimum_size(Vec2 s);
    // max(custom minimum, what the control itself needs).
    Vec2 combined_minimum_size() const;
    // Call when _get_minimum_size would answer differently.
    void update_minimum_size();

    int h_size_flags() const { return h_flags_; }
    int v_size_flags() const { return v_flags_; }
    void set_h_size_flags(int f);
    void set_v_size_flags(int f);
    float stretch_ratio() const { return stretch_ratio_; }
    void set_stretch_ratio(float r);

    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s);
    float rotation() const { return rotation_; }
    void set_rotation(float radians);
    Vec2 pivot_offset() const { return pivot_; }
    void set_pivot_offset(Vec2 p);
    bool clips_contents() const { return clip_contents_; }
    // The renderer clips this control and its descendants to its rect while clipping is on.
    std::optional<Rect2> clip_rect() const override {
        return clip_contents_ ? std::optional<Rect2>(Rect2(Vec2{}, size_)) : std::nullopt;
    }
    void set_clip_contents(bool clip) {
        clip_contents_ = clip;
        queue_redraw();
    }

    Transform2D get_transform() const override;
    // The control's parent as a control (null when top-level or under a non-control).
    Control* parent_control() const;
    // The rect that anchors refer to: the parent control's size, or the canvas.
    Rect2 parent_anchor_rect() const;

    Signal<> resized;
    Signal<> minimum_size_changed;
    Signal<> size_flags_changed;

    // --- pointer input -----------------------------------------------------------------------
    MouseFilter mouse_filter() const { return mouse_filter_; }
    void set_mouse_filter(MouseFilter f) { mouse_filter_ = f; }
    // Marks the event being delivered as consumed.
    void accept_event();
    bool is_hovered() const;
    Signal<const InputEvent&> gui_input;
    Signal<> mouse_entered;
    Signal<> mouse_exited;

    // --- focus -----------------------------------------------------------------------------
    FocusMode focus_mode() const { return focus_mode_; }
    void set_focus_mode(FocusMode m);
    bool has_focus() const;
    void grab_focus();
    void grab_focus_deferred();  // at the end of the frame, once layout has settled
    void release_focus();
    void set_focus_neighbor(Side s, Control* c) { neighbors_[idx(s)] = WeakRef<Control>(c); }
    Control* focus_neighbor(Side s) const { return neighbors_[idx(s)].get(); }
    void set_focus_next(Control* c) { focus_next_ = WeakRef<Control>(c); }
    void set_focus_previous(Control* c) { focus_prev_ = WeakRef<Control>(c); }
    Control* focus_next() const { return focus_next_.get(); }
    Control* focus_previous() const { return focus_prev_.get(); }
    // Tab / Shift+Tab targets: the explicit link when set (a link to itself ends the chain),
    // else the next or previous keyboard-focusable control in tree order.
    Control* find_next_valid_focus() const;
    Control* find_prev_valid_focus() const;
    // The neighbour on that side when set, else the nearest focusable control that way.
    Control* find_focus_in_direction(Side s) const;
    // Visible, in the tree, allowed to process and focusable by keyboard.
    bool is_keyboard_focusable() const;
    // Keyboard-focusable controls under `scope` in tree order, not entering other layers.
    static void collect_keyboard_focusables(Node& scope, std::vector<Control*>& out);
    Signal<> focus_entered;
    Signal<> focus_exited;

    // --- tooltip and cursor -------------------------------------------------------------------
    const std::string& tooltip_text() const { return tooltip_; }
    void set_tooltip_text(std::string t) { tooltip_ = std::move(t); }
    virtual std::string get_tooltip(Vec2 /*local*/) const { return tooltip_; }
    CursorShape cursor_shape() const { return cursor_; }
    void set_cursor_shape(CursorShape c) { cursor_ = c; }

    // --- drag and drop ----------------------------------------------------------------------
    // Behaviour may be passed as callables instead of overriding the hooks below.
    std::function<std::optional<Value>(Control&, Vec2)> drag_data_provider;
    std::function<bool(Control&, Vec2, const Value&)> can_drop_provider;
    std::function<void(Control&, Vec2, const Value&)> drop_receiver;
    // Only valid inside _get_drag_data: the preview follows the pointer at its own position as
    // the offset from the pointer, above every layer.
    void set_drag_preview(std::unique_ptr<Control> preview);
    Signal<bool> drag_ended;  // to the source: whether a drop accepted the payload

    // --- theme -----------------------------------------------------------------------------
    // A theme applies to this control and everything under it until another theme takes over.
    const std::shared_ptr<Theme>& theme() const { return theme_; }
    void set_theme(std::shared_ptr<Theme> theme);
    // The nearest theme at or above this control (crossing layers and plain nodes); null if none.
    const Theme* find_theme() const;
    // Called on this control and its descendants when the theme that applies to them changed.
    virtual void _theme_changed() {}

    // --- hooks -------------------------------------------------------------------------------
    virtual Vec2 _get_minimum_size() const { return {}; }
    virtual void _gui_input(const InputEvent&) {}
    virtual bool _has_point(Vec2 local) const { return Rect2({}, size_).has_point(local); }
    virtual std::optional<Value> _get_drag_data(Vec2 local);
    virtual bool _can_drop_data(Vec2 local, const Value& data);
    virtual void _drop_data(Vec2 local, const Value& data);
    virtual void _drag_end(bool /*success*/) {}
    virtual void _size_changed() {}
    virtual void _focus_enter() {}
    virtual void _focus_exit() {}
    virtual void _mouse_enter() {}
    virtual void _mouse_exit() {}

    // Recomputes position and size from anchors, offsets and the parent (done automatically).
    void update_rect();

protected:
    void _parent_changed() override;
    void _enter_tree() override;
    void _exit_tree() override;
    void _visibility_changed() override;
    GuiSystem* gui() const;

private:
    friend class GuiSystem;
    static constexpr std::size_t idx(Side s) { return static_cast<std::size_t>(s); }
    void apply_rect(Vec2 pos, Vec2 size);
    void notify_parent_min_size();

    std::array<float, 4> anchors_{0, 0, 0, 0};
    std::array<float, 4> offsets_{0, 0, 0, 0};
    std::array<WeakRef<Control>, 4> neighbors_;
    WeakRef<Control> focus_next_;
    WeakRef<Control> focus_prev_;
    std::shared_ptr<Theme> theme_;
    std::string tooltip_;
    Vec2 position_;
    Vec2 size_;
    Vec2 custom_minimum_size_;
    Vec2 scale_{1, 1};
    Vec2 pivot_;
    float rotation_ = 0;
    float stretch_ratio_ = 1;
    int h_flags_ = SIZE_FILL;
    int v_flags_ = SIZE_FILL;
    MouseFilter mouse_filter_ = MouseFilter::Stop;
    FocusMode focus_mode_ = FocusMode::None;
    CursorShape cursor_ = CursorShape::Arrow;
    bool clip_contents_ = false;
};

}  // namespace mv
