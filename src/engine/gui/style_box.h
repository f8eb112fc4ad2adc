#pragma once

#include <array>
#include <memory>

#include "engine/base/math2d.h"
#include "engine/gui/control.h"  // Side
#include "engine/render/canvas.h"

namespace mv {

// How a control paints its background or frame, and how far its content keeps from the edges.
class StyleBox {
public:
    virtual ~StyleBox() = default;

    virtual void draw(Canvas& canvas, const Rect2& rect) const = 0;

    // A margin below 0 means "the box's own default" (its border, for flat boxes).
    void set_content_margin(Side s, float value) { margins_[static_cast<std::size_t>(s)] = value; }
    void set_content_margin_all(float value) { margins_.fill(value); }
    float content_margin(Side s) const;
    // Left + right, top + bottom.
    Vec2 minimum_size() const;
    Rect2 content_rect(const Rect2& rect) const;

protected:
    virtual float default_margin(Side) const { return 0.0f; }

private:
    std::array<float, 4> margins_{-1, -1, -1, -1};
};

using StyleBoxRef = std::shared_ptr<StyleBox>;

// Draws nothing; keeps only content margins.
class StyleBoxEmpty final : public StyleBox {
public:
    void draw(Canvas&, const Rect2&) const override {}
};

// A filled box with borders, rounded or bevelled corners and a shadow.
class StyleBoxFlat final : public StyleBox {
public:
    void draw(Canvas& canvas, const Rect2& rect) const override;

    FlatBox& box() { return box_; }
    const FlatBox& box() const { return box_; }
    void set_bg_color(Color c) { box_.fill = c; }
    Color bg_color() const { return box_.fill; }
    void set_draw_center(bool on) { box_.draw_fill = on; }
    void set_border_color(Color c) { box_.border = c; }
    void set_border_width_all(float w) { box_.set_border_width(w); }
    void set_border_width(Side s, float w);
    float border_width(Side s) const;
    void set_corner_radius_all(float r) { box_.set_radius(r); }
    // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
    void set_corner_radius(int corner, float r) { box_.radius[corner & 3] = r; }
    // Segments per corner; 1 cuts corners straight (a bevel).
    void set_corner_detail(int segments) { box_.corner_detail = segments < 1 ? 1 : segments; }
    void set_shadow(Color color, float size, Vec2 offset = {}) {
        box_.shadow = color;
        box_.shadow_size = size;
        box_.shadow_offset = offset;
    }
    void set_antialiased(bool on) { box_.antialiased = on; }

protected:
    float default_margin(Side s) const override { return border_width(s); }

private:
    FlatBox box_;
};

// A nine-slice of a texture (or of a region of it): corners unstretched, edges and centre
// stretched.
class StyleBoxTexture final : public StyleBox {
public:
    void draw(Canvas& canvas, const Rect2& rect) const override;

    void set_texture(TextureRef t) { texture_ = std::move(t); }
    const TextureRef& texture() const { return texture_; }
    // Border widths in texture pixels, also drawn at that size.
    void set_texture_margin(Side s, float px) { texture_margins_[static_cast<std::size_t>(s)] = px; }
    void set_texture_margin_all(float px) { texture_margins_.fill(px); }
    float texture_margin(Side s) const { return texture_margins_[static_cast<std::size_t>(s)]; }
    void set_region(Rect2 r) { region_ = r; }  // empty: the whole texture
    Rect2 region() const { return region_; }
    void set_modulate(Color c) { modulate_ = c; }
    Color modulate() const { return modulate_; }
    void set_filter(TextureFilter f) { filter_ = f; }  // Inherit: the drawing control's
    TextureFilter filter() const { return filter_; }
    void set_draw_center(bool on) { draw_center_ = on; }

protected:
    float default_margin(Side s) const override { return texture_margin(s); }

private:
    TextureRef texture_;
    std::array<float, 4> texture_margins_{0, 0, 0, 0};
    Rect2 region_;
    Color modulate_;
    TextureFilter filter_ = TextureFilter::Inherit;
    bool draw_center_ = true;
};

// Convenience: a flat box with the fill, border and radius most callers set.
std::shared_ptr<StyleBoxFlat> make_flat_style(Color fill, Color border = {0, 0, 0, 0}, float border_width = 0,
                                              float radius = 0);

}  // namespace mv
