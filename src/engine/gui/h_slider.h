#pragma once

#include <array>

#include "engine/gui/control.h"
#include "engine/gui/style_box.h"
#include "engine/render/texture.h"

namespace mv {

// A horizontal slider over [min, max] in steps. The track is drawn at its style's minimum
// height, centred; the part left of the knob in the fill style. The pointer jumps and drags the
// knob; left and right (with repeat) move one step; Home and End go to the ends.
class HSlider : public Control {
public:
    explicit HSlider(std::string name = "HSlider");

    double min_value() const { return min_; }
    double max_value() const { return max_; }
    double step() const { return step_; }
    double value() const { return value_; }
    void set_range(double min, double max);
    void set_step(double step);  // 0: continuous
    // Snapped to the step and clamped; emits value_changed when it changes.
    void set_value(double v);
    // The same without any signal (setting a start value).
    void set_value_no_signal(double v);
    // 0..1 along the track.
    double ratio() const;
    bool is_editable() const { return editable_; }
    void set_editable(bool on);

    // Knob pictures: 0 resting, 1 hovered or dragged, 2 not editable; null falls back to resting.
    void set_knob(int state, TextureRef texture);
    void set_track_style(StyleBoxRef s);
    void set_fill_style(StyleBoxRef normal, StyleBoxRef highlight = nullptr);
    void set_focus_style(StyleBoxRef s);
    bool is_dragging() const { return dragging_; }

    Signal<double> value_changed;
    Signal<bool> drag_ended;  // whether the value changed during the drag

    Vec2 _get_minimum_size() const override;
    void _draw(Canvas& canvas) override;
    void _gui_input(const InputEvent& e) override;
    void _mouse_enter() override { queue_redraw(); }
    void _mouse_exit() override { queue_redraw(); }

private:
    double snapped(double v) const;
    bool apply(double v, bool emit);
    Vec2 knob_size() const;
    const TextureRef& knob() const;
    void set_from_x(float x);

    double min_ = 0, max_ = 1, step_ = 0.05, value_ = 0;
    std::array<TextureRef, 3> knobs_;
    StyleBoxRef track_, fill_, fill_highlight_, focus_;
    bool editable_ = true;
    bool dragging_ = false;
    bool changed_in_drag_ = false;
};

}  // namespace mv
