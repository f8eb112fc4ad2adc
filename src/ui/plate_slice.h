#pragma once

#include <algorithm>

#include "engine/gui/button.h"
#include "engine/render/canvas.h"

namespace mirre {

// Where a plate picture is cut and how wide its ends are drawn: the source is cut at `cut_x`
// and 1 − `cut_x` of its width and `cut_y` and 1 − `cut_y` of its height; the ends take
// min(`cap_of_height` × height, `cap_of_width` × width) and the top and bottom bands `cut_y` of
// the target's height.
struct PlateCut {
    float cut_x = 0.13f;
    float cut_y = 0.27f;
    float cap_of_height = 0.34f;
    float cap_of_width = 0.16f;

    float cap(mv::Vec2 target) const {
        return std::max(0.0f, std::min(cap_of_height * target.y, cap_of_width * target.x));
    }
    mv::NineSlice slice(mv::Vec2 source, mv::Vec2 target) const {
        const float c = cap(target);
        const float band = cut_y * target.y;
        return mv::NineSlice::ratios(source, cut_x, cut_y, cut_x, cut_y, c, band, c, band);
    }
};

// The framed plate buttons' plates and the ornamental buttons' plates.
inline constexpr PlateCut MODE_PLATE_CUT{0.13f, 0.27f, 0.34f, 0.16f};
inline constexpr PlateCut ORNAMENTAL_PLATE_CUT{0.14f, 0.25f, 0.4f, 0.22f};

// The plate buttons show nothing of the engine button's own look, in any state.
inline void clear_engine_look(mv::Button& button) {
    for (mv::ButtonStyle s :
         {mv::ButtonStyle::Normal, mv::ButtonStyle::Hover, mv::ButtonStyle::Pressed,
          mv::ButtonStyle::Focus, mv::ButtonStyle::Disabled})
        button.set_style(s, nullptr);
}

}  // namespace mirre
