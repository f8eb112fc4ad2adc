/*
 * Passes a save request to the page's mvSyncUserData hook when the page defines one.
 */
#include "engine/platform/web_user_data.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace mv {

void sync_user_data() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.mvSyncUserData)
            Module.mvSyncUserData();
    });
#endif
}

}  // namespace mv
