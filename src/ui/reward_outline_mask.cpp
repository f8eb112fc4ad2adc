/*
 * Turns a picture's alpha into a mask for outlining and keeps finished masks for reuse. Building
 * first samples the picture into a byte raster as solid or open cells, in one piece or nine, then
 * floods the open cells inwards from the border. What the flood reaches becomes 0 and the rest
 * 255. The cache looks a request up by its key, builds on a miss, and trims itself right after
 * each insertion, using a running counter to tell which entry was used longest ago.
 */
#include "ui/reward_outline_mask.h"

#include <algorithm>
#include <cmath>

namespace mirre {
namespace RewardOutlineMask {
namespace {

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3.
int round_half_away(float v) {
    return static_cast<int>(std::lround(v));
}

// States of a raster cell during the flood.
constexpr std::uint8_t OPEN = 0, SOLID = 1, OUTSIDE = 2;

// Alpha of `region` of an RGBA source scaled (bilinear, pixel centres to pixel centres, edges
// clamped, as mv::Image::resized does) to w × h; each pixel's solidity is written at (dx, dy)
// of `raster`, `stride` bytes a row.
void place_scaled(const mv::Image& source, mv::Rect2i region, int w, int h, int dx, int dy,
                  int width, int height, int stride, std::uint8_t* raster) {
    // A piece with no source area writes nothing and leaves its cells as they were. This happens
    // with tiny pictures: a 3-pixel width cuts at 0.13 × 3 = 0.39, rounded to 0, so the left
    // column is empty.
    if (!region.has_area() || w <= 0 || h <= 0)
        return;
    const std::uint8_t* px = source.data();
    const int row_bytes = source.width() * 4;
    const float sx = static_cast<float>(region.w) / w;
    const float sy = static_cast<float>(region.h) / h;
    // Sampling is clamped to the region, not to the picture, so a nine-slice piece takes no alpha
    // from its neighbour across the cut.
    const float max_x = region.w - 1.0f, max_y = region.h - 1.0f;
    // The resized picture would hold the alpha rounded to a byte; above 0.12 × 255 means a
    // byte of 31 or more, which is the unrounded alpha reaching 30.5.
    const float solid_from = std::floor(SOLID_ALPHA * 255.0f) + 0.5f;
    // Clips the target to the raster, so dx and dy may be negative or the piece may stick out.
    // With dx = -2, w = 10 and width = 6, x runs from 2 up to but not including 8.
    const int x_begin = std::max(0, -dx), x_end = std::min(w, width - dx);
    const int y_begin = std::max(0, -dy), y_end = std::min(h, height - dy);
    if (x_begin >= x_end || y_begin >= y_end)
        return;
    // Columns are the same on every row: work them out once.
    std::vector<int> col0(w), col1(w);
    std::vector<float> col_t(w);
    for (int x = x_begin; x < x_end; ++x) {
        // For a 4-pixel region drawn 8 wide, sx is 0.5: x = 3 samples at 1.25, a quarter of the
        // way from pixel 1 to pixel 2, while x = 0 gives -0.25 and is clamped to 0.
        const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, max_x);
        const int ix = static_cast<int>(fx);
        // Byte offsets within a row; the + 3 picks the alpha out of each RGBA pixel.
        col0[x] = (region.x + ix) * 4 + 3;
        col1[x] = (region.x + std::min(ix + 1, region.w - 1)) * 4 + 3;
        col_t[x] = fx - ix;
    }
    for (int y = y_begin; y < y_end; ++y) {
        const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, max_y);
        const int iy = static_cast<int>(fy);
        const int iy1 = std::min(iy + 1, region.h - 1);
        const float ty = fy - iy;
        const std::uint8_t* row0 = px + static_cast<std::size_t>(region.y + iy) * row_bytes;
        const std::uint8_t* row1 = px + static_cast<std::size_t>(region.y + iy1) * row_bytes;
        std::uint8_t* out = raster + static_cast<std::size_t>(dy + y) * stride + dx;
        for (int x = x_begin; x < x_end; ++x) {
            const float tx = col_t[x];
            const float top = row0[col0[x]] * (1 - tx) + row0[col1[x]] * tx;
            const float bottom = row1[col0[x]] * (1 - tx) + row1[col1[x]] * tx;
            // Open results are written as well, so a later piece replaces an earlier one wherever
            // they overlap.
            out[x] = top * (1 - ty) + bottom * ty >= solid_from ? SOLID : OPEN;
        }
    }
}

}  // namespace

// The ratios equal those of MODE_PLATE_CUT, and the mask follows a plate drawn with that cut only
// while the two agree. A 400 × 100 target gets caps of min(34, 64) = 34, so its columns are 0, 34,
// 366, 400 and its rows 0, 27, 73, 100.
NineSliceCuts nine_slice_cuts(int source_width, int source_height, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const int cap = round_half_away(std::min(0.34f * h, 0.16f * w));
    NineSliceCuts cuts;
    cuts.source_columns = {0, round_half_away(0.13f * source_width),
                           round_half_away(0.87f * source_width), source_width};
    cuts.source_rows = {0, round_half_away(0.27f * source_height),
                        round_half_away(0.73f * source_height), source_height};
    cuts.target_columns = {0, cap, width - cap, width};
    cuts.target_rows = {0, round_half_away(0.27f * h), round_half_away(0.73f * h), height};
    return cuts;
}

mv::Image build(const mv::Image& source, int width, int height, bool nine_slice,
                bool preserve_aspect) {
    if (width < 1 || height < 1 || source.empty())
        return {};
    // RGBA is what pictures load as; a one-channel source is read as its alpha.
    const mv::Image rgba_copy = source.format() == mv::ImageFormat::Rgba8
                                    ? mv::Image()
                                    : source.converted(mv::ImageFormat::Rgba8);
    // May refer to rgba_copy, which therefore has to live as long as src is used.
    const mv::Image& src = source.format() == mv::ImageFormat::Rgba8 ? source : rgba_copy;
    // A frame of blocked cells around the raster lets the flood step without bounds checks.
    const int stride = width + 2;
    // A 4 × 3 mask gets a stride of 6 and 30 cells, with its first pixel at index 7. Pixels start
    // open, so whatever no piece covers counts as transparent.
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(stride) * (height + 2), OPEN);
    std::fill(cells.begin(), cells.begin() + stride, SOLID);
    std::fill(cells.end() - stride, cells.end(), SOLID);
    for (int y = 1; y <= height; ++y)
        cells[static_cast<std::size_t>(y) * stride] =
            cells[static_cast<std::size_t>(y) * stride + stride - 1] = SOLID;
    const int origin = stride + 1;  // the raster's (0, 0)

    if (nine_slice) {
        const NineSliceCuts c = nine_slice_cuts(src.width(), src.height(), width, height);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const mv::Rect2i piece{c.source_columns[col], c.source_rows[row],
                                       c.source_columns[col + 1] - c.source_columns[col],
                                       c.source_rows[row + 1] - c.source_rows[row]};
                // A target column can round to nothing: at width 3 the cap is 0 and the columns
                // are 0, 0, 3, 3. The left piece then writes one column that the middle piece
                // overwrites, and the right piece starts at 3 and is clipped away.
                const int cell_w = std::max(1, c.target_columns[col + 1] - c.target_columns[col]);
                const int cell_h = std::max(1, c.target_rows[row + 1] - c.target_rows[row]);
                place_scaled(src, piece, cell_w, cell_h, c.target_columns[col], c.target_rows[row],
                             width, height, stride, cells.data() + origin);
            }
    } else {
        int fit_w = width, fit_h = height;
        if (preserve_aspect) {
            // The smaller ratio makes both sides fit. A 200 × 100 picture in a 100 × 100 mask
            // scales by 0.5 to 100 × 50 and sits 25 rows down; the margins stay open for the
            // flood.
            const float scale = std::min(static_cast<float>(width) / src.width(),
                                         static_cast<float>(height) / src.height());
            // At least one pixel each way, since place_scaled skips a zero size and a very thin
            // picture would vanish from the mask.
            fit_w = std::max(1, round_half_away(src.width() * scale));
            fit_h = std::max(1, round_half_away(src.height() * scale));
        }
        place_scaled(src, {0, 0, src.width(), src.height()}, fit_w, fit_h, (width - fit_w) / 2,
                     (height - fit_h) / 2, width, height, stride, cells.data() + origin);
    }

    // Flood the outside from every open border pixel, four ways: whole runs of a row at a time,
    // each run seeding the open runs above and below it.
    std::vector<int> seeds;
    auto seed = [&](int i) {
        if (cells[i] == OPEN)
            seeds.push_back(i);
    };
    for (int x = 0; x < width; ++x) {
        seed(origin + x);
        seed(origin + (height - 1) * stride + x);
    }
    for (int y = 0; y < height; ++y) {
        seed(origin + y * stride);
        seed(origin + y * stride + width - 1);
    }
    std::uint8_t* c = cells.data();
    while (!seeds.empty()) {
        const int i = seeds.back();
        seeds.pop_back();
        // The same cell can be seeded more than once, as corners are, or be filled by another run
        // before its turn comes.
        if (c[i] != OPEN)
            continue;
        int left = i, right = i;
        while (c[left - 1] == OPEN)
            --left;
        while (c[right + 1] == OPEN)
            ++right;
        // Marking the run before looking at its neighbours is what ends the flood: a filled cell
        // is no longer open and can't be queued again.
        std::fill(c + left, c + right + 1, OUTSIDE);
        // Only cells straight above and below the run are looked at, so the flood can't slip
        // through a diagonal gap in the contour. On the first and last rows this reads the solid
        // frame.
        for (const int next_row : {-stride, stride}) {
            bool in_run = false;
            for (int j = left + next_row; j <= right + next_row; ++j) {
                const bool open = c[j] == OPEN;
                // One seed per open stretch is enough, because the seed grows to the whole stretch
                // when popped. Open, open, solid, open queues two seeds.
                if (open && !in_run)
                    seeds.push_back(j);
                in_run = open;
            }
        }
    }
    mv::Image mask(width, height, mv::ImageFormat::L8);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = cells.data() + origin + static_cast<std::size_t>(y) * stride;
        std::uint8_t* out = mask.data() + static_cast<std::size_t>(y) * width;
        // Cells still open here are holes the flood couldn't reach, so they become 255 along with
        // the solid ones.
        for (int x = 0; x < width; ++x)
            out[x] = row[x] == OUTSIDE ? 0 : 255;
    }
    return mask;
}

}  // namespace RewardOutlineMask

RewardOutlineMasks& RewardOutlineMasks::shared() {
    static RewardOutlineMasks cache;
    return cache;
}

// Leaves last_use alone, so checking for a mask doesn't protect it from eviction.
bool RewardOutlineMasks::contains(const Key& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.key == key; });
}

mv::TextureRef RewardOutlineMasks::mask(const mv::Texture& silhouette, int width, int height,
                                        bool nine_slice, bool preserve_aspect) {
    const auto& pixels = silhouette.image();
    if (!pixels || pixels->empty() || width < 1 || height < 1)
        return nullptr;
    // A changed revision makes a new key; the mask of the old revision stays until eviction or
    // clear() removes it.
    const Key key{silhouette.id(), silhouette.revision(), width, height,
                  nine_slice,      preserve_aspect};
    for (Entry& e : entries_)
        if (e.key == key) {
            e.last_use = ++clock_;
            return e.texture;
        }
    Entry entry;
    entry.key = key;
    entry.texture = mv::Texture::from_image(
        RewardOutlineMask::build(*pixels, width, height, nine_slice, preserve_aspect));
    entry.bytes = static_cast<std::size_t>(width) * height;
    entry.last_use = ++clock_;
    ++builds_;
    bytes_ += entry.bytes;
    // A copy goes into the list, so the local entry can still be returned after evict() has moved
    // elements around. The new entry has the highest last_use and is the last that evict() would
    // pick.
    entries_.push_back(entry);
    evict();
    return entry.texture;
}

void RewardOutlineMasks::evict() {
    // The newest mask stays even when it alone is over the byte bound.
    while (entries_.size() > 1 && (entries_.size() > MAX_MASKS || bytes_ > MAX_BYTES)) {
        // Masks of 1024 × 1024 take 1 MiB each: eight fill the byte bound exactly and stay, and a
        // ninth pushes out the least recently used.
        auto oldest = std::min_element(
            entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.last_use < b.last_use; });
        // Subtract first: erasing invalidates the iterator.
        bytes_ -= oldest->bytes;
        entries_.erase(oldest);
    }
}

void RewardOutlineMasks::clear() {
    entries_.clear();
    bytes_ = 0;
    builds_ = 0;
}

}  // namespace mirre
