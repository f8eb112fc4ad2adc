/*
 * Answers questions about the running system, each first from a shared set of overrides and only
 * then from compile-time macros, SDL or the environment. An override can reach further than its
 * own answer: outside Android and iOS builds is_mobile() asks is_android(), and has_touch_screen()
 * asks is_mobile().
 */
#include "engine/platform/platform_info.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace mv {
namespace {
PlatformInfo::Overrides g_overrides;
}

void PlatformInfo::set_overrides(const Overrides& overrides) { g_overrides = overrides; }

bool PlatformInfo::is_web() {
    if (g_overrides.web) return *g_overrides.web;
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

bool PlatformInfo::is_android() {
    if (g_overrides.android) return *g_overrides.android;
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}

bool PlatformInfo::is_mobile() {
    if (g_overrides.mobile) return *g_overrides.mobile;
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    return true;
#else
    return is_android();
#endif
}

bool PlatformInfo::has_touch_screen() {
    if (g_overrides.touch_screen) return *g_overrides.touch_screen;
    if (is_mobile()) return true;
    // Touch devices are counted only while SDL's video runs, so the answer can turn from false to
    // true once the window opens.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumTouchDevices() > 0;
}

bool PlatformInfo::is_headless() {
    if (g_overrides.headless) return *g_overrides.headless;
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver) driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return true;
#if defined(__linux__) && !defined(__ANDROID__)
    // A driver named by SDL or the environment, such as "x11", skips this check.
    if (!driver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return true;
#endif
    return false;
}

}  // namespace mv
