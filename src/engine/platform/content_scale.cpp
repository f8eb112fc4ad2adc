/*
 * Computes the canvas size and its scales to window coordinates and to pixels, and decides when
 * the touch layout applies.
 */
#include "engine/platform/content_scale.h"

#include "engine/platform/platform_info.h"
#include "engine/platform/project_settings.h"

namespace mv {

ContentScale ContentScale::compute(Vec2 window_size, Vec2 drawable_size, bool touch_layout) {
    ContentScale s;
    // At least 1 on each axis, so a window of size zero cannot cause a division by zero below.
    const Vec2 window{std::max(1.0f, window_size.x), std::max(1.0f, window_size.y)};
    const Vec2 drawable{drawable_size.x > 0 ? drawable_size.x : window.x,
                        drawable_size.y > 0 ? drawable_size.y : window.y};
    if (touch_layout) {
        // The smaller ratio keeps the whole base canvas visible: a 1920 × 1200 window gives min(2,
        // 2.22) = 2 and a canvas of 960 × 600.
        s.canvas_to_window =
            std::min(window.x / TOUCH_CANVAS_SIZE.x, window.y / TOUCH_CANVAS_SIZE.y);
        s.canvas_size = window / s.canvas_to_window;
    } else {
        s.canvas_size = window;
    }
    s.canvas_to_pixels = {drawable.x / s.canvas_size.x, drawable.y / s.canvas_size.y};
    return s;
}

bool uses_touch_layout() { return PlatformInfo::is_mobile() || ProjectSettings::get().mobile_preview; }

}  // namespace mv
