#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image/image.h"
#include "engine/render/texture.h"

namespace mirre {

// The shape a new-item outline follows: a one-channel raster of the marker's size, 0 outside
// the silhouette and 255 inside it. Holes enclosed by the shape count as inside, so only the
// outer contour is outlined.
namespace RewardOutlineMask {

// Alpha above this is solid.
inline constexpr float SOLID_ALPHA = 0.12f;

// Edges of a plate cut as a nine-slice (the framed plate buttons' plates): source columns and
// rows in the picture, target columns and rows in the mask.
struct NineSliceCuts {
    std::array<int, 4> source_columns, source_rows, target_columns, target_rows;
};
NineSliceCuts nine_slice_cuts(int source_width, int source_height, int width, int height);

// The silhouette's pixels placed into a transparent raster of width × height: as a nine-slice
// plate, fitted keeping its aspect (centred), or stretched; then the outside flooded from the
// border through non-solid pixels. An empty source, or a size under 1, gives an empty image.
mv::Image build(const mv::Image& source, int width, int height, bool nine_slice,
                bool preserve_aspect);

}  // namespace RewardOutlineMask

// Built masks for the whole run, keyed by the silhouette texture's stable id (ids never repeat;
// addresses do) and revision, the mask size and the two flags. Bounded, least recently used
// first out, so a window dragged through many sizes does not keep a mask per size for ever; an
// evicted mask is built again, identical, when asked for.
class RewardOutlineMasks {
public:
    static constexpr std::size_t MAX_MASKS = 64;
    static constexpr std::size_t MAX_BYTES = 8u << 20;

    struct Key {
        std::uint64_t silhouette = 0;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        bool nine_slice = false, preserve_aspect = false;
        bool operator==(const Key&) const = default;
    };

    // The one cache of the run.
    static RewardOutlineMasks& shared();

    // The mask texture for `silhouette` at that size; null when the silhouette has no readable
    // pixels or the size is under 1.
    mv::TextureRef mask(const mv::Texture& silhouette, int width, int height, bool nine_slice,
                        bool preserve_aspect);
    bool contains(const Key& key) const;

    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    // Masks built since the cache was made or cleared.
    std::size_t builds() const { return builds_; }
    void clear();

private:
    struct Entry {
        Key key;
        mv::TextureRef texture;
        std::size_t bytes = 0;
        std::uint64_t last_use = 0;
    };
    void evict();

    std::vector<Entry> entries_;
    std::size_t bytes_ = 0;
    std::size_t builds_ = 0;
    std::uint64_t clock_ = 0;
};

}  // namespace mirre
