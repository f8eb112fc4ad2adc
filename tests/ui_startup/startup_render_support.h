#pragma once

#include <cmath>

#include "../ui_kit/render_support.h"

namespace mirre::testing_startup {

// The toolkit's render fixture, leaving its pictures under test_output/ui_startup.
class StartupRenderTest : public testing_ui::UiRenderTest {
protected:
    std::string output_suite() const override { return "ui_startup"; }
};

// Mean colour of a square of `half` pixels each side of a point.
inline mv::Color mean_around(const mv::Image& img, int cx, int cy, int half = 3) {
    mv::Color sum{0, 0, 0, 0};
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x, ++n) {
            const mv::Color c = img.get_pixel(x, y);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
        }
    return {sum.r / n, sum.g / n, sum.b / n, 1};
}

inline float difference(mv::Color a, mv::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace mirre::testing_startup
