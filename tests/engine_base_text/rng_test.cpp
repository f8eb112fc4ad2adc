/*
 * Checks a seeded random generator against known output, then against itself. Several tests run
 * two generators from the same seed, one for ranged draws and one for raw draws, and work out from
 * the raw values what the ranged call must return. That works only while both use up the same
 * number of raw draws. The parameterised test covers range ends up to the 64-bit limits.
 */
#include "engine/base/rng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// The published PCG32 demo output for seed 42, stream 54: raw draws, then 65 coin flips drawn with
// bound 2, then 33 die rolls drawn with bound 6. Matching it pins both the generator and the
// rejection method of the bounded draw.
TEST(Rng, MatchesPcg32ReferenceSequence) {
    // One generator serves the three parts in turn, so an extra or missing draw in one part shifts
    // the parts after it.
    mv::Rng rng(42, 54);
    const std::vector<std::uint32_t> raw = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                            0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (const std::uint32_t expected : raw) {
        EXPECT_EQ(rng.randi(), expected);
    }
    std::string coins;
    for (int i = 0; i < 65; ++i) {
        coins += rng.randi_range(0, 1) == 1 ? 'H' : 'T';
    }
    EXPECT_EQ(coins, "HHTTTHTHHHTHTTTHHHHHTTTHHHTHTHTHTTHTTTHHHHHHTTTTHHTTTTTHTTTTTTTHT");
    std::string rolls;
    for (int i = 0; i < 33; ++i) {
        // Turns a roll from 1 to 6 into its digit, so that the rolls compare as one string.
        rolls += static_cast<char>('0' + rng.randi_range(1, 6));
    }
    EXPECT_EQ(rolls, "341122324324335231315141564662633");
}

TEST(Rng, ReseedingRestartsTheSequence) {
    mv::Rng a(4107);
    const std::uint32_t first = a.randi();
    a.randi();
    a.seed(4107);
    EXPECT_EQ(a.randi(), first);
    EXPECT_NE(mv::Rng(4107).randi(), mv::Rng(4108).randi());
}

// A range whose size does not divide 2^32 must reject the low draws that modulo would favour:
// for the bound 2^31 + 1 about half of all raw draws lie below the threshold.
TEST(Rng, RandomReseedsDifferAndTheirSeedReplaysTheDraws) {
    mv::Rng a, b;
    const std::uint64_t seed_a = a.reseed_randomly();
    const std::uint64_t seed_b = b.reseed_randomly();
    EXPECT_NE(seed_a, seed_b) << "two reseeds in the same instant must still differ";
    std::vector<std::uint32_t> draws_a, draws_b;
    for (int i = 0; i < 8; ++i) {
        draws_a.push_back(a.randi());
        draws_b.push_back(b.randi());
    }
    EXPECT_NE(draws_a, draws_b);
    // Building from a seed and reseeding must lead to the same state, or the replay would differ
    // from the recorded draws.
    mv::Rng replay(seed_a);
    for (std::uint32_t d : draws_a)
        EXPECT_EQ(replay.randi(), d);
}

TEST(Rng, RangeDrawRejectsBiasedDraws) {
    constexpr std::uint64_t bound = (1ULL << 31) + 1;
    // 2^32 % (2^31 + 1) is 2^31 - 1. That leaves exactly 2^31 + 1 raw values at or above the
    // threshold, one for each possible result.
    constexpr std::uint32_t threshold = static_cast<std::uint32_t>((1ULL << 32) % bound);
    mv::Rng ranged(7);
    mv::Rng raw(7);
    int rejections = 0;
    for (int i = 0; i < 200; ++i) {
        std::uint32_t r = raw.randi();
        // Repeats the rejection by hand on the second generator. If the ranged draw rejected more
        // or fewer values, later comparisons would be out of step.
        while (r < threshold) {
            ++rejections;
            r = raw.randi();
        }
        ASSERT_EQ(ranged.randi_range(0, static_cast<std::int64_t>(bound - 1)), r % bound);
    }
    EXPECT_GT(rejections, 0);
}

struct RangeCase {
    std::int64_t from;
    std::int64_t to;
};

class RngRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RngRange, StaysInsideTheClosedRange) {
    const RangeCase c = GetParam();
    const std::int64_t low = std::min(c.from, c.to);
    const std::int64_t high = std::max(c.from, c.to);
    mv::Rng rng(99);
    bool saw_low = false;
    bool saw_high = false;
    for (int i = 0; i < 2000; ++i) {
        // The ends are passed as given, not sorted, so the case {7, 3} checks that a reversed
        // range draws from 3 to 7.
        const std::int64_t v = rng.randi_range(c.from, c.to);
        ASSERT_GE(v, low);
        ASSERT_LE(v, high);
        saw_low = saw_low || v == low;
        saw_high = saw_high || v == high;
    }
    // Subtracting as unsigned avoids signed overflow: the full 64-bit range gives 2^64 - 1.
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    if (span < 16) {  // small ranges reach both ends within 2000 draws
        EXPECT_TRUE(saw_low);
        EXPECT_TRUE(saw_high);
    }
}

constexpr std::int64_t I64_MIN = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t I64_MAX = std::numeric_limits<std::int64_t>::max();

// The cases include a single value, reversed ends, negative ends, 2^32 values and one more than
// that, and the whole 64-bit range, whose size of 2^64 does not itself fit in 64 bits.
INSTANTIATE_TEST_SUITE_P(EdgeRanges, RngRange,
                         ::testing::Values(RangeCase{5, 5}, RangeCase{3, 7}, RangeCase{7, 3},
                                           RangeCase{-4, -1}, RangeCase{-2, 2},
                                           RangeCase{0, 0xffffffffLL}, RangeCase{0, 0x100000000LL},
                                           RangeCase{I64_MIN, I64_MAX},
                                           RangeCase{I64_MAX - 1, I64_MAX},
                                           RangeCase{I64_MIN, I64_MIN + 2}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index is used rather than the values, some of which are negative.
                             return "case" + std::to_string(info.index);
                         });

TEST(Rng, FullThirtyTwoBitSpanIsOneRawDraw) {
    mv::Rng ranged(11);
    mv::Rng raw(11);
    for (int i = 0; i < 20; ++i) {
        // With 2^32 possible values nothing needs rejecting, so the result is the lower end, 10,
        // plus the raw draw unchanged.
        EXPECT_EQ(ranged.randi_range(10, 10 + 0xffffffffLL), 10 + std::int64_t{raw.randi()});
    }
}

TEST(Rng, RandfIsInUnitInterval) {
    mv::Rng rng(3);
    for (int i = 0; i < 1000; ++i) {
        const double v = rng.randf();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
}

}  // namespace
