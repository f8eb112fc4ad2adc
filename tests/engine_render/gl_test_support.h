#pragma once

#include <SDL.h>
#include <dlfcn.h>

namespace mv::testing_support {

// Mesa unloads its driver modules at exit, after which leak reports inside them have no module
// name to suppress by. Keeping already-loaded modules mapped lets tests/lsan.supp name them.
inline void pin_gl_driver_modules() {
    static const char* const modules[] = {
        "swrast_dri.so", "libEGL_mesa.so.0", "libglapi.so.0", "libLLVM-15.so.1", "libgbm.so.1", "libdrm.so.2",
    };
    for (const char* m : modules) {
        void* h = dlopen(m, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        if (!h) {
            char path[256];
            SDL_snprintf(path, sizeof path, "/usr/lib/x86_64-linux-gnu/dri/%s", m);
            h = dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        (void)h;  // the reference is kept on purpose
    }
}

}  // namespace mv::testing_support
