/*
 * Turns a list of colour stops into pixels. sample() blends the two stops around an offset,
 * to_image() calls it once per texel, and make_gradient_texture() wraps that image as a texture.
 * Each sample sorts its own copy of the stops, so the gradient itself is never reordered.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace mv {

Color Gradient::sample(float t) const {
    if (stops.empty()) return {0, 0, 0, 0};
    std::vector<Stop> sorted = stops;
    // Stable, so stops sharing an offset keep their given order and form a hard edge: with A then
    // B at 0.5, t = 0.5 gives A and anything just above blends from B.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Stop& a, const Stop& b) { return a.offset < b.offset; });
    if (t <= sorted.front().offset) return sorted.front().color;
    if (t >= sorted.back().offset) return sorted.back().color;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (t > sorted[i].offset) continue;
        const float span = sorted[i].offset - sorted[i - 1].offset;
        const float k = span > 0 ? (t - sorted[i - 1].offset) / span : 1.0f;
        return lerp_color(sorted[i - 1].color, sorted[i].color, k);
    }
    return sorted.back().color;
}

Image Gradient::to_image(int width, bool vertical) const {
    // At least two texels, as the loop divides by width - 1.
    width = std::max(2, width);
    Image img(vertical ? 1 : width, vertical ? width : 1);
    for (int i = 0; i < width; ++i) {
        // Texel centres span the ramp exactly, so linear filtering reaches both end colours.
        const Color c = sample(static_cast<float>(i) / (width - 1));
        if (vertical) img.set_pixel(0, i, c);
        else img.set_pixel(i, 0, c);
    }
    return img;
}

TextureRef make_gradient_texture(const Gradient& gradient, int width, bool vertical) {
    return Texture::from_image(gradient.to_image(width, vertical));
}

}  // namespace mv
