/*
 * Decodes image files on request and shares the pixels through a map of slots, while a second map
 * gives each key a number that outlives its slot. One mutex guards both maps; it is dropped for a
 * decode and taken again afterwards, so two threads may decode the same file at once. get_keyed()
 * and preload() store what they decode, failures included, whereas shared_or_decoded() stores
 * nothing and may remove a preloaded slot.
 */
#include "engine/image/image_cache.h"

#include "engine/io/resource_path.h"

namespace mv {

ImageCache& ImageCache::global() {
    static ImageCache cache;
    return cache;
}

std::uint64_t ImageCache::id_for(const std::string& key) {
    std::lock_guard lock(mutex_);
    return id_locked(key);
}

std::uint64_t ImageCache::id_locked(const std::string& key) {
    // The caller must hold mutex_. An existing id is left alone and next_id_ moves only on a real
    // insertion, so the third distinct key gets 3.
    auto [it, inserted] = ids_.try_emplace(key, next_id_);
    if (inserted)
        ++next_id_;
    return it->second;
}

std::shared_ptr<const Image> ImageCache::decode(const std::string& path, int svg_width,
                                                int svg_height) {
    ++decodes_;
    const std::string file = resource_path(path).string();
    std::optional<Image> image =
        svg_width || svg_height ? Image::load_svg(file, svg_width, svg_height) : Image::load(file);
    if (!image)
        return nullptr;
    return std::make_shared<const Image>(std::move(*image));
}

ImageCache::Entry ImageCache::get_keyed(const std::string& key, const std::string& path,
                                        int svg_width, int svg_height) {
    {
        std::lock_guard lock(mutex_);
        auto it = slots_.find(key);
        // A loaded slot may hold a null image: a failed decode is remembered and not tried again
        // until release() or clear().
        if (it != slots_.end() && it->second.loaded) {
            it->second.preloaded = false;  // pixel readers want it kept
            return {id_locked(key), it->second.image};
        }
    }
    std::shared_ptr<const Image> image = decode(path, svg_width, svg_height);
    std::lock_guard lock(mutex_);
    Slot& slot = slots_[key];
    // The lock was open during the decode, so the slot is tested again. The first stored result
    // wins, and both callers end up sharing it.
    if (!slot.loaded)
        slot = {std::move(image), true, false};  // another thread may have won
    slot.preloaded = false;
    return {id_locked(key), slot.image};
}

ImageCache::Entry ImageCache::get(const std::string& path) {
    return get_keyed(path, path, 0, 0);
}

ImageCache::Entry ImageCache::get_svg(const std::string& path, int width, int height) {
    return get_keyed(sized_key(path, width, height), path, width, height);
}

ImageCache::Entry ImageCache::take_for_texture(const std::string& path) {
    return shared_or_decoded(path, true);
}

ImageCache::Entry ImageCache::peek(const std::string& path) {
    return shared_or_decoded(path, false);
}

ImageCache::Entry ImageCache::shared_or_decoded(const std::string& path, bool take_preloaded) {
    {
        std::lock_guard lock(mutex_);
        auto it = slots_.find(path);
        if (it != slots_.end() && it->second.loaded) {
            // The entry takes its own reference before the erase, which destroys the slot and
            // invalidates `it`.
            Entry entry{id_locked(path), it->second.image};
            if (take_preloaded && it->second.preloaded)
                slots_.erase(it);
            return entry;
        }
    }
    std::shared_ptr<const Image> image = decode(path, 0, 0);
    std::lock_guard lock(mutex_);
    return {id_locked(path), std::move(image)};
}

bool ImageCache::preload(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        auto it = slots_.find(path);
        if (it != slots_.end() && it->second.loaded)
            return it->second.image != nullptr;
    }
    std::shared_ptr<const Image> image = decode(path, 0, 0);
    // Tested before the move below, which leaves `image` null.
    const bool ok = image != nullptr;
    std::lock_guard lock(mutex_);
    id_locked(path);
    Slot& slot = slots_[path];
    if (!slot.loaded)
        slot = {std::move(image), true, true};
    return ok;
}

void ImageCache::release(const std::string& path) {
    std::lock_guard lock(mutex_);
    std::erase_if(slots_, [&](const auto& kv) { return key_of(kv.first, path); });
}

std::string ImageCache::sized_key(const std::string& path, int width, int height) {
    return path + "@" + std::to_string(width) + "x" + std::to_string(height);
}

bool ImageCache::key_of(const std::string& key, const std::string& path) {
    // For "a.svg" this accepts "a.svg" and "a.svg@32x32" but not "a.svg2".
    return key.starts_with(path) && (key.size() == path.size() || key[path.size()] == '@');
}

void ImageCache::clear() {
    std::lock_guard lock(mutex_);
    // ids_ is kept, so a path decoded again later reports its old id.
    slots_.clear();
}

std::size_t ImageCache::resident_bytes() {
    std::lock_guard lock(mutex_);
    std::size_t total = 0;
    for (const auto& [key, slot] : slots_)
        if (slot.image)
            total += slot.image->byte_size();
    return total;
}

}  // namespace mv
