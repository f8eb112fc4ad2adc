/*
 * Checks that the tick clock and the wall clock can be replaced separately, and that an empty
 * function brings the real tick clock back.
 */
#include "engine/base/clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class ClockOverride : public ::testing::Test {
protected:
    // The overrides outlive a test body, so they are cleared here even when a test stops early;
    // otherwise a fake time would leak into the next test.
    void TearDown() override {
        mv::set_clock_override({});
        mv::set_wall_clock_override({});
    }
};

TEST_F(ClockOverride, ReplacesBothTickClocksAndRestores) {
    std::uint64_t now = 2'500'999;
    mv::set_clock_override([&now] { return now; });
    EXPECT_EQ(mv::ticks_usec(), 2'500'999u);
    // 2,500,999 microseconds hold 2500 whole milliseconds; the remainder is cut off, not rounded.
    EXPECT_EQ(mv::ticks_msec(), 2'500u);
    now = 7'000'000;
    EXPECT_EQ(mv::ticks_msec(), 7'000u);

    mv::set_clock_override({});
    const std::uint64_t a = mv::ticks_usec();
    const std::uint64_t b = mv::ticks_usec();
    EXPECT_LE(a, b);
    EXPECT_LT(a, 7'000'000'000'000u);  // the real clock counts from the program's start
}

TEST_F(ClockOverride, WallClockIsSeparate) {
    mv::set_clock_override([] { return std::uint64_t{5}; });
    const std::uint64_t year_2020 = 1'577'836'800'000'000u;
    EXPECT_GT(mv::wall_clock_usec(), year_2020);
    mv::set_wall_clock_override([] { return std::uint64_t{42}; });
    EXPECT_EQ(mv::wall_clock_usec(), 42u);
    EXPECT_EQ(mv::ticks_usec(), 5u);
}

}  // namespace
