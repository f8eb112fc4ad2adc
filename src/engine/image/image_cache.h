#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/image/image.h"

namespace mv {

// Decoded images shared by path for the whole run. A path keeps the same id across calls (and
// across a failed load), so other caches can key on it. Paths are the game's program paths,
// found below the resource root. Safe to use from loader threads.
class ImageCache {
public:
    struct Entry {
        std::uint64_t id = 0;
        std::shared_ptr<const Image> image;  // null when the file is missing or corrupt
    };

    static ImageCache& global();

    // Plain images by path; SVG files are rasterised at their own size.
    Entry get(const std::string& path);
    // An SVG rasterised at a chosen size (a different size is a different entry).
    Entry get_svg(const std::string& path, int width, int height);
    std::uint64_t id_for(const std::string& key);
    void clear();

private:
    std::uint64_t id_locked(const std::string& key);
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, std::uint64_t> ids_;
    std::uint64_t next_id_ = 1;
    std::mutex mutex_;
};

}  // namespace mv
