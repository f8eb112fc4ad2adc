/*
 * Loads, saves and edits pictures held as tightly packed bytes in one of three formats. File and
 * memory decoding both end in from_surface(), which takes over the SDL surface, chooses the format
 * and frees the surface on every path. The editing methods work directly on the bytes, with a
 * pixel's offset being (y * width + x) * bytes per pixel. A one-channel picture holds alpha, so
 * conversions to and from it carry only that. Methods returning an Image leave the source
 * untouched, while set_pixel(), fill(), blit() and flood_fill() change it in place.
 */
#include "engine/image/image.h"

#include <SDL.h>
#include <SDL_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cmath>
#include <cstring>
#include <string_view>

namespace mv {
namespace {

std::uint8_t to_byte(float v) {
    // Rounds to the nearest byte, so 0.5 becomes 128, and clamps first because a value outside 0
    // to 1 would wrap in the cast.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A grey picture without transparency (masks, depth maps) as one channel: a quarter of the
// memory. Null when the surface is anything else.
std::optional<Image> grey_from_surface(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    if (f->BitsPerPixel != 8 || !f->palette || surface->w <= 0 || surface->h <= 0)
        return std::nullopt;
    Uint32 key = 0;
    // SDL returns 0 when a colour key is set. That is transparency, which one channel of grey
    // could not keep beside the grey itself.
    if (SDL_GetColorKey(surface, &key) == 0)
        return std::nullopt;
    const SDL_Palette* palette = f->palette;
    // The whole palette is checked, not just the entries in use, so a single coloured or
    // translucent entry sends the picture down the other paths.
    for (int i = 0; i < palette->ncolors; ++i) {
        const SDL_Color& c = palette->colors[i];
        if (c.r != c.g || c.g != c.b || c.a != 255)
            return std::nullopt;
    }
    if (SDL_LockSurface(surface) != 0)
        return std::nullopt;
    Image grey(surface->w, surface->h, ImageFormat::L8);
    const auto* src = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        // SDL rows may be padded, so the source steps by pitch while the packed output steps by
        // width.
        const std::uint8_t* row = src + static_cast<std::size_t>(y) * surface->pitch;
        std::uint8_t* out = grey.data() + static_cast<std::size_t>(y) * surface->w;
        // The palette may hold fewer than 256 colours; an index past its end becomes 0 instead of
        // reading beyond the array.
        for (int x = 0; x < surface->w; ++x)
            out[x] = row[x] < palette->ncolors ? palette->colors[row[x]].r : 0;
    }
    SDL_UnlockSurface(surface);
    return grey;
}

// Takes ownership of `surface`; grey pictures stay one channel, the rest become RGBA bytes in
// memory order.
std::optional<Image> from_surface(SDL_Surface* surface) {
    // A failed decode arrives here as null, so callers can pass the loader's result straight in.
    if (!surface)
        return std::nullopt;
    if (std::optional<Image> grey = grey_from_surface(surface)) {
        SDL_FreeSurface(surface);
        return grey;
    }
    // Straight into our pixels where no colour key or palette needs SDL's surface conversion:
    // a big picture then never has a third copy (4036 x 2271 is 37 MB a copy). Without an alpha
    // channel it stays three bytes a pixel (27 MB).
    Uint32 key = 0;
    // SDL_GetColorKey() is non-zero when no key is set. The lock comes last in the chain, so it is
    // taken only when the block that unlocks it is entered.
    if (!surface->format->palette && SDL_GetColorKey(surface, &key) != 0 && surface->w > 0 &&
        surface->h > 0 && SDL_LockSurface(surface) == 0) {
        const bool opaque = surface->format->Amask == 0;
        Image direct(surface->w, surface->h, opaque ? ImageFormat::Rgb8 : ImageFormat::Rgba8);
        const bool ok = SDL_ConvertPixels(
                            surface->w, surface->h, surface->format->format, surface->pixels,
                            surface->pitch, opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32,
                            direct.data(), surface->w * direct.bytes_per_pixel()) == 0;
        SDL_UnlockSurface(surface);
        // When the direct conversion fails, the surface is still owned here and falls through to
        // SDL's own conversion.
        if (ok) {
            SDL_FreeSurface(surface);
            return direct;
        }
    }
    // Palette and colour-key pictures come this way too; the result is a new surface, so the old
    // one is freed whether or not the conversion worked.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba)
        return std::nullopt;
    std::optional<Image> result;
    if (rgba->w > 0 && rgba->h > 0 && SDL_LockSurface(rgba) == 0) {
        result.emplace(rgba->w, rgba->h, ImageFormat::Rgba8);
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        // Copied row by row because the surface's pitch need not equal width * 4.
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(result->data() + static_cast<std::size_t>(y) * rgba->w * 4,
                        src + static_cast<std::size_t>(y) * rgba->pitch,
                        static_cast<std::size_t>(rgba->w) * 4);
        }
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return result;
}

// Picture buffers of a megabyte or more (decodes, parts cut from them, halved copies on their way
// to the GPU) get mappings of their own, given back to the system when freed. glibc otherwise
// raises its mapping threshold after the first big free, and the buffers after it land in the
// heap, which keeps their pages for the run.
void map_big_buffers_apart() {
#if defined(__GLIBC__)
    // The static makes mallopt() run once however many pictures are loaded. Setting the threshold
    // by hand (1 << 20 is one megabyte) also stops glibc from adjusting it.
    static const bool set = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;
    (void)set;
#endif
}

bool has_svg_extension(const std::string& path) {
    // Ignores case, and needs at least one character before the extension.
    return path.size() > 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

}  // namespace

void release_decoder_thread_state() {
    // SDL does this itself for threads it created; other threads have to ask for it.
    SDL_TLSCleanup();
}

Image::Image(int width, int height, ImageFormat format)
    : width_(std::max(0, width)), height_(std::max(0, height)), format_(format) {
    // Uses the clamped members, so a negative size gives an empty image. The cast comes first so
    // that the product is computed in size_t, not int. Zeroed bytes mean transparent in RGBA8 and
    // L8, but opaque black in RGB8.
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * bytes_per_pixel(), 0);
}

std::optional<Image> Image::load(const std::string& path) {
    map_big_buffers_apart();
    // SVG goes through load_svg() for its check on cut-off files; 0 by 0 asks for the drawing's
    // own size.
    if (has_svg_extension(path))
        return load_svg(path, 0, 0);
    return from_surface(IMG_Load(path.c_str()));
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return std::nullopt;
    map_big_buffers_apart();
    // Reads the caller's bytes in place. They need to live only until this call returns, since the
    // decoded image has its own pixels.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        return std::nullopt;
    // The 1 makes SDL_image close the stream, even when decoding fails.
    return from_surface(IMG_Load_RW(rw, 1));
}

std::optional<Image> Image::load_svg(const std::string& path, int width, int height) {
    map_big_buffers_apart();
    std::size_t size = 0;
    void* bytes = SDL_LoadFile(path.c_str(), &size);
    if (!bytes)
        return std::nullopt;
    // A cut-off file never reaches the SVG parser, which leaks on unterminated markup.
    const std::string_view text(static_cast<const char*>(bytes), size);
    std::optional<Image> result;
    // Both the opening and the closing tag must be present. A file with only one of them gives
    // nullopt, like a missing file.
    if (text.find("<svg") != std::string_view::npos &&
        text.find("</svg>") != std::string_view::npos) {
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size))) {
            result = from_surface(IMG_LoadSizedSVG_RW(rw, std::max(0, width), std::max(0, height)));
            // The sized SVG loader does not close its stream. The stream reads from bytes, so it
            // is closed before they are freed.
            SDL_RWclose(rw);
        }
    }
    SDL_free(bytes);
    return result;
}

bool Image::save_png(const std::string& path) const {
    if (empty())
        return false;
    // The surface below borrows these pixels instead of copying them, so this copy must outlive
    // it. A one-channel picture is written as white with its values as alpha.
    const Image rgba = converted(ImageFormat::Rgba8);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width_, height_,
                                           32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return false;
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

Color Image::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    const std::uint8_t* p =
        pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * bytes_per_pixel();
    if (format_ == ImageFormat::L8) {
        const float v = p[0] / 255.0f;
        return {v, v, v, v};
    }
    // RGB8 has no fourth byte: p[3] would be the next pixel's red, or past the end of the buffer
    // at the last pixel.
    const float a = format_ == ImageFormat::Rgb8 ? 1.0f : p[3] / 255.0f;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, a};
}

void Image::set_pixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    std::uint8_t* p =
        pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * bytes_per_pixel();
    if (format_ == ImageFormat::L8) {
        // Only alpha is kept in one channel, so opaque black stores 255, the same as opaque white.
        p[0] = to_byte(color.a);
        return;
    }
    p[0] = to_byte(color.r);
    p[1] = to_byte(color.g);
    p[2] = to_byte(color.b);
    if (format_ == ImageFormat::Rgba8)
        p[3] = to_byte(color.a);
}

void Image::fill(const Color& color) {
    // Going through set_pixel() gives the same conversion per format; pixels are replaced, not
    // blended.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            set_pixel(x, y, color);
}

Rect2i Image::used_rect() const {
    // Every RGB8 pixel is opaque, so the box is the whole image and no scan is needed.
    if (format_ == ImageFormat::Rgb8)
        return empty() ? Rect2i{} : Rect2i{0, 0, width_, height_};
    const int bpp = bytes_per_pixel();
    const int alpha = format_ == ImageFormat::L8 ? 0 : 3;
    // The box starts inside out, so the first visible pixel sets all four sides, and x1 still at
    // -1 means none was found.
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_ * bpp;
        for (int x = 0; x < width_; ++x) {
            if (row[x * bpp + alpha] == 0)
                continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0)
        return {};
    // x1 and y1 are the last used pixels, hence the + 1: columns 3 to 5 are 3 wide.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Image Image::crop(Rect2i rect) const {
    // Both corners are clamped rather than the size, so a rect at x = -2 with width 5 keeps
    // columns 0 to 2. A rect wholly outside gives an empty image.
    const int x0 = std::clamp(rect.x, 0, width_), y0 = std::clamp(rect.y, 0, height_);
    const int x1 = std::clamp(rect.x + std::max(0, rect.w), 0, width_);
    const int y1 = std::clamp(rect.y + std::max(0, rect.h), 0, height_);
    Image out(x1 - x0, y1 - y0, format_);
    out.blit(*this, {x0, y0, x1 - x0, y1 - y0}, 0, 0);
    return out;
}

Image Image::halved() const {
    Image out((width_ + 1) / 2, (height_ + 1) / 2, format_);
    if (empty())
        return out;
    const int bpp = bytes_per_pixel();
    const std::size_t stride = static_cast<std::size_t>(width_) * bpp;
    for (int y = 0; y < out.height_; ++y) {
        const std::uint8_t* row0 = pixels_.data() + static_cast<std::size_t>(2 * y) * stride;
        // With an odd height the last row is paired with itself, and the columns below do the
        // same: a width of 5 gives 3, the last made from column 4 alone.
        const std::uint8_t* row1 = 2 * y + 1 < height_ ? row0 + stride : row0;
        std::uint8_t* dst = out.pixels_.data() + static_cast<std::size_t>(y) * out.width_ * bpp;
        for (int x = 0; x < out.width_; ++x, dst += bpp) {
            const std::size_t a = static_cast<std::size_t>(2 * x) * bpp;
            const std::size_t b = 2 * x + 1 < width_ ? a + bpp : a;
            const std::uint8_t* p[4] = {row0 + a, row0 + b, row1 + a, row1 + b};
            if (format_ != ImageFormat::Rgba8) {
                // Without separate alpha a plain average does; the + 2 rounds to the nearest value
                // instead of down.
                for (int ch = 0; ch < bpp; ++ch)
                    dst[ch] = static_cast<std::uint8_t>(
                        (p[0][ch] + p[1][ch] + p[2][ch] + p[3][ch] + 2) / 4);
                continue;
            }
            // Colours are weighted by alpha: one opaque red pixel among three clear ones gives
            // alpha 64 but red still 255, where a plain average would darken it to 64. When all
            // four are clear the weight is 0, and the test below avoids dividing by it.
            const unsigned alpha = p[0][3] + p[1][3] + p[2][3] + p[3][3];
            dst[3] = static_cast<std::uint8_t>((alpha + 2) / 4);
            for (int ch = 0; ch < 3; ++ch) {
                const unsigned sum = p[0][ch] * p[0][3] + p[1][ch] * p[1][3] + p[2][ch] * p[2][3] +
                                     p[3][ch] * p[3][3];
                dst[ch] = static_cast<std::uint8_t>(alpha ? (sum + alpha / 2) / alpha : 0);
            }
        }
    }
    return out;
}

Image Image::resized(int width, int height, ResizeFilter filter) const {
    // The constructor clamps negative sizes. An empty source still returns an image of the
    // requested size, with all bytes zero.
    Image out(width, height, format_);
    if (empty() || out.empty())
        return out;
    const int bpp = bytes_per_pixel();
    const float sx = static_cast<float>(width_) / out.width_;
    const float sy = static_cast<float>(height_) / out.height_;
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            std::uint8_t* dst =
                out.pixels_.data() + (static_cast<std::size_t>(y) * out.width_ + x) * bpp;
            if (filter == ResizeFilter::Nearest) {
                // Samples at the pixel's centre: shrinking 4 to 2 takes columns 1 and 3. The min()
                // guards against float rounding reaching one past the end.
                const int ix = std::min(width_ - 1, static_cast<int>((x + 0.5f) * sx));
                const int iy = std::min(height_ - 1, static_cast<int>((y + 0.5f) * sy));
                std::memcpy(
                    dst, pixels_.data() + (static_cast<std::size_t>(iy) * width_ + ix) * bpp, bpp);
                continue;
            }
            // Pixel centres map to pixel centres; edges clamp.
            const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, width_ - 1.0f);
            // Growing 2 rows to 4, y = 1 lands at 0.25, a quarter of the way from row 0 to row 1,
            // while y = 0 would land at -0.25 and is clamped to 0.
            const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, height_ - 1.0f);
            const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            // On the last column or row the neighbour is the pixel itself, which keeps the reads
            // inside the buffer.
            const int ix1 = std::min(ix + 1, width_ - 1), iy1 = std::min(iy + 1, height_ - 1);
            const float tx = fx - ix, ty = fy - iy;
            auto at = [&](int px, int py, int ch) {
                return static_cast<float>(
                    pixels_[(static_cast<std::size_t>(py) * width_ + px) * bpp + ch]);
            };
            // Each channel is blended on its own, alpha included, with no weighting by alpha as in
            // halved().
            for (int ch = 0; ch < bpp; ++ch) {
                const float top = at(ix, iy, ch) * (1 - tx) + at(ix1, iy, ch) * tx;
                const float bottom = at(ix, iy1, ch) * (1 - tx) + at(ix1, iy1, ch) * tx;
                dst[ch] = static_cast<std::uint8_t>(std::lround(top * (1 - ty) + bottom * ty));
            }
        }
    }
    return out;
}

Image Image::converted(ImageFormat format) const {
    if (format == format_)
        return *this;
    Image out(width_, height_, format);
    const std::size_t n = static_cast<std::size_t>(width_) * height_;
    const int from_bpp = bytes_per_pixel(), to_bpp = out.bytes_per_pixel();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = pixels_.data() + i * from_bpp;
        // As R, G, B, A bytes: one channel is white with that alpha, three are opaque.
        std::uint8_t rgba[4] = {255, 255, 255, 255};
        if (format_ == ImageFormat::L8) {
            rgba[3] = p[0];
        } else {
            // Three-byte pixels leave rgba[3] at the 255 set above, which is what makes them
            // opaque.
            std::memcpy(rgba, p, from_bpp);
        }
        // Only alpha reaches L8, so an RGB8 source becomes 255 throughout; going to RGB8 drops
        // alpha and keeps the colour bytes as they are.
        std::uint8_t* q = out.pixels_.data() + i * to_bpp;
        if (format == ImageFormat::L8)
            q[0] = rgba[3];
        else
            std::memcpy(q, rgba, to_bpp);
    }
    return out;
}

void Image::blit(const Image& src, Rect2i src_rect, int dx, int dy) {
    const Image* from = &src;
    // Declared outside the branch because from may point to it until the last row is copied.
    Image converted_copy;
    if (src.format_ != format_) {
        converted_copy = src.converted(format_);
        from = &converted_copy;
    }
    int sx = src_rect.x, sy = src_rect.y, w = src_rect.w, h = src_rect.h;
    // Clip against the source, then the destination.
    if (sx < 0) {
        // A negative start shifts the destination and shortens the run: sx = -3, dx = 5, w = 10
        // becomes sx = 0, dx = 8, w = 7. sx is used twice before it is reset, so the order
        // matters.
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    w = std::min(w, from->width_ - sx);
    h = std::min(h, from->height_ - sy);
    // The mirror case: pixels that would land before the edge are skipped in the source, so dx =
    // -4 moves sx on by 4 and takes 4 off the width.
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    w = std::min(w, width_ - dx);
    h = std::min(h, height_ - dy);
    // Clipping can push the size below zero when the rects do not meet, and a negative w would
    // become a huge count in the memcpy.
    if (w <= 0 || h <= 0)
        return;
    const int bpp = bytes_per_pixel();
    for (int row = 0; row < h; ++row) {
        std::memcpy(
            pixels_.data() + (static_cast<std::size_t>(dy + row) * width_ + dx) * bpp,
            from->pixels_.data() + (static_cast<std::size_t>(sy + row) * from->width_ + sx) * bpp,
            static_cast<std::size_t>(w) * bpp);
    }
}

void Image::flood_fill(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const int bpp = bytes_per_pixel();
    auto pixel = [&](int px, int py) {
        return pixels_.data() + (static_cast<std::size_t>(py) * width_ + px) * bpp;
    };
    std::uint8_t target[4] = {}, paint[4] = {};
    std::memcpy(target, pixel(x, y), bpp);
    {
        // A one-pixel image turns the colour into this format's bytes with set_pixel()'s own
        // rounding, so the byte comparisons below are exact.
        Image one(1, 1, format_);
        one.set_pixel(0, 0, color);
        std::memcpy(paint, one.data(), bpp);
    }
    // This is needed for the loop to end: if painting left a pixel equal to the target, its
    // neighbours would be pushed again for ever.
    if (std::memcmp(target, paint, bpp) == 0)
        return;
    // Scanline fill with an explicit stack: no recursion depth to overflow on big images.
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        // Copied, not referenced, since the entry is gone after the pop.
        auto [px, py] = stack.back();
        stack.pop_back();
        // A pixel can be pushed more than once, or be painted as part of another run while it
        // waits on the stack; it is then skipped.
        if (std::memcmp(pixel(px, py), target, bpp) != 0)
            continue;
        int left = px, right = px;
        while (left > 0 && std::memcmp(pixel(left - 1, py), target, bpp) == 0)
            --left;
        while (right < width_ - 1 && std::memcmp(pixel(right + 1, py), target, bpp) == 0)
            ++right;
        // Paints the whole run and queues each matching pixel directly above and below. Diagonal
        // neighbours are not queued, which keeps the region 4-connected.
        for (int i = left; i <= right; ++i) {
            std::memcpy(pixel(i, py), paint, bpp);
            if (py > 0 && std::memcmp(pixel(i, py - 1), target, bpp) == 0)
                stack.emplace_back(i, py - 1);
            if (py < height_ - 1 && std::memcmp(pixel(i, py + 1), target, bpp) == 0)
                stack.emplace_back(i, py + 1);
        }
    }
}

}  // namespace mv
