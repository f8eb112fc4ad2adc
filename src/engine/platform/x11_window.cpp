// Apart from the rest of the platform code: Xlib's headers define names such as CursorShape.
#include "engine/platform/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace mv {

void unmap_full_screen_x11_window(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // SDL loads the X11 library itself; the game does not link it.
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11)
        return;
    using Unmap = int (*)(Display*, Window);
    using Sync = int (*)(Display*, Bool);
    auto unmap = reinterpret_cast<Unmap>(SDL_LoadFunction(x11, "XUnmapWindow"));
    auto sync = reinterpret_cast<Sync>(SDL_LoadFunction(x11, "XSync"));
    if (unmap && sync) {
        unmap(info.info.x11.display, info.info.x11.window);
        sync(info.info.x11.display, False);
    }
    SDL_UnloadObject(x11);
#else
    (void)window;
#endif
}

}  // namespace mv
