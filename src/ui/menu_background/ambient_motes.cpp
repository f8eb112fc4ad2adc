/*
 * Draws each mote as a small square body with a smaller, brighter square at its upper right. Place
 * and opacity come straight from `elapsed`, `camera`, the widget's size and the mote's index, so
 * nothing is kept from one draw to the next. The owner writes the public fields and then asks for
 * a redraw, as assigning them requests none.
 */
#include "ui/menu_background/ambient_motes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/canvas.h"

namespace mirre {
namespace {

// Where each mote rests, as shares of the widget's width and height.
constexpr std::array<mv::Vec2, 12> MOTES{{{0.13f, 0.39f},
                                          {0.2f, 0.27f},
                                          {0.27f, 0.34f},
                                          {0.56f, 0.4f},
                                          {0.61f, 0.53f},
                                          {0.66f, 0.71f},
                                          {0.76f, 0.53f},
                                          {0.83f, 0.69f},
                                          {0.91f, 0.42f},
                                          {0.95f, 0.65f},
                                          {0.79f, 0.82f},
                                          {0.16f, 0.63f}}};

constexpr mv::Color LEAF{0.76f, 1.0f, 0.39f, 1};
constexpr mv::Color EMBER{1.0f, 0.78f, 0.29f, 1};
constexpr mv::Color SPARK{1.0f, 0.96f, 0.72f, 1};

}  // namespace

AmbientMotes::AmbientMotes() : mv::Control("AmbientMotes") {
    set_mouse_filter(mv::MouseFilter::Ignore);
    set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
}

// Rounds to the nearest thousand and stays at 1 or more: 1400 units give 1, 1920 give 2.
float AmbientMotes::pixel_size(float width) {
    return std::max(1.0f, std::round(width / 1000.0f));
}

void AmbientMotes::_draw(mv::Canvas& canvas) {
    if (!enabled || reduced_motion)
        return;
    const float pixel = pixel_size(size().x);
    for (std::size_t i = 0; i < MOTES.size(); ++i) {
        const float n = static_cast<float>(i);
        const float phase = elapsed * 0.22f + 1.71f * n;
        const mv::Vec2 drift{3.0f * std::sin(phase), 4.0f * std::sin(0.71f * phase + n)};
        // The motes shift against the camera, 2 units at full deflection; the sum is then rounded
        // to keep them on whole units.
        const mv::Vec2 at = MOTES[i] * size() + drift - camera * 2.0f;
        const mv::Vec2 point{std::round(at.x), std::round(at.y)};
        // The sine is mapped to 0..1 first, so opacity swings between 0.13 and 0.31.
        const float opacity = 0.13f + 0.18f * (0.5f + 0.5f * std::sin(0.8f * elapsed + n));
        mv::Color body = i % 3 == 0 ? LEAF : EMBER;
        body.a = opacity;
        mv::Color spark = SPARK;
        spark.a = opacity;
        canvas.draw_rect({point, {2 * pixel, 2 * pixel}}, body);
        canvas.draw_rect({point + mv::Vec2{pixel, -pixel}, {pixel, pixel}}, spark);
    }
}

}  // namespace mirre
