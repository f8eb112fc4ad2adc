/*
 * Packs alpha bitmaps onto the newest page in horizontal shelves and keeps track of which rows
 * have changed. add picks or opens a shelf, copies the coverage, raises the page's revision and
 * widens its dirty range. take_dirty_rows hands that range out and clears it, so a second reader
 * of the same page would find it empty.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace mv {
namespace {
constexpr int kPad = 1;  // keeps linear filtering from bleeding between neighbours
std::uint64_t g_next_page_id = 1;
}  // namespace

GlyphAtlas& GlyphAtlas::global() {
    static GlyphAtlas atlas;
    return atlas;
}

void GlyphAtlas::new_page() {
    auto page = std::make_unique<AtlasPage>();
    page->id = g_next_page_id++;
    page->image = std::make_shared<Image>(ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE, ImageFormat::Rgba8);
    std::uint8_t* px = page->image->data();
    // RGB is filled once here because add writes nothing but the alpha byte of each pixel.
    for (std::size_t i = 0; i < page->image->byte_size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
    for (int y = 0; y < WHITE_SIZE; ++y)
        for (int x = 0; x < WHITE_SIZE; ++x) px[(y * ATLAS_PAGE_SIZE + x) * 4 + 3] = 255;
    pages_.push_back(std::move(page));
    // Shelves carry no page number, so the old page's must go; its leftover room is given up.
    shelves_.clear();
    next_y_ = 0;
    // The first shelf shares its row with the white block: it starts at x = 5 and takes glyphs up
    // to 4 pixels high.
    shelves_.push_back({0, WHITE_SIZE + kPad, WHITE_SIZE + kPad});
    next_y_ = WHITE_SIZE + kPad;
}

std::pair<int, int> GlyphAtlas::take_dirty_rows(int index) {
    AtlasPage& page = *pages_[index];
    const std::pair<int, int> rows{page.dirty_top, page.dirty_bottom};
    page.dirty_top = page.dirty_bottom = 0;
    return rows;
}

GlyphAtlas::Slot GlyphAtlas::add(const std::uint8_t* alpha, int width, int height, int pitch) {
    if (width <= 0 || height <= 0) return {};
    const int w = width + kPad, h = height + kPad;
    if (w > ATLAS_PAGE_SIZE || h > ATLAS_PAGE_SIZE) return {};
    if (pages_.empty()) new_page();
    Shelf* shelf = nullptr;
    for (Shelf& s : shelves_) {
        // The lowest shelf that fits wins, to waste little height: h = 12 with shelves of 20 and
        // 14 goes to the 14.
        if (h <= s.height && s.x + w <= ATLAS_PAGE_SIZE && (!shelf || s.height < shelf->height)) shelf = &s;
    }
    if (!shelf) {
        // new_page also resets next_y_, so the shelf pushed next starts just below the white
        // block.
        if (next_y_ + h > ATLAS_PAGE_SIZE) new_page();
        shelves_.push_back({next_y_, h, 0});
        next_y_ += h;
        shelf = &shelves_.back();
    }
    const Slot slot{static_cast<int>(pages_.size()) - 1, {shelf->x, shelf->y, width, height}};
    shelf->x += w;
    AtlasPage& page = *pages_.back();
    std::uint8_t* px = page.image->data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = alpha + static_cast<std::ptrdiff_t>(y) * pitch;
        std::uint8_t* dst = px + (static_cast<std::size_t>(slot.rect.y + y) * ATLAS_PAGE_SIZE + slot.rect.x) * 4;
        for (int x = 0; x < width; ++x) dst[x * 4 + 3] = src[x];
    }
    ++page.revision;
    // An empty range is replaced, not merged: after a take it is 0..0, and merging rows 40..52
    // into it would give 0..52.
    if (page.dirty_bottom <= page.dirty_top) {
        page.dirty_top = slot.rect.y;
        page.dirty_bottom = slot.rect.y + height;
    } else {
        page.dirty_top = std::min(page.dirty_top, slot.rect.y);
        page.dirty_bottom = std::max(page.dirty_bottom, slot.rect.y + height);
    }
    return slot;
}

}  // namespace mv
