#pragma once

#include "engine/base/math2d.h"

namespace mv {

constexpr Vec2 TOUCH_CANVAS_SIZE{960.0f, 540.0f};

// How canvas units map to the window. On desktop one canvas unit is one window coordinate; the
// touch layout scales a 960 × 540 canvas as a whole and widens or heightens it to the window's
// aspect (never letter-boxed). Drawing always happens at the drawable's pixel resolution.
struct ContentScale {
    Vec2 canvas_size;
    float canvas_to_window = 1.0f;
    Vec2 canvas_to_pixels{1.0f, 1.0f};

    Vec2 window_to_canvas(Vec2 p) const { return p / canvas_to_window; }
    Vec2 canvas_to_window_point(Vec2 p) const { return p * canvas_to_window; }
    Vec2 pixel_size() const { return canvas_size * canvas_to_pixels; }

    static ContentScale compute(Vec2 window_size, Vec2 drawable_size, bool touch_layout);
};

// The touch layout is used on mobile systems and, on a desktop, with the mobile preview on.
bool uses_touch_layout();

}  // namespace mv
