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
    auto [it, inserted] = ids_.try_emplace(key, next_id_);
    if (inserted) ++next_id_;
    return it->second;
}

ImageCache::Entry ImageCache::get(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(path); it != entries_.end()) return it->second;
    Entry entry{id_locked(path), nullptr};
    if (auto image = Image::load(resource_path(path).string())) entry.image = std::make_shared<const Image>(std::move(*image));
    entries_.emplace(path, entry);
    return entry;
}

ImageCache::Entry ImageCache::get_svg(const std::string& path, int width, int height) {
    const std::string key = path + "@" + std::to_string(width) + "x" + std::to_string(height);
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    Entry entry{id_locked(key), nullptr};
    if (auto image = Image::load_svg(resource_path(path).string(), width, height))
        entry.image = std::make_shared<const Image>(std::move(*image));
    entries_.emplace(key, entry);
    return entry;
}

void ImageCache::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace mv
