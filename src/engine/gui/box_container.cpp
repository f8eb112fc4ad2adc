/*
 * Lays out the visible children in one row or column. Minimum sizes are summed first; space beyond
 * them goes to expanding children by stretch ratio or, when none expands, into an alignment
 * offset. The setters queue a sort instead of placing children themselves. Both directions share
 * the code, with vertical_ choosing which coordinate runs along the row.
 */
#include "engine/gui/box_container.h"

#include "engine/gui/container_minimum.h"

#include <cmath>
#include <memory>

namespace mv {

BoxContainer::BoxContainer(bool vertical, std::string name) : Container(std::move(name)), vertical_(vertical) {}

void BoxContainer::set_separation(int s) {
    separation_ = s;
    update_minimum_size();
    // The box may keep its size although its minimum changed, and then no resize would ask for a
    // sort.
    queue_sort();
}

void BoxContainer::set_alignment(Alignment a) {
    alignment_ = a;
    queue_sort();
}

Control* BoxContainer::add_spacer(bool at_begin) {
    auto spacer = std::make_unique<Control>("Spacer");
    spacer->set_mouse_filter(MouseFilter::Ignore);
    if (vertical_) spacer->set_v_size_flags(SIZE_EXPAND_FILL);
    else spacer->set_h_size_flags(SIZE_EXPAND_FILL);
    Control* raw = add_child(std::move(spacer));
    if (raw && at_begin) move_child(raw, 0);
    return raw;
}

Vec2 BoxContainer::_get_minimum_size() const {
    float along = 0, across = 0;
    bool first = true;
    for (Control* c : sortable_children()) {
        const Vec2 m = c->combined_minimum_size();
        // Separation counts only between children: minimums 30 and 50 with separation 4 give 84,
        // and an empty box gives 0.
        along += (vertical_ ? m.y : m.x) + (first ? 0 : static_cast<float>(separation_));
        across = std::max(across, vertical_ ? m.x : m.y);
        first = false;
    }
    return vertical_ ? Vec2{across, along} : Vec2{along, across};
}

void BoxContainer::_sort_children() {
    // Comes before the empty check so that hiding the last child still reports the smaller
    // minimum, and before size() is read because it may resize this box.
    refresh_minimum(*this, last_minimum_);
    const std::vector<Control*> kids = sortable_children();
    if (kids.empty()) return;
    const float total = vertical_ ? size().y : size().x;
    const float cross = vertical_ ? size().x : size().y;
    struct Slot {
        Control* c;
        float min;
        float size;
        bool expand;
        bool fixed;
    };
    std::vector<Slot> slots;
    float min_sum = 0;
    for (Control* c : kids) {
        const Vec2 m = c->combined_minimum_size();
        const float min = vertical_ ? m.y : m.x;
        const int flags = vertical_ ? c->v_size_flags() : c->h_size_flags();
        // A ratio of 0 would earn no share, so such a child is treated as not expanding and keeps
        // its minimum.
        const bool expand = (flags & SIZE_EXPAND) != 0 && c->stretch_ratio() > 0;
        slots.push_back({c, min, min, expand, !expand});
        min_sum += min;
    }
    // Relies on the empty check above: the count is unsigned, and subtracting 1 from 0 would wrap.
    const float seps = static_cast<float>(separation_) * static_cast<float>(kids.size() - 1);
    float free = total - seps - min_sum;
    bool any_expand = false;
    for (const Slot& s : slots) any_expand |= s.expand;
    if (any_expand && free > 0) {
        // Share the space among expanding children by ratio; a child whose share would fall below
        // its minimum keeps the minimum and leaves the sharing, and the rest share again.
        float space = total - seps;
        for (const Slot& s : slots)
            if (!s.expand) space -= s.min;
        while (true) {
            float ratio_sum = 0;
            for (const Slot& s : slots)
                if (!s.fixed) ratio_sum += s.c->stretch_ratio();
            // All expanding children have settled at their minimums; stopping here also avoids a
            // division by zero.
            if (ratio_sum <= 0) break;
            bool refit = false;
            for (Slot& s : slots) {
                if (s.fixed) continue;
                const float share = space * s.c->stretch_ratio() / ratio_sum;
                // With space 200, equal ratios and minimums 150 and 20, the first share of 100 is
                // too small: that child keeps 150 and the next pass gives the other the remaining
                // 50.
                if (share < s.min) {
                    s.fixed = true;
                    s.size = s.min;
                    space -= s.min;
                    refit = true;
                }
            }
            if (refit) continue;
            // Whole units: the remainder goes to the last expanding child.
            float used = 0;
            Slot* last = nullptr;
            for (Slot& s : slots) {
                if (s.fixed) continue;
                // Space 242 with ratios 1 and 2 gives 80 and 161; the 1 left over makes the last
                // child 162.
                s.size = std::floor(space * s.c->stretch_ratio() / ratio_sum);
                used += s.size;
                last = &s;
            }
            if (last) last->size += space - used;
            break;
        }
        free = 0;
    }
    float pos = 0;
    if (!any_expand && free > 0) {
        if (alignment_ == Alignment::Center) pos = std::floor(free / 2);
        else if (alignment_ == Alignment::End) pos = free;
    }
    for (const Slot& s : slots) {
        const Rect2 r = vertical_ ? Rect2(0, pos, cross, s.size) : Rect2(pos, 0, s.size, cross);
        fit_child_in_rect(*s.c, r);
        pos += s.size + static_cast<float>(separation_);
    }
}

}  // namespace mv
