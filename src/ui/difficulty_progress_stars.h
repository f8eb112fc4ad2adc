#pragma once

#include <array>
#include <string>

#include "engine/gui/control.h"

namespace mirre {

// Three five-pointed stars in a row, the first `completed` of them lit. It takes pointer events
// (so its tooltip shows) and passes them on to its parent.
class DifficultyProgressStars : public mv::Control {
public:
    static constexpr int STARS = 3;
    static constexpr mv::Color LIT_FILL = mv::Color::hex_rgb(0xf6c65d);
    static constexpr mv::Color UNLIT_FILL = mv::Color::hex_rgb(0x263331);
    static constexpr mv::Color LIT_OUTLINE = mv::Color::hex_rgb(0xffdf91);
    static constexpr mv::Color UNLIT_OUTLINE = mv::Color::hex_rgb(0x82704d);
    static constexpr float OUTLINE_WIDTH = 1.5f;

    explicit DifficultyProgressStars(std::string name = "DifficultyProgressStars");

    // 0 to 3; values outside are taken as the nearest end.
    int completed = 0;

    bool is_lit(int star) const;
    // The ten points of star k (0 to 2) for a widget of `size`, starting straight up.
    std::array<mv::Vec2, 10> star_points(int star, mv::Vec2 size) const;

    void _draw(mv::Canvas& canvas) override;
    void _size_changed() override { queue_redraw(); }
};

}  // namespace mirre
