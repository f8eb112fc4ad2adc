#pragma once

#include "engine/gui/control.h"

namespace mv {

// A container's minimum depends on its children's, which may change without telling it (a child
// hidden or shown, a label rewrapped). Called as a sort begins: when the minimum differs from
// the one last seen, the change goes up to the parent, so layouts settle from the inside out.
inline void refresh_minimum(Control& self, Vec2& last_seen) {
    const Vec2 now = self.combined_minimum_size();
    if (now == last_seen) return;
    last_seen = now;
    self.update_minimum_size();
}

}  // namespace mv
