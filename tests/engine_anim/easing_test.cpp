/*
 * Checks mv::ease at chosen points against a table of expected values, then sweeps the listed
 * curves and ease modes over the two ends of the range and beyond them.
 */
#include "engine/anim/easing.h"

#include <gtest/gtest.h>

namespace {

struct EaseCase {
    mv::Trans trans;
    mv::Ease ease;
    double t;
    double expected;
};

TEST(Easing, MatchesKnownValues) {
    using mv::Ease;
    using mv::Trans;
    // Cubic Out at 0.25 is 1 - 0.75^3 = 0.578125; InOut at 0.75 is 1 - 4 * 0.25^3 = 0.9375. OutIn
    // runs Out at double speed in its first half, so Back at 0.25 is 1.0876975 / 2.
    const EaseCase cases[] = {
        {Trans::Linear, Ease::InOut, 0.3, 0.3},
        {Trans::Sine, Ease::In, 0.5, 0.29289321881},
        {Trans::Sine, Ease::Out, 0.5, 0.70710678118},
        {Trans::Sine, Ease::InOut, 0.25, 0.14644660940},
        {Trans::Cubic, Ease::In, 0.5, 0.125},
        {Trans::Cubic, Ease::Out, 0.25, 0.578125},
        {Trans::Cubic, Ease::InOut, 0.25, 0.0625},
        {Trans::Cubic, Ease::InOut, 0.75, 0.9375},
        {Trans::Back, Ease::In, 0.5, -0.0876975},     // dips below the start
        {Trans::Back, Ease::Out, 0.5, 1.0876975},     // overshoots the end
        {Trans::Back, Ease::InOut, 0.25, -0.04384875},
        {Trans::Back, Ease::OutIn, 0.25, 0.54384875},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.trans) << "/" << int(c.ease) << " at " << c.t);
        EXPECT_NEAR(mv::ease(c.t, c.trans, c.ease), c.expected, 1e-7);
    }
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (auto trans : {mv::Trans::Linear, mv::Trans::Sine, mv::Trans::Cubic, mv::Trans::Back}) {
        for (auto e : {mv::Ease::In, mv::Ease::Out, mv::Ease::InOut, mv::Ease::OutIn}) {
            EXPECT_NEAR(mv::ease(0.0, trans, e), 0.0, 1e-12);
            EXPECT_NEAR(mv::ease(1.0, trans, e), 1.0, 1e-12);
            // Unclamped, Linear would answer 1.5 here and -2 below.
            EXPECT_NEAR(mv::ease(1.5, trans, e), 1.0, 1e-12);
            EXPECT_NEAR(mv::ease(-2.0, trans, e), 0.0, 1e-12);
        }
    }
}

}  // namespace
