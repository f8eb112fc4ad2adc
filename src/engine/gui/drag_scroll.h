#pragma once

#include <cmath>

#include "engine/base/math2d.h"

namespace mv {

// Turns a finger or pointer drag into whole-unit scroll steps without losing the fractions: a
// slow drag (under half a unit per event) still scrolls, because what each step leaves over is
// carried into the next. The content follows the finger: moving down scrolls up.
//     drag.begin(e.global_position);              // when the drag starts
//     offset += drag.step(e.global_position);     // on every move, then clamp the offset
class DragScroll {
public:
    void begin(Vec2 point) {
        last_ = point;
        carried_ = {};
    }
    // The whole-unit change of scroll offset for the pointer now at `point`.
    Vec2 step(Vec2 point) {
        carried_ += last_ - point;
        last_ = point;
        const Vec2 whole{std::trunc(carried_.x), std::trunc(carried_.y)};
        carried_ -= whole;
        return whole;
    }

private:
    Vec2 last_;
    Vec2 carried_;
};

}  // namespace mv
