#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/image/image.h"

namespace mv {

// Decoded images shared by path. A path keeps the same id across calls (and across a failed load
// or a release), so other caches can key on it. Paths are the game's program paths, found below
// the resource root. Safe to use from loader threads; decoding happens outside the lock.
//
// Pixels kept here stay for the run unless released: get() is for code that reads pixels.
// Pictures that are only drawn go through take_for_texture(), which keeps nothing, so the
// texture's GPU copy is then the only one.
class ImageCache {
public:
    struct Entry {
        std::uint64_t id = 0;
        std::shared_ptr<const Image> image;  // null when the file is missing or corrupt
    };

    static ImageCache& global();

    // Plain images by path; SVG files are rasterised at their own size. Kept until released.
    Entry get(const std::string& path);
    // An SVG rasterised at a chosen size (a different size is a different entry).
    Entry get_svg(const std::string& path, int width, int height);
    // The picture for a texture: a preloaded decode is handed over and forgotten here, one that
    // pixel readers share is shared, anything else is decoded and not kept.
    Entry take_for_texture(const std::string& path);
    // For one look at a picture's pixels: shared when held, otherwise decoded and not kept.
    Entry peek(const std::string& path);
    // Decodes `path` now (on the calling thread) and keeps it for the next take_for_texture().
    // False when the file is missing or corrupt.
    bool preload(const std::string& path);
    // Forgets the pixels of `path` (and of its SVG sizes); the id stays.
    void release(const std::string& path);

    // The key of `path` rasterised at a size, and whether a key is `path`'s own or one of its
    // sizes: other caches by path key their entries alike, so a release finds them all.
    static std::string sized_key(const std::string& path, int width, int height);
    static bool key_of(const std::string& key, const std::string& path);

    std::uint64_t id_for(const std::string& key);
    void clear();

    // Bytes of pixels held here now, and decodes done since start (for measurements and tests).
    std::size_t resident_bytes();
    std::uint64_t decode_count() const { return decodes_.load(); }

private:
    struct Slot {
        std::shared_ptr<const Image> image;
        bool loaded = false;     // decoded (or failed) once and kept
        bool preloaded = false;  // kept only until a texture takes it
    };
    std::uint64_t id_locked(const std::string& key);
    std::shared_ptr<const Image> decode(const std::string& path, int svg_width, int svg_height);
    Entry get_keyed(const std::string& key, const std::string& path, int svg_width, int svg_height);
    Entry shared_or_decoded(const std::string& path, bool take_preloaded);

    std::unordered_map<std::string, Slot> slots_;
    std::unordered_map<std::string, std::uint64_t> ids_;
    std::uint64_t next_id_ = 1;
    std::atomic<std::uint64_t> decodes_{0};
    std::mutex mutex_;
};

}  // namespace mv
