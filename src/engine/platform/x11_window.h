#pragma once

struct SDL_Window;

namespace mv {

// Takes a full-screen X11 window off the screen, so that SDL destroys it without leaving full
// screen first: SDL then waits up to 100 ms for the window manager to move and resize it (all of
// the 100 ms when none answers). Does nothing elsewhere.
void unmap_full_screen_x11_window(SDL_Window* window);

}  // namespace mv
