#pragma once

#include <vector>

#include "engine/base/math2d.h"
#include "engine/render/texture.h"

namespace mv {

// A colour ramp with alpha stops; offsets run 0..1 and are sorted when used.
struct Gradient {
    struct Stop {
        float offset;
        Color color;
    };
    std::vector<Stop> stops;

    Color sample(float t) const;
    // A horizontal ramp image (width × 1) or a vertical one (1 × width); stretch it over a rect
    // with linear filtering.
    Image to_image(int width, bool vertical = false) const;
};

TextureRef make_gradient_texture(const Gradient& gradient, int width = 256, bool vertical = false);

}  // namespace mv
