#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/math2d.h"

namespace mv {

// Whole-pixel rectangle of an image.
struct Rect2i {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool has_area() const { return w > 0 && h > 0; }
    constexpr bool operator==(const Rect2i&) const = default;
};

// A colour as bytes R, G, B, A in memory order (little-endian word).
inline std::uint32_t pack_rgba8(const Color& c) {
    auto b = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

inline Color lerp_color(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

enum class ImageFormat { Rgba8, L8, Rgb8 };

// Frees what decoding left in the calling thread's storage (the decoder's error text); worker
// threads call it before they end.
void release_decoder_thread_state();
enum class ResizeFilter { Nearest, Bilinear };

// A CPU-side picture: tightly packed rows, top row first. RGBA8 is straight (not premultiplied)
// alpha; L8 is one channel (masks, glyph coverage), read as white with that alpha; RGB8 is an
// opaque picture, read with alpha 1.
class Image {
public:
    Image() = default;
    Image(int width, int height, ImageFormat format = ImageFormat::Rgba8);

    // PNG (or anything SDL_image decodes) from a file or from memory; SVG files are rasterised at
    // their own size. Grey pictures without transparency (masks, depth maps) load as L8, other
    // pictures without an alpha channel or a colour key as RGB8, the rest as RGBA8. Missing or
    // corrupt data gives nullopt, never a partial image.
    static std::optional<Image> load(const std::string& path);
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes);
    // An SVG rasterised at width × height (0 for one of them keeps the aspect ratio).
    static std::optional<Image> load_svg(const std::string& path, int width, int height);
    bool save_png(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    ImageFormat format() const { return format_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    int bytes_per_pixel() const {
        return format_ == ImageFormat::Rgba8 ? 4 : format_ == ImageFormat::Rgb8 ? 3 : 1;
    }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::size_t byte_size() const { return pixels_.size(); }

    // Out-of-range reads give transparent black; out-of-range writes are ignored.
    Color get_pixel(int x, int y) const;
    void set_pixel(int x, int y, const Color& color);
    void fill(const Color& color);

    // Bounding box of pixels that are not fully transparent (L8: not zero); empty when none.
    Rect2i used_rect() const;
    // The part of `rect` inside the image.
    Image crop(Rect2i rect) const;
    Image resized(int width, int height, ResizeFilter filter) const;
    // Half the size (odd sizes round up), each pixel the average of the two by two it covers;
    // colours weighted by their alpha, so transparent pixels lend no colour to edges.
    Image halved() const;
    Image converted(ImageFormat format) const;
    // Copies (replacing, not blending) `src_rect` of `src` to (dx, dy), clipped on both sides.
    void blit(const Image& src, Rect2i src_rect, int dx, int dy);
    // Replaces the 4-connected region of pixels equal to the one at (x, y) with `color`.
    void flood_fill(int x, int y, const Color& color);

    bool operator==(const Image&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    ImageFormat format_ = ImageFormat::Rgba8;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace mv
