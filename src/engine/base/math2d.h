/*
 * Provides vectors, rectangles, colours and an affine transform stored as two basis columns and an
 * origin. Points pass through xform, directions through basis_xform, and products of transforms
 * apply the right operand first. Operations return new values, apart from the compound
 * assignments, and much of the arithmetic is constexpr.
 */
#pragma once

#include <algorithm>
#include <cmath>

// Small 2D value types shared by the scene, GUI, animation and drawing code. Canvas units, y down.
namespace mv {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for comparing distances against a squared limit.
    constexpr float length_squared() const { return x * x + y * y; }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    float distance_to(Vec2 o) const { return (*this - o).length(); }
    // A zero vector is returned as zero rather than divided by its own length.
    Vec2 normalized() const {
        const float l = length();
        return l > 0.0f ? *this / l : Vec2{};
    }
    // With y down, a positive angle turns clockwise on screen: (1,0) by a quarter turn becomes
    // (0,1).
    Vec2 rotated(float radians) const {
        const float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    // Works per component, so the result can mix both inputs: (1,5) and (3,2) give (3,5). The
    // rectangle code builds its corners this way.
    constexpr Vec2 max(Vec2 o) const { return {std::max(x, o.x), std::max(y, o.y)}; }
    constexpr Vec2 min(Vec2 o) const { return {std::min(x, o.x), std::min(y, o.y)}; }
    Vec2 round() const { return {std::round(x), std::round(y)}; }
};

struct Rect2 {
    Vec2 position;
    Vec2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
    constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}

    constexpr Vec2 end() const { return position + size; }
    constexpr Vec2 center() const { return position + size * 0.5f; }
    // Two negative sides multiply to a positive area, so use has_area to test for emptiness.
    constexpr float area() const { return size.x * size.y; }
    constexpr bool has_area() const { return size.x > 0.0f && size.y > 0.0f; }
    // Half-open, so two rects that share an edge never both contain a point on it.
    constexpr bool has_point(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    // Strict comparisons: rectangles that only share an edge do not intersect. A zero-sized one
    // strictly inside another does count here, although intersection then returns no area.
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.end().x && o.position.x < end().x && position.y < o.end().y &&
               o.position.y < end().y;
    }
    // The larger start and smaller end bound the overlap; where they meet or cross, the size is
    // set to zero so it cannot come out negative.
    constexpr Rect2 intersection(const Rect2& o) const {
        const Vec2 a = position.max(o.position);
        const Vec2 b = end().min(o.end());
        if (b.x <= a.x || b.y <= a.y) return Rect2(a, Vec2{});
        return Rect2(a, b - a);
    }
    // Spans both inputs without skipping empty ones, so a zero-sized rectangle still pulls the
    // bounds to its position.
    constexpr Rect2 merge(const Rect2& o) const {
        const Vec2 a = position.min(o.position);
        return Rect2(a, end().max(o.end()) - a);
    }
    // The size changes by twice `by` because both opposite sides move; a negative value shrinks.
    constexpr Rect2 grow(float by) const {
        return Rect2(position - Vec2(by, by), size + Vec2(by * 2, by * 2));
    }
    constexpr bool operator==(const Rect2&) const = default;
};

// Affine transform: columns x, y (basis) and origin. Maps p to x * p.x + y * p.y + origin.
struct Transform2D {
    // Where the unit x axis, the unit y axis and the point (0,0) land; the defaults form the
    // identity.
    Vec2 x{1.0f, 0.0f};
    Vec2 y{0.0f, 1.0f};
    Vec2 origin;

    static Transform2D translation(Vec2 t) { return {{1, 0}, {0, 1}, t}; }
    static Transform2D rotation(float radians) {
        const float c = std::cos(radians), s = std::sin(radians);
        return {{c, s}, {-s, c}, {}};
    }
    static Transform2D scaling(Vec2 s) { return {{s.x, 0}, {0, s.y}, {}}; }

    constexpr Vec2 xform(Vec2 p) const { return x * p.x + y * p.y + origin; }
    constexpr Vec2 basis_xform(Vec2 v) const { return x * v.x + y * v.y; }
    // The columns of `o` are directions and go through the basis alone, while its origin is a
    // point and also takes this origin.
    constexpr Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }
    constexpr float determinant() const { return x.x * y.y - x.y * y.x; }
    Transform2D affine_inverse() const {
        const float det = determinant();
        // A zero determinant cannot be inverted, so the identity comes back and the caller must
        // check determinant itself if that matters.
        if (det == 0.0f) return {};
        const float inv = 1.0f / det;
        Transform2D r{{y.y * inv, -x.y * inv}, {-y.x * inv, x.x * inv}, {}};
        // Needs the inverted basis already in `r`. For scale 4 and origin (8,0) the basis becomes
        // 0.25 and the origin (-2,0), so (8,0) maps back to (0,0).
        r.origin = -r.basis_xform(origin);
        return r;
    }
    // Bounding box of a transformed rect.
    Rect2 xform(const Rect2& r) const {
        // All four corners are needed, since rotation can make any of them the extreme one. A 4x2
        // rectangle at the origin turned a quarter gives corners (0,0), (0,4), (-2,4) and (-2,0),
        // so the box is (-2,0) size 2x4.
        const Vec2 a = xform(r.position), b = xform(Vec2(r.end().x, r.position.y)),
                   c = xform(r.end()), d = xform(Vec2(r.position.x, r.end().y));
        const Vec2 lo = a.min(b).min(c).min(d), hi = a.max(b).max(c).max(d);
        return Rect2(lo, hi - lo);
    }
    // Column lengths carry no sign, so a mirrored axis reports a positive scale.
    Vec2 get_scale() const { return {x.length(), y.length()}; }
    // Angle of the x column alone, in -pi..pi. Mirroring x therefore reads as a half turn:
    // scaling(-1,1) gives pi.
    float get_rotation() const { return std::atan2(x.y, x.x); }
    constexpr bool operator==(const Transform2D&) const = default;
};

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // 0xRRGGBB or 0xRRGGBBAA written as a hex literal.
    static constexpr Color hex_rgb(unsigned rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
                alpha};
    }
    // Multiplies per channel, alpha included, so white leaves the other colour unchanged.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace mv
