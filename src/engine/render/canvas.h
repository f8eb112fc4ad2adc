#pragma once

#include <span>
#include <string_view>

#include "engine/base/math2d.h"
#include "engine/render/draw_list.h"
#include "engine/render/gradient.h"
#include "engine/render/texture.h"

namespace mv {

class Font;

enum class HAlign { Left, Center, Right };

// Borders of a nine-slice: `source` in texture pixels, `target` in canvas units. Corners keep the
// target size, edges stretch along one axis, the centre along both.
struct NineSlice {
    Rect2 region;  // part of the texture to use; empty: all of it
    float source_left = 0, source_top = 0, source_right = 0, source_bottom = 0;
    float target_left = 0, target_top = 0, target_right = 0, target_bottom = 0;
    bool draw_center = true;

    // The same borders in texture pixels and on screen.
    static NineSlice pixels(float left, float top, float right, float bottom);
    // Source borders as fractions of the region's size; target borders given separately.
    static NineSlice ratios(Vec2 region_size, float left, float top, float right, float bottom,
                            float target_left, float target_top, float target_right,
                            float target_bottom);
};

// A flat box: fill, borders, rounded or bevelled corners and a soft shadow.
struct FlatBox {
    Color fill{0.6f, 0.6f, 0.6f, 1.0f};
    bool draw_fill = true;
    Color border{0.8f, 0.8f, 0.8f, 1.0f};
    float border_left = 0, border_top = 0, border_right = 0, border_bottom = 0;
    // Corner radii: top-left, top-right, bottom-right, bottom-left.
    float radius[4] = {0, 0, 0, 0};
    int corner_detail = 8;  // segments per corner; 1 gives a bevel
    Color shadow{0, 0, 0, 0};
    float shadow_size = 0;
    Vec2 shadow_offset;
    bool antialiased = true;

    void set_border_width(float w) { border_left = border_top = border_right = border_bottom = w; }
    void set_radius(float r) { radius[0] = radius[1] = radius[2] = radius[3] = r; }
};

struct TextStyle {
    Color color{1, 1, 1, 1};
    int outline_size = 0;  // outline width in pixels, drawn beneath the letters
    Color outline_color{0, 0, 0, 1};
    Color shadow_color{0, 0, 0, 0};  // drawn only with alpha above 0
    Vec2 shadow_offset{1, 1};
    int shadow_outline_size = 0;
};

// The drawing API an item's _draw() receives. Everything is recorded in the item's own
// coordinates, under the transform set with set_transform(); nothing touches the GPU here.
class Canvas {
public:
    explicit Canvas(DrawList& list) : list_(list) {}

    void set_transform(const Transform2D& transform) { transform_ = transform; }
    void set_transform(Vec2 position, float rotation = 0.0f, Vec2 scale = {1, 1}) {
        transform_ = Transform2D::translation(position) * Transform2D::rotation(rotation) *
                     Transform2D::scaling(scale);
    }
    void reset_transform() { transform_ = {}; }
    const Transform2D& transform() const { return transform_; }
    void set_texture_filter(TextureFilter filter) { filter_ = filter; }
    TextureFilter texture_filter() const { return filter_; }
    void set_blend_mode(BlendMode blend) { blend_ = blend; }

    // width < 0 on outlines means a hairline of one unit.
    void draw_rect(const Rect2& rect, const Color& color, bool filled = true, float width = 1.0f,
                   bool antialiased = false);
    void draw_line(Vec2 from, Vec2 to, const Color& color, float width = 1.0f, bool antialiased = false);
    void draw_polyline(std::span<const Vec2> points, const Color& color, float width = 1.0f,
                       bool antialiased = false, bool closed = false);
    // A simple polygon (convex or not), one colour per point or one for all; optional texture.
    void draw_polygon(std::span<const Vec2> points, std::span<const Color> colors,
                      std::span<const Vec2> uvs = {}, const TextureRef& texture = nullptr);
    void draw_colored_polygon(std::span<const Vec2> points, const Color& color);
    void draw_circle(Vec2 center, float radius, const Color& color, bool filled = true,
                     float width = 1.0f, bool antialiased = false, int segments = 0);
    void draw_arc(Vec2 center, float radius, float start_angle, float end_angle, int segments,
                  const Color& color, float width = 1.0f, bool antialiased = false);
    void draw_flat_box(const Rect2& rect, const FlatBox& box);

    void draw_texture(const TextureRef& texture, Vec2 position, const Color& modulate = {});
    void draw_texture_rect(const TextureRef& texture, const Rect2& rect, bool tile = false,
                           const Color& modulate = {});
    void draw_texture_rect_region(const TextureRef& texture, const Rect2& rect, const Rect2& region,
                                  const Color& modulate = {});
    void draw_nine_slice(const TextureRef& texture, const Rect2& rect, const NineSlice& slice,
                         const Color& modulate = {});
    // A colour ramp stretched over `rect`, left to right (or top to bottom).
    void draw_gradient(const Rect2& rect, const Gradient& gradient, bool vertical = false);
    void draw_gradient(const Rect2& rect, const TextureRef& ramp, bool vertical = false);

    // One line of text with its baseline starting at `baseline`; with width > 0 it is aligned
    // inside [baseline.x, baseline.x + width]. Returns the advance width.
    float draw_string(const Font& font, Vec2 baseline, std::string_view text, const TextStyle& style,
                      HAlign align = HAlign::Left, float width = -1.0f);
    // Lines already broken (Font::wrap), the first baseline at box top + ascent.
    void draw_text_box(const Font& font, const Rect2& box, std::string_view text,
                       const TextStyle& style, HAlign align = HAlign::Left, bool wrap = true,
                       bool ellipsis = false, float line_spacing = 0.0f);

    // Low level: textured triangles in item coordinates (transform applied here).
    void add_triangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                       const TextureRef& texture, bool repeat = false);

private:
    void add_quad(const Vec2 (&p)[4], const Vec2 (&uv)[4], const Color& color,
                  const TextureRef& texture, bool repeat = false);
    void fill_convex(std::span<const Vec2> points, const Color& color);
    void stroke(std::span<const Vec2> points, bool closed, const Color& color, float width,
                bool antialiased);
    void add_aa_fringe(std::span<const Vec2> ring, const Color& color, float inward_sign);
    void draw_glyph_run(const Font& font, Vec2 origin, std::string_view text, const Color& color,
                        int outline);
    DrawCommand& command_for(const TextureRef& texture, bool repeat);

    DrawList& list_;
    Transform2D transform_;
    TextureFilter filter_ = TextureFilter::Linear;
    BlendMode blend_ = BlendMode::Mix;
};

}  // namespace mv
