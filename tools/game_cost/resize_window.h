#pragma once

#include <sys/types.h>

// Gives the top-level window that process `pid` opened (by its _NET_WM_PID) the size, through
// the X server; false when there is no X display, no such window, or no Xlib in this build.
bool resize_window_of(pid_t pid, int width, int height);
