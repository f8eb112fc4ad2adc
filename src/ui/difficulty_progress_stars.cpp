/*
 * Draws a row of stars by computing ten outline points per star from the widget's current size and
 * filling and outlining them in lit or unlit colours.
 */
#include "ui/difficulty_progress_stars.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"

namespace mirre {

DifficultyProgressStars::DifficultyProgressStars(std::string name) : mv::Control(std::move(name)) {
    set_mouse_filter(mv::MouseFilter::Pass);
}

bool DifficultyProgressStars::is_lit(int star) const {
    // With completed at 2, stars 0 and 1 are lit and star 2 is not; a completed of 7 counts as 3.
    return star < std::clamp(completed, 0, STARS);
}

std::array<mv::Vec2, 10> DifficultyProgressStars::star_points(int star, mv::Vec2 size) const {
    const float step = size.x / STARS;
    // The smaller side decides: in a 300 by 60 widget the step is 100, so the outer radius is
    // min(38, 15) = 15.
    const float outer = std::max(0.0f, std::min(0.38f * step, 0.25f * size.y));
    const mv::Vec2 centre{step * (static_cast<float>(star) + 0.5f), size.y / 2};
    std::array<mv::Vec2, 10> points;
    for (int v = 0; v < 10; ++v) {
        const float angle =
            (-90.0f + 36.0f * static_cast<float>(v)) * std::numbers::pi_v<float> / 180.0f;
        // Even points are tips and odd ones notches, so joining them in order gives the star
        // shape.
        const float r = v % 2 == 0 ? outer : 0.46f * outer;
        points[v] = centre + mv::Vec2{std::cos(angle), std::sin(angle)} * r;
    }
    return points;
}

void DifficultyProgressStars::_draw(mv::Canvas& canvas) {
    for (int k = 0; k < STARS; ++k) {
        const auto points = star_points(k, size());
        const bool lit = is_lit(k);
        canvas.draw_colored_polygon(points, lit ? LIT_FILL : UNLIT_FILL);
        canvas.draw_polyline(points, lit ? LIT_OUTLINE : UNLIT_OUTLINE, OUTLINE_WIDTH, true, true);
    }
}

}  // namespace mirre
