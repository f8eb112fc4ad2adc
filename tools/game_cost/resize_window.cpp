// Apart from the rest of the tool: Xlib's macros (None, Bool, Status) clash with our names.
#include "resize_window.h"

#ifdef MV_GAME_COST_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Searches depth-first: a child's own property is tested before its subtree, and the first match
// stops the loops at every level. It has to recurse because a window manager may reparent a
// top-level window into its frame, so it need not be a direct child of the root.
Window window_of(Display* x, Window parent, pid_t pid, Atom pid_atom) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &left, &data) == Success &&
            data) {
            // Xlib returns format 32 items as C longs, even where a long is 64 bits, hence the
            // read through `unsigned long`.
            if (items == 1 && format == 32 &&
                *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid))
                found = children[i];
            XFree(data);
        }
        if (!found)
            found = window_of(x, children[i], pid, pid_atom);
    }
    if (children)
        XFree(children);
    return found;
}

}  // namespace

bool resize_window_of(pid_t pid, int width, int height) {
    Display* x = XOpenDisplay(nullptr);
    if (!x)
        return false;
    const Window w = window_of(x, DefaultRootWindow(x), pid, XInternAtom(x, "_NET_WM_PID", False));
    if (w) {
        XResizeWindow(x, w, static_cast<unsigned>(width), static_cast<unsigned>(height));
        // Sends the queued resize and waits until the server has processed it. The result still
        // only tells that a window was found.
        XSync(x, False);
    }
    XCloseDisplay(x);
    return w != 0;
}

#else

bool resize_window_of(pid_t, int, int) {
    return false;
}

#endif
