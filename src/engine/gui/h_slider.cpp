/*
 * Turns pointer and key input into a value snapped to steps, and paints track, fill and knob from
 * that value. Changes of value meet in apply(), which snaps, compares, stores and, if asked, emits
 * value_changed. Drawing and pointer input share one mapping: the knob travels the width less its
 * own width, and its centre follows the pointer. A press starts a drag, motion counts while it
 * lasts, and the release reports through drag_ended whether anything changed.
 */
#include "engine/gui/h_slider.h"

#include <cmath>

#include "engine/render/canvas.h"

namespace mv {

HSlider::HSlider(std::string name) : Control(std::move(name)) {
    set_focus_mode(FocusMode::All);
    track_ = make_flat_style({0.1f, 0.11f, 0.13f, 1}, {}, 0, 3);
    track_->set_content_margin(Side::Top, 3);
    track_->set_content_margin(Side::Bottom, 3);
    fill_ = make_flat_style({0.3f, 0.6f, 0.55f, 1}, {}, 0, 3);
    auto focus = make_flat_style({0, 0, 0, 0}, {0.95f, 0.8f, 0.3f, 1}, 2, 3);
    focus->set_draw_center(false);
    focus_ = focus;
}

// A max below min collapses the range onto min: set_range(5, 2) gives 5..5. The held value is
// snapped into the new range without value_changed.
void HSlider::set_range(double min, double max) {
    min_ = min;
    max_ = std::max(min, max);
    apply(value_, false);
    queue_redraw();
}

void HSlider::set_step(double step) {
    step_ = std::max(0.0, step);
    apply(value_, false);
}

double HSlider::snapped(double v) const {
    v = std::clamp(v, min_, max_);
    if (step_ > 0) {
        // Steps count from min_, not from zero: in 1..10 with step 4, 6 becomes 1 + round(1.25) *
        // 4 = 5.
        v = min_ + std::round((v - min_) / step_) * step_;
        // Steps that don't divide the range can't pass its end; tidy the binary fractions away.
        v = std::clamp(std::round(v * 1e9) / 1e9, min_, max_);
    }
    return v;
}

// The comparison follows the snapping, so a pointer move within one step neither redraws nor
// emits. The signal goes out after value_ is stored; a handler that reads value() gets the new
// number.
bool HSlider::apply(double v, bool emit) {
    v = snapped(v);
    if (v == value_) return false;
    value_ = v;
    queue_redraw();
    if (emit) value_changed.emit(v);
    return true;
}

void HSlider::set_value(double v) { apply(v, true); }
void HSlider::set_value_no_signal(double v) { apply(v, false); }

double HSlider::ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0; }

void HSlider::set_editable(bool on) {
    editable_ = on;
    // _gui_input drops events while the slider is not editable, the release included, so a running
    // drag must end here; drag_ended is not emitted for it.
    if (!on) dragging_ = false;
    queue_redraw();
}

void HSlider::set_knob(int state, TextureRef texture) {
    knobs_[static_cast<std::size_t>(std::clamp(state, 0, 2))] = std::move(texture);
    update_minimum_size();
    queue_redraw();
}
void HSlider::set_track_style(StyleBoxRef s) {
    track_ = std::move(s);
    update_minimum_size();
    queue_redraw();
}
void HSlider::set_fill_style(StyleBoxRef normal, StyleBoxRef highlight) {
    fill_ = std::move(normal);
    fill_highlight_ = std::move(highlight);
    queue_redraw();
}
void HSlider::set_focus_style(StyleBoxRef s) {
    focus_ = std::move(s);
    queue_redraw();
}

const TextureRef& HSlider::knob() const {
    std::size_t state = !editable_ ? 2 : (dragging_ || is_hovered()) ? 1 : 0;
    return knobs_[state] ? knobs_[state] : knobs_[0];
}

Vec2 HSlider::knob_size() const {
    const TextureRef& k = knob();
    return k ? k->size() : Vec2{12, 18};
}

Vec2 HSlider::_get_minimum_size() const {
    const Vec2 k = knob_size();
    const float track_h = track_ ? track_->minimum_size().y : 0;
    return {k.x * 2, std::max(k.y, track_h)};
}

void HSlider::_draw(Canvas& canvas) {
    const Vec2 k = knob_size();
    const float track_h = track_ ? std::max(1.0f, track_->minimum_size().y) : 4.0f;
    const Rect2 track{0, std::floor((size().y - track_h) / 2), size().x, track_h};
    if (track_) track_->draw(canvas, track);
    const float travel = std::max(0.0f, size().x - k.x);
    const float knob_x = std::round(travel * static_cast<float>(ratio()));
    const StyleBoxRef& fill = (dragging_ || is_hovered()) && fill_highlight_ ? fill_highlight_ : fill_;
    if (fill && knob_x + k.x / 2 > 0) fill->draw(canvas, {track.position, {knob_x + k.x / 2, track.size.y}});
    const Rect2 knob_rect{knob_x, std::floor((size().y - k.y) / 2), k.x, k.y};
    if (const TextureRef& t = knob()) {
        canvas.set_texture_filter(TextureFilter::Nearest);  // knobs are pixel art at their own size
        canvas.draw_texture_rect(t, knob_rect);
    } else {
        canvas.draw_rect(knob_rect, editable_ ? Color{0.9f, 0.88f, 0.8f, 1} : Color{0.5f, 0.5f, 0.5f, 1});
    }
    if (has_focus() && focus_) focus_->draw(canvas, {{}, size()});
}

void HSlider::set_from_x(float x) {
    const float travel = size().x - knob_size().x;
    if (travel <= 0) return;
    // Inverse of the knob placement in _draw: with width 112 and a 12 wide knob the travel is 100,
    // so x = 31 gives (31 - 6) / 100 = 0.25, and _draw puts the knob at 25 with its centre on 31.
    const double r = std::clamp((x - knob_size().x / 2) / travel, 0.0f, 1.0f);
    // The flag stays set until the next press, so dragging away and back to the start still
    // reports a change.
    if (apply(min_ + r * (max_ - min_), true)) changed_in_drag_ = true;
}

void HSlider::_gui_input(const InputEvent& e) {
    if (!editable_) return;
    if (e.type == InputEvent::Type::MouseButton && e.button == MouseButton::Left) {
        if (e.pressed) {
            dragging_ = true;
            changed_in_drag_ = false;
            set_from_x(e.position.x);
        } else if (dragging_) {
            dragging_ = false;
            queue_redraw();
            drag_ended.emit(changed_in_drag_);
        }
        accept_event();
        return;
    }
    if (e.type == InputEvent::Type::MouseMotion && dragging_) {
        set_from_x(e.position.x);
        accept_event();
        return;
    }
    if (e.type == InputEvent::Type::Key || e.type == InputEvent::Type::Action) {
        if (!e.pressed) return;
        // A continuous slider moves by a twentieth of its range: 0.05 for 0..1.
        const double unit = step_ > 0 ? step_ : (max_ - min_) / 20;
        if (e.is_action("ui_left")) set_value(value_ - unit);
        else if (e.is_action("ui_right")) set_value(value_ + unit);
        else if (e.key == Key::Home) set_value(min_);
        else if (e.key == Key::End) set_value(max_);
        else return;
        accept_event();
    }
}

}  // namespace mv
