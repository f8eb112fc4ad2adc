/*
 * Gathers layout requests into one queued sort per container and fits children into the slots a
 * subclass computes. The pending flag ties this together: queue_sort sets it, and run_sort clears
 * it.
 */
#include "engine/gui/container.h"

#include <algorithm>

#include "engine/gui/gui_system.h"

namespace mv {

void Container::queue_sort() {
    if (sort_pending_) return;
    sort_pending_ = true;
    if (GuiSystem* g = gui()) g->queue_sort(this);
}

void Container::_enter_tree() {
    Control::_enter_tree();
    // A request made outside a tree sets the flag but reaches no GUI system; without this reset
    // queue_sort would return early and the container would never be sorted.
    sort_pending_ = false;
    queue_sort();
}

void Container::run_sort() {
    // Cleared before sorting so that a change raised during the sort can queue another one.
    sort_pending_ = false;
    _sort_children();
    sort_children.emit();
}

std::vector<Control*> Container::sortable_children() const {
    std::vector<Control*> out;
    for (const auto& c : children())
        if (auto* control = dynamic_cast<Control*>(c.get()); control && control->is_visible() && !control->is_top_level())
            out.push_back(control);
    return out;
}

void Container::fit_child_in_rect(Control& child, Rect2 r) {
    const Vec2 min = child.combined_minimum_size();
    Vec2 pos = r.position;
    Vec2 size = r.size;
    auto axis = [](int flags, float min_size, float& p, float& s) {
        if (flags & SIZE_FILL) return;
        const float free = s - min_size;
        // A slot of 100 and a minimum of 40 leave 60 free, so a centred child moves by 30. In a
        // slot that is too small it keeps the slot's start and overflows at the far end.
        if (flags & SIZE_SHRINK_CENTER) p += std::max(0.0f, free) / 2;
        else if (flags & SIZE_SHRINK_END) p += std::max(0.0f, free);
        s = min_size;
    };
    axis(child.h_size_flags(), min.x, pos.x, size.x);
    axis(child.v_size_flags(), min.y, pos.y, size.y);
    child.place_at({pos, size});
}

}  // namespace mv
