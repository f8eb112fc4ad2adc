#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/math2d.h"
#include "engine/image/image.h"
#include "engine/scene/canvas_item.h"  // TextureFilter

namespace mv {

// A picture the GPU can sample. Image textures made from an image keep their pixels on the CPU
// side and are uploaded (again) whenever `revision` changes. Textures loaded by path, and parts
// cut from them, keep no CPU copy once uploaded: image() decodes the file again (through the
// image cache, which then keeps it) for code that reads pixels, and a backend may hold a smaller
// copy of them, sized to what is drawn, and make a bigger one from the file when it is drawn
// bigger. Render targets and screen copies live on the GPU only.
// size() is always the source picture's, even when the GPU holds a smaller copy (pictures larger
// than the driver's texture limit are downsampled too), so regions in picture pixels line up.
class Texture;
using TextureRef = std::shared_ptr<Texture>;
TextureRef load_texture(const std::string& path, std::optional<Vec2> svg_size);

class Texture {
public:
    enum class Kind { Image, RenderTarget, ScreenCopy };

    static std::shared_ptr<Texture> from_image(Image image);
    static std::shared_ptr<Texture> from_shared_image(std::shared_ptr<const Image> image);
    // The part `rect` of `source` (clipped to it) as a texture of its own. Of a picture loaded by
    // path, the part is cut from the file again whenever its pixels are wanted once uploaded, and
    // the whole picture lets go of the pixels it holds until its own upload: most pictures cut
    // are only ever drawn cut, and the whole one decodes again if it is drawn too.
    static std::shared_ptr<Texture> cropped(const std::shared_ptr<Texture>& source, Rect2i rect);
    // For engine internals: a render target's texture of the given size.
    static std::shared_ptr<Texture> make_render_target(Vec2 size);
    ~Texture();

    // Textures alive now and the bytes their pictures take at four a pixel, and how many of
    // them were loaded from files (kept by path until released): what a leak check compares
    // between two moments of the same state.
    struct Live {
        std::size_t count = 0;
        std::uint64_t bytes = 0;
        std::size_t from_files = 0;
        std::uint64_t file_bytes = 0;
    };
    static Live live();

    std::uint64_t id() const { return id_; }
    Kind kind() const { return kind_; }
    Vec2 size() const { return size_; }
    int width() const { return static_cast<int>(size_.x); }
    int height() const { return static_cast<int>(size_.y); }
    // The pixels: held ones, or for a path texture whose copy went to the GPU, decoded again.
    std::shared_ptr<const Image> image() const;
    // The program path a texture was loaded from (empty for textures made from images).
    const std::string& source_path() const { return source_path_; }
    // Whether its pixels can be had again from its file: then the GPU may hold a smaller copy.
    bool from_file() const { return !source_path_.empty(); }

    // For backends: the pixels to upload (decoded again, and not kept, when the CPU copy was
    // dropped), then word that they are on the GPU, which drops a path texture's CPU copy.
    std::shared_ptr<const Image> pixels_for_upload() const;
    void uploaded();
    bool holds_pixels() const { return image_ != nullptr; }
    std::uint64_t revision() const { return revision_; }

    // Replaces the pixels (same or another size); the next frame uploads them.
    void set_image(std::shared_ptr<const Image> image);
    // The pixels were changed in place (glyph atlases): all of them, or rows [top, bottom) only,
    // which the backend then uploads alone while the texture keeps its size.
    void mark_changed() {
        ++revision_;
        changed_rows_ = {0, height()};
    }
    void mark_rows_changed(int top, int bottom);
    // Rows changed since the backend last took them.
    std::pair<int, int> take_changed_rows() {
        const auto rows = changed_rows_;
        changed_rows_ = {0, 0};
        return rows;
    }
    void set_size(Vec2 size) { size_ = size; }

    // A region of plain white, so untextured shapes can share this texture's draw call.
    std::optional<Vec2> white_uv;
    // Colour already multiplied by alpha (render targets): drawn with a premultiplied blend.
    bool premultiplied = false;

private:
    Texture();
    std::uint64_t id_;
    Kind kind_ = Kind::Image;
    Vec2 size_;
    friend TextureRef load_texture(const std::string&, std::optional<Vec2>);
    std::shared_ptr<const Image> image_;
    std::string source_path_;
    std::optional<Vec2> svg_size_;
    // The part of the file's picture shown (image_ holds that part alone).
    std::optional<Rect2i> crop_;
    std::uint64_t revision_ = 1;
    std::pair<int, int> changed_rows_{0, 0};
};

// Textures by path, kept until released: the same path gives the same texture (and id); a
// missing or corrupt file gives null, every time, without retrying the disk. SVGs take their own
// size, or `svg_size` when given. A picture preloaded into the image cache (scene preload) is
// taken from there without decoding. The CPU copy goes once the texture is on the GPU.
TextureRef load_texture(const std::string& path, std::optional<Vec2> svg_size = std::nullopt);
// Forgets the texture (every size) and cached pixels of `path`: a screen that leaves big pictures
// behind calls this so that they go once its own references do. Loading it again decodes again.
// When nothing else holds the texture, its GPU copy goes at once too (not at the next frame), so
// a screen that releases one picture and loads the next never holds both. Main thread.
void release_texture(const std::string& path);
// For renderers: `free_unheld` is called by release_texture() to free the GPU copies of textures
// nobody holds any more. The id is for remove_texture_release_listener().
int add_texture_release_listener(std::function<void()> free_unheld);
void remove_texture_release_listener(int id);
// A plain white 1 × 1 texture (with white_uv), used for untextured shapes.
const TextureRef& white_texture();

}  // namespace mv
