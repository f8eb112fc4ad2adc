#include "ui/reward_outline_mask.h"

#include <algorithm>
#include <cmath>

namespace mirre {
namespace RewardOutlineMask {
namespace {

int round_half_away(float v) {
    return static_cast<int>(std::lround(v));
}

// Alpha of `region` of an RGBA source scaled (bilinear, pixel centres to pixel centres, edges
// clamped, as mv::Image::resized does) to w × h, written solid-or-not at (dx, dy) of `solid`.
void place_scaled(const mv::Image& source, mv::Rect2i region, int w, int h, int dx, int dy,
                  int width, int height, std::vector<std::uint8_t>& solid) {
    if (!region.has_area() || w <= 0 || h <= 0)
        return;
    const std::uint8_t* px = source.data();
    const int stride = source.width() * 4;
    const float sx = static_cast<float>(region.w) / w;
    const float sy = static_cast<float>(region.h) / h;
    const float max_x = region.w - 1.0f, max_y = region.h - 1.0f;
    const int threshold_byte = static_cast<int>(std::floor(SOLID_ALPHA * 255.0f));
    const int x_begin = std::max(0, -dx), x_end = std::min(w, width - dx);
    const int y_begin = std::max(0, -dy), y_end = std::min(h, height - dy);
    for (int y = y_begin; y < y_end; ++y) {
        const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, max_y);
        const int iy = static_cast<int>(fy);
        const int iy1 = std::min(iy + 1, region.h - 1);
        const float ty = fy - iy;
        const std::uint8_t* row0 = px + (region.y + iy) * stride + region.x * 4 + 3;
        const std::uint8_t* row1 = px + (region.y + iy1) * stride + region.x * 4 + 3;
        std::uint8_t* out = solid.data() + static_cast<std::size_t>(dy + y) * width + dx;
        for (int x = x_begin; x < x_end; ++x) {
            const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, max_x);
            const int ix = static_cast<int>(fx);
            const int ix1 = std::min(ix + 1, region.w - 1);
            const float tx = fx - ix;
            const float top = row0[ix * 4] * (1 - tx) + row0[ix1 * 4] * tx;
            const float bottom = row1[ix * 4] * (1 - tx) + row1[ix1 * 4] * tx;
            // The scaled alpha as a byte, as the resized picture would hold it.
            const long alpha = std::lround(top * (1 - ty) + bottom * ty);
            out[x] = alpha > threshold_byte ? 1 : 0;
        }
    }
}

}  // namespace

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
    const mv::Image& src = source.format() == mv::ImageFormat::Rgba8 ? source : rgba_copy;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> solid(count, 0);

    if (nine_slice) {
        const NineSliceCuts c = nine_slice_cuts(src.width(), src.height(), width, height);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const mv::Rect2i piece{c.source_columns[col], c.source_rows[row],
                                       c.source_columns[col + 1] - c.source_columns[col],
                                       c.source_rows[row + 1] - c.source_rows[row]};
                const int cell_w = std::max(1, c.target_columns[col + 1] - c.target_columns[col]);
                const int cell_h = std::max(1, c.target_rows[row + 1] - c.target_rows[row]);
                place_scaled(src, piece, cell_w, cell_h, c.target_columns[col], c.target_rows[row],
                             width, height, solid);
            }
    } else {
        int fit_w = width, fit_h = height;
        if (preserve_aspect) {
            const float scale = std::min(static_cast<float>(width) / src.width(),
                                         static_cast<float>(height) / src.height());
            fit_w = std::max(1, round_half_away(src.width() * scale));
            fit_h = std::max(1, round_half_away(src.height() * scale));
        }
        place_scaled(src, {0, 0, src.width(), src.height()}, fit_w, fit_h, (width - fit_w) / 2,
                     (height - fit_h) / 2, width, height, solid);
    }

    // Flood the outside from every non-solid border pixel, four ways, breadth first.
    mv::Image mask(width, height, mv::ImageFormat::L8);
    std::uint8_t* out = mask.data();
    std::fill(out, out + count, std::uint8_t{255});
    std::vector<int> queue;
    queue.reserve(2 * (width + height));
    auto visit = [&](int i) {
        if (!solid[i] && out[i]) {
            out[i] = 0;
            queue.push_back(i);
        }
    };
    for (int x = 0; x < width; ++x) {
        visit(x);
        visit((height - 1) * width + x);
    }
    for (int y = 0; y < height; ++y) {
        visit(y * width);
        visit(y * width + width - 1);
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int i = queue[head];
        const int x = i % width;
        if (x > 0)
            visit(i - 1);
        if (x + 1 < width)
            visit(i + 1);
        if (i >= width)
            visit(i - width);
        if (i + width < static_cast<int>(count))
            visit(i + width);
    }
    return mask;
}

}  // namespace RewardOutlineMask

RewardOutlineMasks& RewardOutlineMasks::shared() {
    static RewardOutlineMasks cache;
    return cache;
}

bool RewardOutlineMasks::contains(const Key& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.key == key; });
}

mv::TextureRef RewardOutlineMasks::mask(const mv::Texture& silhouette, int width, int height,
                                        bool nine_slice, bool preserve_aspect) {
    const auto& pixels = silhouette.image();
    if (!pixels || pixels->empty() || width < 1 || height < 1)
        return nullptr;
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
    entries_.push_back(entry);
    evict();
    return entry.texture;
}

void RewardOutlineMasks::evict() {
    // The newest mask stays even when it alone is over the byte bound.
    while (entries_.size() > 1 && (entries_.size() > MAX_MASKS || bytes_ > MAX_BYTES)) {
        auto oldest = std::min_element(
            entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.last_use < b.last_use; });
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
