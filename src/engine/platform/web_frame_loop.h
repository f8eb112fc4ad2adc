#pragma once

#include <functional>

namespace mv {

// Runs `frame` once per display frame until it returns false. On the desktop this is a plain
// loop; in the browser the page owns the loop, so the frame is called from the browser's
// animation callback and this function never returns (the caller's locals stay alive).
void run_frame_loop(std::function<bool()> frame);

// True in the browser build, where there are no threads: work that runs on a thread on the
// desktop runs in steps from the frame loop instead.
constexpr bool web_build() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

}  // namespace mv
