/*
 * Supplies float value types for 2D points, rectangles, colours and affine transforms, plus an
 * integer rectangle. Transform2D maps Vec2 values and composes with operator*, where the right
 * operand acts first. Some degenerate inputs have fixed answers: normalizing a zero vector gives
 * zero, disjoint rectangles intersect in a zero size, and a singular transform inverts to the
 * identity.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    constexpr Vec2 operator/(Vec2 o) const { return {x / o.x, y / o.y}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Z part of the 3D cross product: positive when `o` lies on the side reached by turning from
    // +x towards +y, zero when the two are parallel.
    float cross(Vec2 o) const { return x * o.y - y * o.x; }
    // The length test avoids 0/0, so a zero vector stays zero instead of becoming NaN.
    Vec2 normalized() const {
        const float l = length();
        return l > 0.0f ? Vec2{x / l, y / l} : Vec2{};
    }
    Vec2 rounded() const { return {std::round(x), std::round(y)}; }
    float distance_to(Vec2 o) const { return (*this - o).length(); }
};

struct Rect2 {
    Vec2 position;
    Vec2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
    constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}

    constexpr Vec2 end() const { return position + size; }
    constexpr Vec2 center() const { return position + size * 0.5f; }
    constexpr bool has_area() const { return size.x > 0.0f && size.y > 0.0f; }
    // Left and top edges are inside, right and bottom are not, so tiles that share an edge do not
    // both claim a point on it.
    constexpr bool has_point(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    // Takes the larger of the starts and the smaller of the ends: (0,0) size 10x10 with (6,4) size
    // 10x10 gives (6,4) size 4x6. Rectangles that only touch give zero size, so test the result
    // with has_area.
    Rect2 intersection(const Rect2& o) const {
        const Vec2 a{std::max(position.x, o.position.x), std::max(position.y, o.position.y)};
        const Vec2 b{std::min(end().x, o.end().x), std::min(end().y, o.end().y)};
        if (b.x <= a.x || b.y <= a.y) return {a, {0.0f, 0.0f}};
        return {a, b - a};
    }
    // Empty rectangles count as well: merging with a zero-sized one at the origin stretches the
    // result to reach the origin.
    Rect2 merge(const Rect2& o) const {
        const Vec2 a{std::min(position.x, o.position.x), std::min(position.y, o.position.y)};
        const Vec2 b{std::max(end().x, o.end().x), std::max(end().y, o.end().y)};
        return {a, b - a};
    }
    // Moves all four sides out, so the size grows by twice `by`: (10,10) size 20x20 grown by 5 is
    // (5,5) size 30x30. A negative value shrinks and can leave a negative size, for which has_area
    // is false.
    Rect2 grown(float by) const { return {position - Vec2{by, by}, size + Vec2{by * 2, by * 2}}; }
    constexpr bool operator==(const Rect2&) const = default;
};

// Whole-pixel rectangle for images and windows.
struct Rect2i {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool has_area() const { return w > 0 && h > 0; }
    constexpr bool operator==(const Rect2i&) const = default;
};

// Straight (not premultiplied) RGBA in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // "#rrggbb" or "#rrggbbaa" (the '#' optional); anything else gives opaque black.
    static Color hex(const char* text);
    // Red is in the top byte and alpha in the lowest, the reverse of the number to_abgr8 returns.
    static constexpr Color from_rgba8(std::uint32_t rgba) {
        return {((rgba >> 24) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f,
                ((rgba >> 8) & 0xff) / 255.0f, (rgba & 0xff) / 255.0f};
    }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    // t is not clamped, so values outside 0..1 extrapolate.
    constexpr Color lerp(const Color& o, float t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    // Packed as bytes R, G, B, A in memory order.
    std::uint32_t to_abgr8() const {
        // Clamping comes first so an overbright channel cannot spill into its neighbour's bits;
        // 0.5 becomes 127.5 and rounds to 128.
        auto c = [](float v) {
            return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
    }
    constexpr bool operator==(const Color&) const = default;
};

// Shifts in four bits per digit and picks the layout by digit count at the end. "#ff8000" collects
// 0xff8000, then gains an opaque alpha byte to become 0xff8000ff.
inline Color Color::hex(const char* text) {
    if (!text) return {0, 0, 0, 1};
    if (*text == '#') ++text;
    std::uint32_t value = 0;
    int digits = 0;
    for (; text[digits] != '\0'; ++digits) {
        const char ch = text[digits];
        int d = -1;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        // Stops at a ninth digit, before the shift could push the first ones out of `value`.
        if (d < 0 || digits >= 8) return {0, 0, 0, 1};
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    if (digits == 6) return from_rgba8((value << 8) | 0xff);
    if (digits == 8) return from_rgba8(value);
    return {0, 0, 0, 1};
}

// Affine 2D transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static Transform2D translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Transform2D scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Turns +x towards +y: a quarter turn takes (1,0) to (0,1).
    static Transform2D rotation(float radians) {
        const float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translate, then rotate and scale about `pivot` (in local units).
    static Transform2D make(Vec2 position, float radians, Vec2 scale, Vec2 pivot = {}) {
        // Read right to left: the pivot moves to the origin, is scaled and rotated there, then
        // lands at position + pivot. With position (100,50), pivot (8,8), no rotation and scale 2,
        // (8,8) goes to (108,58) and (0,0) to (92,42).
        return translation(position + pivot) * rotation(radians) * scaling(scale) *
               translation(-pivot);
    }

    Vec2 xform(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, as fits directions and sizes rather than points.
    Vec2 basis_xform(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Applies `o` first, then this: translation(10,0) * scaling(2,2) takes (1,0) to (12,0), while
    // the other order gives (22,0).
    Transform2D operator*(const Transform2D& o) const {
        return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d,        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Transform2D inverse() const {
        const float det = a * d - b * c;
        // A transform that flattens the plane has no inverse; callers get the identity, with no
        // sign of failure.
        if (det == 0.0f) return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset is undone through the inverted basis: for scale 2 and tx 10, ia is 0.5 and
        // the new tx is -5, so 20 maps back to 5.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Vec2 origin() const { return {tx, ty}; }
    // Lengths of the two transformed axes, so mirroring is lost: scaling(-2,3) reports (2,3).
    Vec2 scale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
    // True when the transform keeps axis-aligned rectangles axis-aligned.
    bool axis_aligned() const { return b == 0.0f && c == 0.0f; }
    bool operator==(const Transform2D&) const = default;
};

}  // namespace mv
