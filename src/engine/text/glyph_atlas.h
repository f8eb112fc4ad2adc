#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/math2d.h"
#include "engine/image/image.h"

namespace mv {

// One page of glyph pictures: white RGB with the coverage in alpha, so text shares the ordinary
// textured path. The top-left 4 × 4 pixels are plain white for untextured shapes.
struct AtlasPage {
    std::uint64_t id = 0;
    std::shared_ptr<Image> image;
    std::uint64_t revision = 1;  // grows whenever pixels change
    // Rows written since the drawing side last took them (an empty range when none).
    int dirty_top = 0, dirty_bottom = 0;
};

// Shelf packing of glyph bitmaps into 1024 × 1024 pages, shared by every font of the run.
class GlyphAtlas {
public:
    static constexpr int ATLAS_PAGE_SIZE = 1024;
    static constexpr int WHITE_SIZE = 4;

    static GlyphAtlas& global();

    struct Slot {
        int page = -1;
        Rect2i rect;
    };
    // Copies an alpha bitmap (rows of `pitch` bytes) into a free spot; page -1 when it cannot
    // fit at all (a glyph larger than a page).
    Slot add(const std::uint8_t* alpha, int width, int height, int pitch);
    const AtlasPage& page(int index) const { return *pages_[index]; }
    // The rows [top, bottom) written since the last call (top == bottom: none).
    std::pair<int, int> take_dirty_rows(int index);
    int page_count() const { return static_cast<int>(pages_.size()); }
    Vec2 white_uv() const { return {WHITE_SIZE * 0.5f / ATLAS_PAGE_SIZE, WHITE_SIZE * 0.5f / ATLAS_PAGE_SIZE}; }

private:
    void new_page();
    struct Shelf {
        int y, height, x;
    };
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::vector<Shelf> shelves_;  // of the last page only
    int next_y_ = 0;
};

}  // namespace mv
