#include "ui/faded_menu_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"

namespace mirre {

FadedMenuPanel::FadedMenuPanel(std::string name) : mv::PanelContainer(std::move(name)) {}

FadedMenuPanel::Band FadedMenuPanel::band(int b, mv::Vec2 size) const {
    const float progress = static_cast<float>(b + 1) / BANDS;
    // Whole band counts first, so that exact halves stay exact for the rounding below.
    const float inset = edge_fade * static_cast<float>(BANDS - (b + 1)) / BANDS;
    Band out;
    out.rect = {{inset, inset}, {size.x - 2 * inset, size.y - 2 * inset}};
    out.color = fill_color;
    out.color.a = EDGE_ALPHA + (inner_alpha - EDGE_ALPHA) * progress;
    out.radius = std::max(0.0f, std::round(static_cast<float>(corner_radius) - inset));
    return out;
}

void FadedMenuPanel::_draw(mv::Canvas& canvas) {
    mv::PanelContainer::_draw(canvas);
    const mv::Vec2 s = size();
    for (int b = 0; b < BANDS; ++b) {
        const Band band_b = band(b, s);
        // A panel narrower than its soft edge has no room for the innermost bands.
        if (band_b.rect.size.x <= 0 || band_b.rect.size.y <= 0)
            continue;
        mv::FlatBox box;
        box.fill = band_b.color;
        box.set_radius(band_b.radius);
        canvas.draw_flat_box(band_b.rect, box);
    }
}

}  // namespace mirre
