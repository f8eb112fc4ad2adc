/*
 * Turns shapes, textures and gradients into triangles appended to a DrawList. The draw calls build
 * points in item coordinates and pass them through shared helpers for quads, convex fills, strokes
 * and soft edges, and all of these end in add_triangles. That step applies the current transform
 * and asks command_for whether the last command can be extended or a new one is needed. Transform,
 * filter and blend mode are read during each call, so a later change leaves recorded geometry as
 * it is. Commands keep the order of the calls.
 */
#include "engine/render/canvas.h"

#include <cmath>
#include <map>
#include <numbers>

namespace mv {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Positive when the points run clockwise on screen (y down): (0,0), (1,0), (1,1), (0,1) gives 1.
// Callers use just the sign, to treat both windings alike.
float signed_area(std::span<const Vec2> p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// A quarter turn that takes (1, 0) to (0, 1). With y down, the normals of a clockwise ring
// therefore point inward, which add_aa_fringe builds on.
Vec2 perp(Vec2 v) { return {-v.y, v.x}; }

// Miter normals of a polyline: unit-ish offsets whose length keeps the stroke width at joints.
std::vector<Vec2> join_normals(std::span<const Vec2> p, bool closed) {
    const std::size_t n = p.size();
    std::vector<Vec2> normals(n);
    auto seg_normal = [&](std::size_t i) { return perp((p[(i + 1) % n] - p[i]).normalized()); };
    for (std::size_t i = 0; i < n; ++i) {
        // An open line has no segment before its first point or after its last. Without these
        // flags the index wrap would bring in the segment that joins the two ends.
        const bool has_prev = closed || i > 0;
        const bool has_next = closed || i + 1 < n;
        const Vec2 prev = has_prev ? seg_normal((i + n - 1) % n) : Vec2{};
        const Vec2 next = has_next ? seg_normal(i) : Vec2{};
        if (!has_prev) { normals[i] = next; continue; }
        if (!has_next) { normals[i] = prev; continue; }
        Vec2 m = (prev + next).normalized();
        // The cosine of the angle between the joint's direction and the segment's normal. Dividing
        // by it keeps the offset 1 when measured across either segment: at a right angle d is
        // 0.707 and the joint normal is 1.414 long.
        const float d = m.dot(next);
        // Very sharp joints would shoot far out; cap the miter.
        normals[i] = d > 0.25f ? m / d : (d > 0.0f ? m * 4.0f : next);
    }
    return normals;
}

// Converts texture pixels to 0..1 coordinates: pixel 16 of a 64-wide texture gives 0.25. An axis
// of size zero gives 0 instead of a division by zero.
Vec2 uv_of(const TextureRef& t, Vec2 px) {
    const Vec2 size = t ? t->size() : Vec2{1, 1};
    return {size.x > 0 ? px.x / size.x : 0, size.y > 0 ? px.y / size.y : 0};
}

// The point is outside when it lies left of one edge and right of another, which holds for either
// winding. A point exactly on an edge counts as inside.
bool point_in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Ear clipping for simple polygons; convex ones come out as a fan.
std::vector<std::uint32_t> triangulate(std::span<const Vec2> p) {
    std::vector<std::uint32_t> out;
    const std::size_t n = p.size();
    if (n < 3) return out;
    std::vector<std::uint32_t> idx(n);
    for (std::size_t i = 0; i < n; ++i) idx[i] = static_cast<std::uint32_t>(i);
    // Multiplying by the winding sign lets the same corner test serve polygons listed in either
    // direction.
    const float orient = signed_area(p) >= 0 ? 1.0f : -1.0f;
    std::size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            const std::uint32_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i],
                                c = idx[(i + 1) % idx.size()];
            // A corner that turns inward or runs straight on cannot be an ear.
            if (cross(p[b] - p[a], p[c] - p[b]) * orient <= 0) continue;
            bool inside = false;
            // Another remaining corner inside or on the triangle means that cutting here could
            // cover area outside the polygon.
            for (std::uint32_t k : idx) {
                if (k == a || k == b || k == c) continue;
                if (point_in_triangle(p[k], p[a], p[b], p[c])) { inside = true; break; }
            }
            if (inside) continue;
            out.insert(out.end(), {a, b, c});
            // Corner b is cut off, so a and c become neighbours. Each pass removes one corner and
            // the search starts again.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate input: fan the rest rather than loop
    }
    // After normal clipping three corners are left and this adds the final triangle. Either way n
    // points give n - 2 triangles.
    for (std::size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}

}  // namespace

NineSlice NineSlice::pixels(float left, float top, float right, float bottom) {
    NineSlice s;
    s.source_left = s.target_left = left;
    s.source_top = s.target_top = top;
    s.source_right = s.target_right = right;
    s.source_bottom = s.target_bottom = bottom;
    return s;
}

// The size only turns fractions into pixels: a left border of 0.1 on a region 200 wide is 20
// pixels. `region` itself stays empty, so a caller using part of a texture sets it separately.
NineSlice NineSlice::ratios(Vec2 region_size, float left, float top, float right, float bottom,
                            float target_left, float target_top, float target_right,
                            float target_bottom) {
    NineSlice s;
    s.source_left = region_size.x * left;
    s.source_right = region_size.x * right;
    s.source_top = region_size.y * top;
    s.source_bottom = region_size.y * bottom;
    s.target_left = target_left;
    s.target_top = target_top;
    s.target_right = target_right;
    s.target_bottom = target_bottom;
    return s;
}

DrawCommand& Canvas::command_for(const TextureRef& texture, bool repeat) {
    // Plain shapes ignore the chosen filter, so changing it between two of them does not split the
    // batch.
    const TextureFilter filter = texture ? filter_ : TextureFilter::Linear;
    if (!list_.commands.empty()) {
        DrawCommand& last = list_.commands.back();
        // Only the last command can grow, because a command covers one unbroken run of indices.
        // Drawing with textures A, B, A makes three commands.
        if (last.texture == texture && last.filter == filter && last.blend == blend_ &&
            last.repeat == repeat)
            return last;
    }
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.filter = filter;
    cmd.blend = blend_;
    cmd.repeat = repeat;
    cmd.first_index = static_cast<std::uint32_t>(list_.indices.size());
    list_.commands.push_back(std::move(cmd));
    return list_.commands.back();
}

void Canvas::add_triangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                           const TextureRef& texture, bool repeat) {
    if (vertices.empty() || indices.empty()) return;
    // Plain white is no texture at all: such shapes batch with whatever comes next.
    DrawCommand& cmd = texture == white_texture() ? command_for(nullptr, false) : command_for(texture, repeat);
    // Callers number their vertices from 0. With 100 vertices already in the list, the quad 0 1 2
    // 0 2 3 is stored as 100 101 102 100 102 103.
    const auto base = static_cast<std::uint32_t>(list_.vertices.size());
    for (Vertex v : vertices) {
        // Transforming here means that shapes under different transforms can still share one
        // command.
        v.position = transform_.xform(v.position);
        list_.vertices.push_back(v);
    }
    for (std::uint32_t i : indices) list_.indices.push_back(base + i);
    cmd.index_count += static_cast<std::uint32_t>(indices.size());
}

// The corners must go round the quad in order, since both triangles share the diagonal from corner
// 0 to corner 2.
void Canvas::add_quad(const Vec2 (&p)[4], const Vec2 (&uv)[4], const Color& color,
                      const TextureRef& texture, bool repeat) {
    const std::uint32_t c = pack_rgba8(color);
    const Vertex v[4] = {{p[0], uv[0], c}, {p[1], uv[1], c}, {p[2], uv[2], c}, {p[3], uv[3], c}};
    static constexpr std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    add_triangles(v, idx, texture, repeat);
}

// Fans out from the first point, which covers the right area only for convex outlines;
// draw_polygon handles the others through triangulate.
void Canvas::fill_convex(std::span<const Vec2> points, const Color& color) {
    if (points.size() < 3) return;
    std::vector<Vertex> v;
    v.reserve(points.size());
    const std::uint32_t c = pack_rgba8(color);
    for (Vec2 p : points) v.push_back({p, {}, c});
    std::vector<std::uint32_t> idx;
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) idx.insert(idx.end(), {0, i, i + 1});
    add_triangles(v, idx, nullptr);
}

void Canvas::add_aa_fringe(std::span<const Vec2> ring, const Color& color, float width) {
    // `width` > 0 grows outward from the ring, fading to transparent.
    const std::size_t n = ring.size();
    if (n < 3) return;
    const float orient = signed_area(ring) >= 0 ? 1.0f : -1.0f;
    const std::vector<Vec2> normals = join_normals(ring, true);
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    const std::uint32_t inner = pack_rgba8(color), outer = pack_rgba8(color.with_alpha(0));
    for (std::size_t i = 0; i < n; ++i) {
        v.push_back({ring[i], {}, inner});
        // The normals point inward on a clockwise ring and outward on the other winding. The
        // orientation sign cancels this, so a positive width moves the outer point away from the
        // shape in both cases.
        v.push_back({ring[i] - normals[i] * (width * orient), {}, outer});
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        // Vertex 2i lies on the ring and 2i + 1 is its transparent partner. Two triangles fill the
        // band along each edge, and the last edge wraps round to point 0.
        idx.insert(idx.end(), {2 * i, 2 * i + 1, 2 * j + 1, 2 * i, 2 * j + 1, 2 * j});
    }
    add_triangles(v, idx, nullptr);
}

// Places a row of vertices across the line at each point and joins neighbouring rows with quads.
// The line is centred on the points, half its width to each side.
void Canvas::stroke(std::span<const Vec2> p, bool closed, const Color& color, float width,
                    bool antialiased) {
    const std::size_t n = p.size();
    if (n < 2) return;
    if (width < 0) width = 1.0f;
    const std::vector<Vec2> normals = join_normals(p, closed);
    const std::uint32_t solid = pack_rgba8(color), clear = pack_rgba8(color.with_alpha(0));
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    // Antialiasing takes half a unit from the solid core and fades out half a unit beyond the true
    // edge. A width of 3 is solid to 1 and clear at 2; a width of 1 has no solid core, just the
    // fade.
    const float core = antialiased ? std::max(0.0f, width * 0.5f - 0.5f) : width * 0.5f;
    const float edge = width * 0.5f + 0.5f;
    const std::uint32_t per = antialiased ? 4 : 2;
    for (std::size_t i = 0; i < n; ++i) {
        // The vertices must run from one side of the line to the other, because the index loop
        // below joins neighbours in this order.
        if (antialiased) v.push_back({p[i] + normals[i] * edge, {}, clear});
        v.push_back({p[i] + normals[i] * core, {}, solid});
        v.push_back({p[i] - normals[i] * core, {}, solid});
        if (antialiased) v.push_back({p[i] - normals[i] * edge, {}, clear});
    }
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t s = 0; s < segments; ++s) {
        const auto a = static_cast<std::uint32_t>(s * per);
        const auto b = static_cast<std::uint32_t>(((s + 1) % n) * per);
        // A row of 4 vertices gives three strips (fade, core, fade) and a row of 2 gives one. For
        // segment 1 of an antialiased line, a is 4 and b is 8.
        for (std::uint32_t k = 0; k + 1 < per; ++k)
            idx.insert(idx.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
    }
    add_triangles(v, idx, nullptr);
}

void Canvas::draw_rect(const Rect2& rect, const Color& color, bool filled, float width,
                       bool antialiased) {
    const Vec2 a = rect.position, b = rect.end();
    const Vec2 corners[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
    if (filled) {
        // UVs span the rect, for programs drawn over plain rects.
        static const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        add_quad(corners, uv, color, nullptr);
        // The fill keeps its exact size and the soft edge lies one unit outside it.
        if (antialiased) add_aa_fringe(corners, color, 1.0f);
        return;
    }
    // The outline is centred on the rect's edge: a width of 4 reaches 2 units outside and 2
    // inside.
    stroke(corners, true, color, width, antialiased);
}

void Canvas::draw_line(Vec2 from, Vec2 to, const Color& color, float width, bool antialiased) {
    const Vec2 pts[2] = {from, to};
    stroke(pts, false, color, width, antialiased);
}

void Canvas::draw_polyline(std::span<const Vec2> points, const Color& color, float width,
                           bool antialiased, bool closed) {
    stroke(points, closed, color, width, antialiased);
}

void Canvas::draw_polygon(std::span<const Vec2> points, std::span<const Color> colors,
                          std::span<const Vec2> uvs, const TextureRef& texture) {
    if (points.size() < 3 || colors.empty()) return;
    std::vector<Vertex> v;
    v.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Any colour count other than one per point means that the first colour is used
        // throughout.
        const Color& c = colors.size() == points.size() ? colors[i] : colors[0];
        const Vec2 uv = uvs.size() == points.size() ? uvs[i] : Vec2{};
        v.push_back({points[i], uv, pack_rgba8(c)});
    }
    // Without one UV per point the texture is dropped and the polygon is drawn in plain colours.
    add_triangles(v, triangulate(points), uvs.size() == points.size() ? texture : nullptr);
}

void Canvas::draw_colored_polygon(std::span<const Vec2> points, const Color& color) {
    const Color c[1] = {color};
    draw_polygon(points, c);
}

void Canvas::draw_circle(Vec2 center, float radius, const Color& color, bool filled, float width,
                         bool antialiased, int segments) {
    if (radius <= 0) return;
    // About one segment for every 4 units of circumference, within 16 to 128: a radius of 40 gives
    // 63, a radius of 100 is held at 128. A positive count from the caller is taken as it is.
    if (segments <= 0) segments = std::clamp(static_cast<int>(std::lround(2 * kPi * radius / 4)), 16, 128);
    std::vector<Vec2> ring(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float t = 2 * kPi * i / segments;
        ring[i] = center + Vec2{std::cos(t), std::sin(t)} * radius;
    }
    if (filled) {
        fill_convex(ring, color);
        if (antialiased) add_aa_fringe(ring, color, 1.0f);
    } else {
        stroke(ring, true, color, width, antialiased);
    }
}

void Canvas::draw_arc(Vec2 center, float radius, float start_angle, float end_angle, int segments,
                      const Color& color, float width, bool antialiased) {
    segments = std::max(1, segments);
    // One more point than segments, because both ends of the arc are included.
    std::vector<Vec2> pts(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const float t = start_angle + (end_angle - start_angle) * i / segments;
        pts[i] = center + Vec2{std::cos(t), std::sin(t)} * radius;
    }
    // A whole turn closes on itself without a seam.
    const bool full = std::fabs(end_angle - start_angle) >= 2 * kPi - 1e-4f;
    // The last point of a full turn falls on the first. Kept, it would add a closing segment with
    // practically no length, and so no reliable direction for the joint.
    if (full) pts.pop_back();
    stroke(pts, full, color, width, antialiased);
}

namespace {

// Clockwise on screen (y down), starting at the top-left corner's arc.
std::vector<Vec2> rounded_outline(const Rect2& r, const float (&radius)[4], int detail) {
    // Receives 4 * (detail + 1) points whatever the radii; a radius of 0 repeats the corner
    // itself. draw_flat_box relies on this to pair two outlines point by point.
    std::vector<Vec2> out;
    // Half the shorter side is the limit, so that neighbouring arcs cannot overlap: a 100 × 40 box
    // turns a radius of 30 into 20.
    const float max_r = std::max(0.0f, std::min(r.size.x, r.size.y) * 0.5f);
    const Vec2 a = r.position, b = r.end();
    const Vec2 centres[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
    const Vec2 inward[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int c = 0; c < 4; ++c) {
        const float rad = std::clamp(radius[c], 0.0f, max_r);
        const Vec2 centre = centres[c] + inward[c] * rad;
        // Each corner's arc starts a quarter turn after the one before. The top-left arc runs from
        // pointing left to pointing up, where the straight top edge begins.
        const float start = kPi + c * kPi * 0.5f;
        for (int i = 0; i <= detail; ++i) {
            const float t = start + (kPi * 0.5f) * i / detail;
            out.push_back(centre + Vec2{std::cos(t), std::sin(t)} * rad);
        }
    }
    return out;
}

}  // namespace

void Canvas::draw_flat_box(const Rect2& rect, const FlatBox& box) {
    if (!rect.has_area()) return;
    const int detail = std::max(1, box.corner_detail);
    const std::vector<Vec2> outer = rounded_outline(rect, box.radius, detail);
    // The shadow is recorded first, ahead of the fill and border. Without a size or an offset it
    // would have the same outline as the box, so it is left out.
    if (box.shadow.a > 0 && (box.shadow_size > 0 || box.shadow_offset != Vec2{})) {
        std::vector<Vec2> shade = outer;
        for (Vec2& p : shade) p += box.shadow_offset;
        fill_convex(shade, box.shadow);
        // The shadow is solid over the whole moved outline and fades out over shadow_size beyond
        // it.
        if (box.shadow_size > 0) add_aa_fringe(shade, box.shadow, box.shadow_size);
    }
    const bool has_border = box.border.a > 0 && (box.border_left > 0 || box.border_top > 0 ||
                                                 box.border_right > 0 || box.border_bottom > 0);
    // With no visible border the fill takes the full outline and its own soft edge.
    if (!has_border) {
        if (!box.draw_fill) return;
        fill_convex(outer, box.fill);
        if (box.antialiased) add_aa_fringe(outer, box.fill, 1.0f);
        return;
    }
    const Rect2 inner_rect{rect.position + Vec2{box.border_left, box.border_top},
                           rect.size - Vec2{box.border_left + box.border_right,
                                            box.border_top + box.border_bottom}};
    // Each inner radius loses the wider of the two borders that meet there, down to a square
    // corner: a radius of 8 between borders of 2 and 4 leaves 4.
    const float inner_radius[4] = {
        std::max(0.0f, box.radius[0] - std::max(box.border_left, box.border_top)),
        std::max(0.0f, box.radius[1] - std::max(box.border_right, box.border_top)),
        std::max(0.0f, box.radius[2] - std::max(box.border_right, box.border_bottom)),
        std::max(0.0f, box.radius[3] - std::max(box.border_left, box.border_bottom))};
    // Borders wider than the box would give a negative size. Clamped to zero, the inner outline
    // collapses and the fill is skipped.
    const Rect2 safe_inner{inner_rect.position, {std::max(0.0f, inner_rect.size.x),
                                                 std::max(0.0f, inner_rect.size.y)}};
    const std::vector<Vec2> inner = rounded_outline(safe_inner, inner_radius, detail);
    if (box.draw_fill && safe_inner.has_area()) fill_convex(inner, box.fill);
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    const std::uint32_t c = pack_rgba8(box.border);
    const std::size_t n = outer.size();
    for (std::size_t i = 0; i < n; ++i) {
        v.push_back({outer[i], {}, c});
        // Even vertices lie on the outer outline, odd ones on the inner. The pairing holds because
        // both were built with the same detail.
        v.push_back({inner[i], {}, c});
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        idx.insert(idx.end(), {2 * i, 2 * j, 2 * j + 1, 2 * i, 2 * j + 1, 2 * i + 1});
    }
    add_triangles(v, idx, nullptr);
    // Only the outer edge is softened; inside, the border and the fill meet along the same points.
    if (box.antialiased) add_aa_fringe(outer, box.border, 1.0f);
}

void Canvas::draw_texture(const TextureRef& texture, Vec2 position, const Color& modulate) {
    if (!texture) return;
    draw_texture_rect(texture, {position, texture->size()}, false, modulate);
}

void Canvas::draw_texture_rect(const TextureRef& texture, const Rect2& rect, bool tile,
                               const Color& modulate) {
    if (!texture || !rect.has_area()) return;
    const Vec2 a = rect.position, b = rect.end();
    const Vec2 p[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
    // Tiling runs the coordinates past 1: a rect 100 wide over a 32-pixel texture spans 3.125
    // copies. This needs the repeat flag, which is passed on below.
    const Vec2 m = tile ? Vec2{rect.size.x / texture->size().x, rect.size.y / texture->size().y} : Vec2{1, 1};
    const Vec2 uv[4] = {{0, 0}, {m.x, 0}, m, {0, m.y}};
    add_quad(p, uv, modulate, texture, tile);
}

void Canvas::draw_texture_rect_region(const TextureRef& texture, const Rect2& rect,
                                      const Rect2& region, const Color& modulate) {
    if (!texture || !rect.has_area()) return;
    const Vec2 a = rect.position, b = rect.end();
    const Vec2 p[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
    const Vec2 ua = uv_of(texture, region.position), ub = uv_of(texture, region.end());
    const Vec2 uv[4] = {ua, {ub.x, ua.y}, ub, {ua.x, ub.y}};
    add_quad(p, uv, modulate, texture);
}

void Canvas::draw_nine_slice(const TextureRef& texture, const Rect2& rect, const NineSlice& s,
                             const Color& modulate) {
    if (!texture || !rect.has_area()) return;
    const Rect2 region = s.region.has_area() ? s.region : Rect2{{0, 0}, texture->size()};
    // Borders wider than the target shrink together, keeping their proportions.
    float tl = s.target_left, tr = s.target_right, tt = s.target_top, tb = s.target_bottom;
    // Target borders of 30 and 10 in a rect 20 wide are scaled by 0.5 to 15 and 5, which leaves no
    // middle column.
    if (tl + tr > rect.size.x && tl + tr > 0) {
        const float k = rect.size.x / (tl + tr);
        tl *= k;
        tr *= k;
    }
    if (tt + tb > rect.size.y && tt + tb > 0) {
        const float k = rect.size.y / (tt + tb);
        tt *= k;
        tb *= k;
    }
    const float xs[4] = {rect.position.x, rect.position.x + tl, rect.end().x - tr, rect.end().x};
    const float ys[4] = {rect.position.y, rect.position.y + tt, rect.end().y - tb, rect.end().y};
    // The source cuts are not scaled with the target, so a shrunken corner still shows its whole
    // image.
    const float us[4] = {region.position.x, region.position.x + s.source_left,
                         region.end().x - s.source_right, region.end().x};
    const float vs[4] = {region.position.y, region.position.y + s.source_top,
                         region.end().y - s.source_bottom, region.end().y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !s.draw_center) continue;
            // Skips cells with no extent, such as the column of a zero border or a middle squeezed
            // out above.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            const Vec2 p[4] = {{xs[col], ys[row]}, {xs[col + 1], ys[row]},
                               {xs[col + 1], ys[row + 1]}, {xs[col], ys[row + 1]}};
            const Vec2 ua = uv_of(texture, {us[col], vs[row]});
            const Vec2 ub = uv_of(texture, {us[col + 1], vs[row + 1]});
            const Vec2 uv[4] = {ua, {ub.x, ua.y}, ub, {ua.x, ub.y}};
            add_quad(p, uv, modulate, texture);
        }
    }
}

void Canvas::draw_gradient(const Rect2& rect, const Gradient& gradient, bool vertical) {
    // Ramps are cached by their stops so a gradient drawn every frame is built once.
    static std::map<std::vector<float>, TextureRef> ramps;
    // The direction is part of the key, because the same stops need a different texture when they
    // run downwards.
    std::vector<float> key{vertical ? 1.0f : 0.0f};
    for (const auto& s : gradient.stops) key.insert(key.end(), {s.offset, s.color.r, s.color.g, s.color.b, s.color.a});
    // A new key creates an empty entry, which the next line fills. The map is shared by all
    // canvases and its entries stay until the program ends.
    TextureRef& ramp = ramps[key];
    if (!ramp) ramp = make_gradient_texture(gradient, 256, vertical);
    draw_gradient(rect, ramp, vertical);
}

void Canvas::draw_gradient(const Rect2& rect, const TextureRef& ramp, bool vertical) {
    if (!ramp) return;
    const TextureFilter old = filter_;
    // command_for reads filter_ while the rect is recorded, so it is switched for this draw and
    // then put back for the caller's later draws.
    filter_ = TextureFilter::Linear;
    // Half a texel in from each end, so the first and last stops are reached exactly.
    const Vec2 size = ramp->size();
    // A ramp 256 long is read from 0.5 to 255.5, the centres of its first and last texels. The
    // other axis uses the full size.
    const Rect2 region = vertical ? Rect2{0, 0.5f, size.x, size.y - 1} : Rect2{0.5f, 0, size.x - 1, size.y};
    draw_texture_rect_region(ramp, rect, region);
    filter_ = old;
}

}  // namespace mv
