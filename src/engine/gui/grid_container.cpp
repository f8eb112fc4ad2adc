/*
 * Lays children out in a fixed number of columns. measure() reduces the children to column widths,
 * row heights and expand marks. _get_minimum_size() adds these up with the gaps, while
 * _sort_children() measures again, stretches the expanding lines to the actual size and gives each
 * child its cell. A setter affects both the space needed and the cells, so it reports a new
 * minimum size and queues a sort.
 */
#include "engine/gui/grid_container.h"

#include "engine/gui/container_minimum.h"

#include <cmath>

namespace mv {

void GridContainer::set_columns(int n) {
    // At least one column, because measure() divides by this count.
    columns_ = std::max(1, n);
    update_minimum_size();
    queue_sort();
}
void GridContainer::set_h_separation(int s) {
    h_sep_ = s;
    update_minimum_size();
    queue_sort();
}
void GridContainer::set_v_separation(int s) {
    v_sep_ = s;
    update_minimum_size();
    queue_sort();
}

GridContainer::Lines GridContainer::measure() const {
    Lines l;
    const std::vector<Control*> kids = sortable_children();
    const std::size_t cols = static_cast<std::size_t>(columns_);
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and no children give none.
    const std::size_t rows = (kids.size() + cols - 1) / cols;
    // With fewer children than columns, the unused columns get no entry and so add no gap to the
    // width.
    l.widths.assign(std::min(cols, kids.size()), 0);
    l.col_expand.assign(l.widths.size(), false);
    l.heights.assign(rows, 0);
    l.row_expand.assign(rows, false);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const std::size_t c = i % cols, r = i / cols;
        const Vec2 m = kids[i]->combined_minimum_size();
        l.widths[c] = std::max(l.widths[c], m.x);
        l.heights[r] = std::max(l.heights[r], m.y);
        if (kids[i]->h_size_flags() & SIZE_EXPAND) l.col_expand[c] = true;
        if (kids[i]->v_size_flags() & SIZE_EXPAND) l.row_expand[r] = true;
    }
    return l;
}

namespace {
float sum_with_gaps(const std::vector<float>& v, int gap) {
    float s = 0;
    for (float x : v) s += x;
    // The empty case is split off because size() - 1 is unsigned and would wrap round.
    return v.empty() ? 0 : s + static_cast<float>(gap) * static_cast<float>(v.size() - 1);
}

// Spreads the room beyond the minimum over the expanding lines, equally, never below a line's
// minimum.
void spread(std::vector<float>& sizes, const std::vector<bool>& expand, float total, int gap) {
    float room = total - sum_with_gaps(sizes, gap);
    if (room <= 0) return;
    std::vector<bool> open = expand;
    while (true) {
        float mins = 0;
        int n = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            if (open[i]) {
                mins += sizes[i];
                ++n;
            }
        if (n == 0) return;
        // For expanding minimums 10, 50, 20 and a room of 40, each is 120 / 3 = 40; the 50 drops
        // out, and the next round gives the others 70 / 2 = 35.
        const float each = std::floor((mins + room) / static_cast<float>(n));
        bool refit = false;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            if (open[i] && sizes[i] > each) {
                open[i] = false;  // already wider than an equal share
                refit = true;
            }
        if (refit) continue;
        float given = 0;
        std::size_t last = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            if (open[i]) {
                given += each - sizes[i];
                sizes[i] = each;
                last = i;
            }
        // Rounding down leaves a remainder, which the last open line takes so that the total is
        // met exactly.
        sizes[last] += room - given;
        return;
    }
}
}  // namespace

Vec2 GridContainer::_get_minimum_size() const {
    const Lines l = measure();
    return {sum_with_gaps(l.widths, h_sep_), sum_with_gaps(l.heights, v_sep_)};
}

void GridContainer::_sort_children() {
    refresh_minimum(*this, last_minimum_);
    Lines l = measure();
    spread(l.widths, l.col_expand, size().x, h_sep_);
    spread(l.heights, l.row_expand, size().y, v_sep_);
    const std::vector<Control*> kids = sortable_children();
    const std::size_t cols = static_cast<std::size_t>(columns_);
    float y = 0;
    for (std::size_t r = 0; r < l.heights.size(); ++r) {
        float x = 0;
        for (std::size_t c = 0; c < l.widths.size(); ++c) {
            const std::size_t i = r * cols + c;
            // The last row may be short.
            if (i >= kids.size()) break;
            fit_child_in_rect(*kids[i], {x, y, l.widths[c], l.heights[r]});
            x += l.widths[c] + static_cast<float>(h_sep_);
        }
        y += l.heights[r] + static_cast<float>(v_sep_);
    }
}

}  // namespace mv
