#pragma once

#include <optional>

namespace mv {

// What kind of system the game runs on. Tests and the mobile preview can override each answer.
struct PlatformInfo {
    static bool is_web();
    static bool is_mobile();
    static bool is_android();
    static bool has_touch_screen();
    // No display to show a window on (offscreen or dummy video driver, or none at all).
    static bool is_headless();

    struct Overrides {
        std::optional<bool> web{}, mobile{}, android{}, touch_screen{}, headless{};
    };
    static void set_overrides(const Overrides& overrides);
    static void clear_overrides() { set_overrides({}); }
};

}  // namespace mv
