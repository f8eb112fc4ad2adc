#include "engine/platform/web_frame_loop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace mv {

#ifdef __EMSCRIPTEN__
namespace {

std::function<bool()>& current_frame() {
    static std::function<bool()> frame;
    return frame;
}

void browser_frame() {
    if (!current_frame()()) {
        emscripten_cancel_main_loop();
        current_frame() = nullptr;
    }
}

}  // namespace

void run_frame_loop(std::function<bool()> frame) {
    current_frame() = std::move(frame);
    // 0 fps: follow the browser's animation frames; true: never return, like a desktop loop.
    emscripten_set_main_loop(browser_frame, 0, true);
}

#else

void run_frame_loop(std::function<bool()> frame) {
    while (frame()) {
    }
}

#endif

}  // namespace mv
