/*
 * Adds the style's own minimum to the largest child minimum and fits every sortable child into the
 * style's content rect, so children overlap, and without a style they get the whole area.
 */
#include "engine/gui/panel_container.h"

#include "engine/gui/container_minimum.h"

#include "engine/gui/margin_container.h"

namespace mv {

PanelContainer::PanelContainer(std::string name) : Container(std::move(name)) {
    set_mouse_filter(MouseFilter::Stop);  // a panel is a surface: clicks on it stop here
}

void PanelContainer::set_style(StyleBoxRef style) {
    style_ = std::move(style);
    // The style's margins enter the minimum and the children's rects as well as the picture, so
    // all three are renewed.
    update_minimum_size();
    queue_sort();
    queue_redraw();
}

Vec2 PanelContainer::_get_minimum_size() const {
    return largest_child_minimum(*this) + (style_ ? style_->minimum_size() : Vec2{});
}

void PanelContainer::_draw(Canvas& canvas) {
    if (style_) style_->draw(canvas, {{}, size()});
}

void PanelContainer::_sort_children() {
    refresh_minimum(*this, last_minimum_);
    const Rect2 all{{}, size()};
    const Rect2 r = style_ ? style_->content_rect(all) : all;
    for (Control* c : sortable_children()) fit_child_in_rect(*c, r);
}

}  // namespace mv
