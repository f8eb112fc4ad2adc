#pragma once

#include <string>

#include "engine/gui/panel_container.h"

namespace mirre {

// A panel with a soft edge: twenty nested rounded bands of one colour whose opacity builds up
// from the edge inward, drawn over the panel's own background style.
class FadedMenuPanel : public mv::PanelContainer {
public:
    static constexpr int BANDS = 20;
    static constexpr float EDGE_ALPHA = 0.008f;

    explicit FadedMenuPanel(std::string name = "FadedMenuPanel");

    mv::Color fill_color = mv::Color::hex_rgb(0x061319);
    float edge_fade = 34.0f;
    int corner_radius = 22;
    float inner_alpha = 0.065f;

    struct Band {
        mv::Rect2 rect;
        mv::Color color;
        float radius = 0;
    };
    // Band b (0 to 19, drawn in that order) for a panel of `size`.
    Band band(int b, mv::Vec2 size) const;

    void _draw(mv::Canvas& canvas) override;
    void _size_changed() override { queue_redraw(); }
};

}  // namespace mirre
