/*
 * Both containers take their own minimum from the largest one among their sortable children and
 * then lay every such child over the same area, so several children overlap instead of sharing the
 * space.
 */
#include "engine/gui/margin_container.h"

#include "engine/gui/container_minimum.h"

#include <cmath>

namespace mv {

Vec2 largest_child_minimum(const Container& c) {
    Vec2 m;
    for (Control* child : c.sortable_children()) m = m.max(child->combined_minimum_size());
    return m;
}

void MarginContainer::set_margin(Side s, float value) {
    margins_[static_cast<std::size_t>(s)] = value;
    update_minimum_size();
    queue_sort();
}

void MarginContainer::set_margin_all(float value) {
    margins_.fill(value);
    update_minimum_size();
    queue_sort();
}

Vec2 MarginContainer::_get_minimum_size() const {
    return largest_child_minimum(*this) + Vec2{margins_[0] + margins_[2], margins_[1] + margins_[3]};
}

void MarginContainer::_sort_children() {
    refresh_minimum(*this, last_minimum_);
    // Slots 0 and 2 count as x, 1 and 3 as y. Margins larger than the container leave an empty
    // rect: 10 + 10 in a width of 15 gives 0, not -5.
    const Rect2 r{{margins_[0], margins_[1]},
                  (size() - Vec2{margins_[0] + margins_[2], margins_[1] + margins_[3]}).max({0, 0})};
    for (Control* c : sortable_children()) fit_child_in_rect(*c, r);
}

Vec2 CenterContainer::_get_minimum_size() const { return top_left_ ? Vec2{} : largest_child_minimum(*this); }

void CenterContainer::_sort_children() {
    refresh_minimum(*this, last_minimum_);
    for (Control* c : sortable_children()) {
        const Vec2 m = c->combined_minimum_size();
        // A child 41 wide in 100 goes to floor(29.5) = 29, a whole pixel.
        const Vec2 at = top_left_ ? (m * -0.5f).round() : Vec2{std::floor((size().x - m.x) / 2), std::floor((size().y - m.y) / 2)};
        c->place_at({at, m});
    }
}

}  // namespace mv
