/*
 * Shows a texture inside a control's rect, either fitted by a stretch mode or cut into nine
 * slices. The setters only store state and then ask for a redraw, a new minimum size or both; the
 * geometry is worked out afresh from that state when it is needed. For the plain picture,
 * source_rect() picks the pixels, placement() fits them to the control's current size and _draw()
 * hands the result to the canvas. For the nine-slice, slice() feeds both the minimum size and the
 * drawing, so the two agree on the borders.
 */
#include "engine/gui/texture_rect.h"

#include <cmath>

namespace mv {

namespace {
// Canvas filter from the node's setting; Inherit has been resolved up the tree.
TextureFilter canvas_filter(const CanvasItem& item) {
    // Inherit can still come back when no node up the tree chose a filter; Linear is then the
    // default.
    const TextureFilter f = item.effective_texture_filter();
    return f == TextureFilter::Inherit ? TextureFilter::Linear : f;
}
}  // namespace

TextureRect::TextureRect(TextureRef texture, std::string name) : Control(std::move(name)), texture_(std::move(texture)) {
    set_mouse_filter(MouseFilter::Pass);
}

void TextureRect::set_texture(TextureRef t) {
    texture_ = std::move(t);
    update_minimum_size();
    queue_redraw();
}
void TextureRect::set_stretch(Stretch s) {
    // The minimum size comes from the picture and the expand flag, not from the stretch mode, so a
    // redraw is enough here.
    stretch_ = s;
    queue_redraw();
}
void TextureRect::set_region(Rect2 r) {
    region_ = r;
    update_minimum_size();
    queue_redraw();
}
void TextureRect::set_expand(bool on) {
    expand_ = on;
    update_minimum_size();
}
void TextureRect::set_flip(bool h, bool v) {
    flip_h_ = h;
    flip_v_ = v;
    queue_redraw();
}

Rect2 TextureRect::source_rect() const {
    if (!texture_) return {};
    return region_.has_area() ? region_ : Rect2({}, texture_->size());
}

Vec2 TextureRect::_get_minimum_size() const { return expand_ ? Vec2{} : source_rect().size; }

TextureRect::Placement TextureRect::placement() const {
    const Rect2 src = source_rect();
    const Vec2 s = size();
    // This check also keeps the divisions by src.size below from dividing by zero.
    if (!src.has_area()) return {};
    switch (stretch_) {
        case Stretch::Scale:
        case Stretch::Tile: return {{{}, s}, src};
        case Stretch::Keep: return {{{}, src.size}, src};
        // Rounded so that the picture starts on a whole unit: 51 spare units would otherwise put
        // it at 25.5.
        case Stretch::KeepCentered: return {{((s - src.size) * 0.5f).round(), src.size}, src};
        case Stretch::KeepAspect:
        case Stretch::KeepAspectCentered: {
            // The smaller ratio makes both sides fit: a 100 x 100 source in a 200 x 100 rect gives
            // k = 1, and the centred mode puts it at x = 50.
            const float k = std::min(s.x / src.size.x, s.y / src.size.y);
            const Vec2 fit = src.size * k;
            const Vec2 at = stretch_ == Stretch::KeepAspect ? Vec2{} : (s - fit) * 0.5f;
            return {{at, fit}, src};
        }
        case Stretch::KeepAspectCovered: {
            // The larger ratio leaves no gap, and the source is cropped instead of the rect
            // overflowing: 100 x 100 in 200 x 100 gives k = 2, so 100 x 50 source pixels are
            // shown, starting 25 down.
            const float k = std::max(s.x / src.size.x, s.y / src.size.y);
            const Vec2 shown = s / k;  // the part of the source that covers the rect
            return {{{}, s}, {src.position + (src.size - shown) * 0.5f, shown}};
        }
    }
    return {};
}

void TextureRect::_draw(Canvas& canvas) {
    if (!texture_) return;
    const Placement p = placement();
    if (!p.rect.has_area()) return;
    canvas.set_texture_filter(canvas_filter(*this));
    Rect2 src = p.source;
    // A flip starts at the far edge with a negative size: x from 10 to 42 becomes position 42,
    // width -32. The vertical step below works on this result and keeps its x and width, so both
    // flips combine.
    if (flip_h_) src = {{src.end().x, src.position.y}, {-src.size.x, src.size.y}};
    if (flip_v_) src = {{src.position.x, src.end().y}, {src.size.x, -src.size.y}};
    if (stretch_ == Stretch::Tile && !region_.has_area()) canvas.draw_texture_rect(texture_, p.rect, true);
    else canvas.draw_texture_rect_region(texture_, p.rect, src);
}

NinePatchRect::NinePatchRect(TextureRef texture, std::string name) : Control(std::move(name)), texture_(std::move(texture)) {
    set_mouse_filter(MouseFilter::Pass);
}

void NinePatchRect::set_texture(TextureRef t) {
    texture_ = std::move(t);
    update_minimum_size();
    queue_redraw();
}
void NinePatchRect::set_region(Rect2 r) {
    region_ = r;
    update_minimum_size();
    queue_redraw();
}
void NinePatchRect::set_patch_margins(float left, float top, float right, float bottom) {
    source_[0] = left;
    source_[1] = top;
    source_[2] = right;
    source_[3] = bottom;
    ratios_ = false;
    update_minimum_size();
    queue_redraw();
}
void NinePatchRect::set_patch_ratios(float left, float top, float right, float bottom) {
    // set_patch_margins() clears ratios_, so the flag has to be set after this call. The minimum
    // size computed inside it took the fractions for pixels, hence the second update below.
    set_patch_margins(left, top, right, bottom);
    ratios_ = true;
    update_minimum_size();
}
void NinePatchRect::set_target_margins(float left, float top, float right, float bottom) {
    target_[0] = left;
    target_[1] = top;
    target_[2] = right;
    target_[3] = bottom;
    update_minimum_size();
    queue_redraw();
}
void NinePatchRect::set_draw_center(bool on) {
    draw_center_ = on;
    queue_redraw();
}

NineSlice NinePatchRect::slice() const {
    // The size that fractions refer to: the region, else the whole texture, else zero, which turns
    // every fractional border into 0.
    const Vec2 rs = region_.has_area() ? region_.size : texture_ ? texture_->size() : Vec2{};
    float src[4];
    // Order is left, top, right, bottom, so even indices scale with the width and odd ones with
    // the height. A left ratio of 0.25 on a region 64 wide is 16 pixels.
    for (int i = 0; i < 4; ++i) src[i] = ratios_ ? source_[i] * (i % 2 == 0 ? rs.x : rs.y) : source_[i];
    float dst[4];
    // A negative target means unset and takes the source border's size; 0 is a real value that
    // makes the border vanish.
    for (int i = 0; i < 4; ++i) dst[i] = target_[i] >= 0 ? target_[i] : src[i];
    NineSlice s = NineSlice::pixels(src[0], src[1], src[2], src[3]);
    s.target_left = dst[0];
    s.target_top = dst[1];
    s.target_right = dst[2];
    s.target_bottom = dst[3];
    s.region = region_;
    s.draw_center = draw_center_;
    return s;
}

Vec2 NinePatchRect::_get_minimum_size() const {
    const NineSlice s = slice();
    // Just enough room for the borders, with nothing left for the centre.
    return {s.target_left + s.target_right, s.target_top + s.target_bottom};
}

void NinePatchRect::_draw(Canvas& canvas) {
    if (!texture_) return;
    canvas.set_texture_filter(canvas_filter(*this));
    canvas.draw_nine_slice(texture_, {{}, size()}, slice());
}

}  // namespace mv
