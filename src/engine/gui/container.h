#pragma once

#include "engine/gui/control.h"

namespace mv {

// Base of controls that place their children. Sorting is queued and runs in the frame's layout
// phase, once however many changes asked for it.
class Container : public Control {
public:
    explicit Container(std::string name = "Container") : Control(std::move(name)) {
        set_mouse_filter(MouseFilter::Pass);
    }

    void queue_sort();
    bool is_sort_pending() const { return sort_pending_; }
    // Places a child in `r` honouring its size flags (fill, or shrink to begin, centre, end).
    static void fit_child_in_rect(Control& child, Rect2 r);

    Signal<> sort_children;

    // Children a container lays out: visible controls that are not top-level.
    std::vector<Control*> sortable_children() const;

protected:
    virtual void _sort_children() {}
    void _size_changed() override { queue_sort(); }
    void _enter_tree() override;
    void _child_order_changed() override { queue_sort(); }

private:
    friend class GuiSystem;
    void run_sort();
    bool sort_pending_ = false;
};

}  // namespace mv
