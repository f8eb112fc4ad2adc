#include "engine/image/image_cache.h"

namespace mv {

ImageCache& ImageCache::global() {
    static ImageCache cache;
    return cache;
}

std::uint64_t ImageCache::id_for(const std::string& key) {
    auto [it, inserted] = ids_.try_emplace(key, next_id_);
    if (inserted) ++next_id_;
    return it->second;
}

ImageCache::Entry ImageCache::get(const std::string& path) {
    if (auto it = entries_.find(path); it != entries_.end()) return it->second;
    Entry entry{id_for(path), nullptr};
    if (auto image = Image::load(path)) entry.image = std::make_shared<const Image>(std::move(*image));
    entries_.emplace(path, entry);
    return entry;
}

ImageCache::Entry ImageCache::get_svg(const std::string& path, int width, int height) {
    const std::string key = path + "@" + std::to_string(width) + "x" + std::to_string(height);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    Entry entry{id_for(key), nullptr};
    if (auto image = Image::load_svg(path, width, height))
        entry.image = std::make_shared<const Image>(std::move(*image));
    entries_.emplace(key, entry);
    return entry;
}

void ImageCache::clear() { entries_.clear(); }

}  // namespace mv
