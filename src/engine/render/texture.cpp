/*
 * Creates textures and settles where their pixels come from: a copy held in memory, or the image
 * cache, asked again by path. load_texture() puts textures in a map by path and stamps the path on
 * them; from then on image() and pixels_for_upload() can fetch the picture again, which is what
 * lets uploaded() drop the held copy. Construction and destruction keep a mutex-guarded set up to
 * date for live() to add up. The path map and the listener list have no lock of their own, so
 * their callers must stay on one thread.
 */
#include "engine/render/texture.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/image/image_cache.h"

namespace mv {
namespace {
std::atomic<std::uint64_t> g_next_texture_id{1};

// Every texture alive, for live(). Never destroyed: textures held by other statics go after it.
struct LiveTextures {
    std::mutex mutex;
    std::unordered_set<const Texture*> all;
};
LiveTextures& live_textures() {
    static LiveTextures* live = new LiveTextures;
    return *live;
}
}  // namespace

Texture::Texture() : id_(g_next_texture_id++) {
    LiveTextures& live = live_textures();
    const std::lock_guard lock(live.mutex);
    live.all.insert(this);
}

// This body runs before the members are destroyed, and live() reads under the same lock, so it
// never meets a texture whose size or path is already gone.
Texture::~Texture() {
    LiveTextures& live = live_textures();
    const std::lock_guard lock(live.mutex);
    live.all.erase(this);
}

Texture::Live Texture::live() {
    LiveTextures& live = live_textures();
    const std::lock_guard lock(live.mutex);
    Live found;
    for (const Texture* t : live.all) {
        // Counts from the size, not from held pixels, so a texture whose CPU copy was dropped
        // still counts in full. Widening before the product matters: 40000 × 40000 × 4 is 6.4
        // billion, too much for 32 bits.
        const std::uint64_t bytes = static_cast<std::uint64_t>(std::max(0, t->width())) *
                                    static_cast<std::uint64_t>(std::max(0, t->height())) * 4;
        ++found.count;
        found.bytes += bytes;
        if (!t->source_path().empty()) {
            ++found.from_files;
            found.file_bytes += bytes;
        }
    }
    return found;
}

std::shared_ptr<Texture> Texture::from_image(Image image) {
    return from_shared_image(std::make_shared<const Image>(std::move(image)));
}

std::shared_ptr<Texture> Texture::from_shared_image(std::shared_ptr<const Image> image) {
    // The constructor is private, which std::make_shared could not reach.
    std::shared_ptr<Texture> t(new Texture());
    t->set_image(std::move(image));
    return t;
}

std::shared_ptr<Texture> Texture::cropped(const std::shared_ptr<Texture>& source, Rect2i rect) {
    if (!source)
        return nullptr;
    // The far edges are clamped from the unclamped origin, so what lies outside is cut off, not
    // shifted in. With a source 100 wide, x = -10 and w = 30 give x0 = 0 and x1 = 20: a part 20
    // wide. Starting at x = 120 gives 100 and 100, an empty part; x1 is never below x0.
    const int x0 = std::clamp(rect.x, 0, source->width());
    const int y0 = std::clamp(rect.y, 0, source->height());
    const int x1 = std::clamp(rect.x + std::max(0, rect.w), x0, source->width());
    const int y1 = std::clamp(rect.y + std::max(0, rect.h), y0, source->height());
    const Rect2i part{x0, y0, x1 - x0, y1 - y0};
    // A cut by path remembers only the path and one rectangle of the file's whole picture. That
    // cannot describe a sized SVG or a cut of a cut, so these get their own pixels and no path,
    // and uploaded() then leaves those pixels in place.
    if (!source->from_file() || source->svg_size_ || source->crop_) {
        const std::shared_ptr<const Image> pixels = source->image();
        return Texture::from_image(pixels ? pixels->crop(part) : Image());
    }
    std::shared_ptr<Texture> t(new Texture());
    t->source_path_ = source->source_path_;
    t->crop_ = part;
    // Pixels still at hand are cut now, which saves fetching the file for the first upload.
    // Otherwise image_ stays null and pixels_for_upload() makes the cut.
    if (source->image_)
        t->image_ = std::make_shared<const Image>(source->image_->crop(part));
    source->image_.reset();
    t->size_ = {static_cast<float>(part.w), static_cast<float>(part.h)};
    return t;
}

std::shared_ptr<Texture> Texture::make_render_target(Vec2 size) {
    std::shared_ptr<Texture> t(new Texture());
    t->kind_ = Kind::RenderTarget;
    t->size_ = size;
    t->premultiplied = true;
    return t;
}

// The size follows the new picture, replacing one given by set_size(); a null image makes it zero.
void Texture::set_image(std::shared_ptr<const Image> image) {
    image_ = std::move(image);
    size_ = image_ ? image_->size() : Vec2{};
    ++revision_;
}

namespace {
// The part of a file's picture a cut texture shows (null when the file is gone).
std::shared_ptr<const Image> cut(const std::shared_ptr<const Image>& whole, const Rect2i& part) {
    return whole ? std::make_shared<const Image>(whole->crop(part)) : nullptr;
}
}  // namespace

std::shared_ptr<const Image> Texture::image() const {
    // Has to come before the general lookup below, which would return the file's whole picture
    // instead of the part.
    if (crop_ && !image_)
        return cut(ImageCache::global().get(source_path_).image, *crop_);
    if (image_ || source_path_.empty())
        return image_;
    ImageCache& cache = ImageCache::global();
    return svg_size_ ? cache
                           .get_svg(source_path_, static_cast<int>(svg_size_->x),
                                    static_cast<int>(svg_size_->y))
                           .image
                     : cache.get(source_path_).image;
}

std::shared_ptr<const Image> Texture::pixels_for_upload() const {
    if (crop_ && !image_)
        return cut(ImageCache::global().take_for_texture(source_path_).image, *crop_);
    if (image_ || source_path_.empty())
        return image_;
    // The sized lookup needs the width and height, which image() passes on; the call below takes a
    // path alone.
    if (svg_size_)
        return image();
    return ImageCache::global().take_for_texture(source_path_).image;
}

// Pixels of a texture without a path may exist nowhere else, so they stay.
void Texture::uploaded() {
    if (!source_path_.empty())
        image_.reset();
}

void Texture::mark_rows_changed(int top, int bottom) {
    top = std::clamp(top, 0, height());
    bottom = std::clamp(bottom, 0, height());
    if (bottom <= top)
        return;
    ++revision_;
    // An empty pending range is replaced, not merged: taking the minimum with {0, 0} would stretch
    // rows [4, 8) to [0, 8). Two real ranges merge into one that spans both, so [4, 8) and [20,
    // 24) become [4, 24), with the untouched rows between uploaded too.
    if (changed_rows_.second <= changed_rows_.first)
        changed_rows_ = {top, bottom};
    else
        changed_rows_ = {std::min(changed_rows_.first, top),
                         std::max(changed_rows_.second, bottom)};
}

namespace {
std::unordered_map<std::string, TextureRef>& texture_cache() {
    static std::unordered_map<std::string, TextureRef> cache;
    return cache;
}
}  // namespace

TextureRef load_texture(const std::string& path, std::optional<Vec2> svg_size) {
    auto& cache = texture_cache();
    // Sizes are cut to whole pixels before the key is made, so widths 32.0 and 32.9 share one
    // entry, and the texture made first serves both.
    const int svg_width = svg_size ? static_cast<int>(svg_size->x) : 0;
    const int svg_height = svg_size ? static_cast<int>(svg_size->y) : 0;
    const std::string key = svg_size ? ImageCache::sized_key(path, svg_width, svg_height) : path;
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    const ImageCache::Entry entry = svg_size
                                        ? ImageCache::global().get_svg(path, svg_width, svg_height)
                                        : ImageCache::global().take_for_texture(path);
    TextureRef texture;
    if (entry.image && !entry.image->empty()) {
        texture = Texture::from_shared_image(entry.image);
        texture->source_path_ = path;
        texture->svg_size_ = svg_size;
    }
    // A null result is stored as well; that entry is what keeps later calls from trying the file
    // again until release_texture() removes it.
    cache.emplace(key, texture);
    return texture;
}

namespace {
struct ReleaseListener {
    int id;
    std::function<void()> free_unheld;
};
std::vector<ReleaseListener>& release_listeners() {
    static std::vector<ReleaseListener> listeners;
    return listeners;
}
}  // namespace

int add_texture_release_listener(std::function<void()> free_unheld) {
    static int next_id = 1;
    release_listeners().push_back({next_id, std::move(free_unheld)});
    return next_id++;
}

void remove_texture_release_listener(int id) {
    std::erase_if(release_listeners(), [id](const ReleaseListener& l) { return l.id == id; });
}

// The order matters: the map gives up its references first, so that the listeners find textures
// nobody holds, and memory is trimmed last, once everything is freed. A texture still held
// elsewhere lives on and can fetch its pixels again by path. Listeners must not add or remove
// listeners while being called, since that would change the vector under this loop.
void release_texture(const std::string& path) {
    std::erase_if(texture_cache(),
                  [&](const auto& kv) { return ImageCache::key_of(kv.first, path); });
    ImageCache::global().release(path);
    for (const ReleaseListener& l : release_listeners())
        l.free_unheld();
#if defined(__GLIBC__)
    // Freed pages the allocator would otherwise keep for the run go back to the system.
    malloc_trim(0);
#endif
}

const TextureRef& white_texture() {
    static const TextureRef white = [] {
        Image img(1, 1);
        img.fill({1, 1, 1, 1});
        TextureRef t = Texture::from_image(std::move(img));
        // The middle of the single pixel.
        t->white_uv = Vec2{0.5f, 0.5f};
        return t;
    }();
    return white;
}

}  // namespace mv
