/*
 * Turns a box's margins into minimum sizes and content rectangles, and paints flat and textured
 * boxes on a canvas. Layout and painting share no state: sizes come from the margins alone, so a
 * box can be measured without being drawn.
 */
#include "engine/gui/style_box.h"

namespace mv {

float StyleBox::content_margin(Side s) const {
    const float m = margins_[static_cast<std::size_t>(s)];
    // An explicit 0 counts as set: a flat box with a border of 2 and no margin set gives 2, with
    // margin 0 it gives 0.
    return m >= 0 ? m : default_margin(s);
}

Vec2 StyleBox::minimum_size() const {
    return {content_margin(Side::Left) + content_margin(Side::Right),
            content_margin(Side::Top) + content_margin(Side::Bottom)};
}

Rect2 StyleBox::content_rect(const Rect2& rect) const {
    const Vec2 lo{content_margin(Side::Left), content_margin(Side::Top)};
    // The size stops at zero: margins of 8 and 8 in a width of 10 give width 0, not -6.
    return {rect.position + lo, (rect.size - minimum_size()).max({0, 0})};
}

void StyleBoxFlat::set_border_width(Side s, float w) {
    switch (s) {
        case Side::Left: box_.border_left = w; break;
        case Side::Top: box_.border_top = w; break;
        case Side::Right: box_.border_right = w; break;
        case Side::Bottom: box_.border_bottom = w; break;
    }
}

float StyleBoxFlat::border_width(Side s) const {
    switch (s) {
        case Side::Left: return box_.border_left;
        case Side::Top: return box_.border_top;
        case Side::Right: return box_.border_right;
        case Side::Bottom: return box_.border_bottom;
    }
    return 0;
}

void StyleBoxFlat::draw(Canvas& canvas, const Rect2& rect) const { canvas.draw_flat_box(rect, box_); }

void StyleBoxTexture::draw(Canvas& canvas, const Rect2& rect) const {
    // Without a texture nothing is painted, yet the margins still count in layout.
    if (!texture_) return;
    NineSlice slice = NineSlice::pixels(texture_margins_[0], texture_margins_[1], texture_margins_[2], texture_margins_[3]);
    slice.region = region_;
    slice.draw_center = draw_center_;
    const TextureFilter old = canvas.texture_filter();
    if (filter_ != TextureFilter::Inherit) canvas.set_texture_filter(filter_);
    canvas.draw_nine_slice(texture_, rect, slice, modulate_);
    // The canvas keeps its filter between draws, so the old one is put back for whatever is drawn
    // next.
    canvas.set_texture_filter(old);
}

std::shared_ptr<StyleBoxFlat> make_flat_style(Color fill, Color border, float border_width, float radius) {
    auto s = std::make_shared<StyleBoxFlat>();
    s->set_bg_color(fill);
    s->set_border_color(border);
    s->set_border_width_all(border_width);
    s->set_corner_radius_all(radius);
    return s;
}

}  // namespace mv
