/*
 * Keeps a value clamped to its range and draws the fill over the background in proportion to
 * ratio(), asking for a redraw when value, range or styles change.
 */
#include "engine/gui/progress_bar.h"

#include <algorithm>

namespace mv {

ProgressBar::ProgressBar(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
    background_ = make_flat_style({0.05f, 0.1f, 0.11f, 1}, {}, 0, 4);
    fill_ = make_flat_style({0.09f, 0.56f, 0.52f, 1}, {}, 0, 4);
}

void ProgressBar::set_value(double v) {
    v = std::clamp(v, min_, max_);
    if (v == value_) return;
    value_ = v;
    queue_redraw();
}

void ProgressBar::set_range(double min, double max) {
    min_ = min;
    // A max below min is raised to min, which keeps the clamp's bounds in order; ratio() is then 0
    // and no fill is drawn.
    max_ = std::max(min, max);
    value_ = std::clamp(value_, min_, max_);
    queue_redraw();
}

void ProgressBar::set_styles(StyleBoxRef background, StyleBoxRef fill) {
    background_ = std::move(background);
    fill_ = std::move(fill);
    update_minimum_size();
    queue_redraw();
}

Vec2 ProgressBar::_get_minimum_size() const {
    Vec2 m;
    if (background_) m = m.max(background_->minimum_size());
    if (fill_) m = m.max(fill_->minimum_size());
    return m.max({0, 4});
}

void ProgressBar::_draw(Canvas& canvas) {
    const Rect2 all{{}, size()};
    if (background_) background_->draw(canvas, all);
    const float w = static_cast<float>(ratio()) * size().x;
    // A rounded fill narrower than its corners would fold over itself: it starts at their width.
    if (fill_ && w > 0) {
        const float min_w = fill_->minimum_size().x;
        // At 1% of a width of 200, w is 2; a fill with a minimum of 8 is drawn 8 wide, though
        // never wider than the bar.
        fill_->draw(canvas, {{}, {std::max(w, std::min(min_w, size().x)), size().y}});
    }
}

}  // namespace mv
