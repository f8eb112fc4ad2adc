/*
 * Maps linear progress from 0 to 1 onto a curve, building the four easing modes from one set of
 * "in" formulas.
 */
#include "engine/anim/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mv {

namespace {

constexpr double BACK_OVERSHOOT = 1.70158;

double ease_in(double t, Trans trans) {
    switch (trans) {
        case Trans::Linear: return t;
        case Trans::Sine: return 1.0 - std::cos(t * std::numbers::pi / 2.0);
        case Trans::Cubic: return t * t * t;
        // Dips below 0 early on, about -0.088 at t = 0.5, so results can leave the 0 to 1 range.
        case Trans::Back: return t * t * ((BACK_OVERSHOOT + 1.0) * t - BACK_OVERSHOOT);
    }
    return t;
}

// Every "out" curve is the "in" curve mirrored through the middle.
double ease_out(double t, Trans trans) { return 1.0 - ease_in(1.0 - t, trans); }

}  // namespace

double ease(double t, Trans trans, Ease e) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Ease::In: return ease_in(t, trans);
        case Ease::Out: return ease_out(t, trans);
        case Ease::InOut:
            // Each half is rescaled to a full curve: Cubic gives 0.0625 at t = 0.25 and 0.9375 at
            // 0.75.
            return t < 0.5 ? ease_in(t * 2.0, trans) / 2.0 : 0.5 + ease_out(t * 2.0 - 1.0, trans) / 2.0;
        case Ease::OutIn:
            return t < 0.5 ? ease_out(t * 2.0, trans) / 2.0 : 0.5 + ease_in(t * 2.0 - 1.0, trans) / 2.0;
    }
    return t;
}

}  // namespace mv
