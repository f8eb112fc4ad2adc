/*
 * Generates random numbers with a PCG generator: 64 bits of state, 32 bits out per step. Ranges
 * and floats are built on randi, so the seed and the order of calls fix the whole sequence.
 */
#include "engine/base/rng.h"

#include <atomic>
#include <chrono>
#include <random>
#include <utility>

namespace mv {

namespace {
constexpr std::uint64_t MULTIPLIER = 6364136223846793005ULL;

// SplitMix64's finaliser: spreads every input bit over the whole result.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27u)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31u);
}
}  // namespace

// Returns the chosen seed, so a run can be logged and replayed through seed.
std::uint64_t Rng::reseed_randomly() {
    static std::atomic<std::uint64_t> calls{0};
    std::uint64_t device = 0;
    try {
        std::random_device source;
        device = (static_cast<std::uint64_t>(source()) << 32u) ^ source();
    } catch (...) {
        // No device source here: the clock and the counter still make each seed differ.
    }
    const auto now =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // The shared counter separates calls that fall within the same clock tick.
    const std::uint64_t value = mix(device ^ mix(now) ^ mix(++calls * 0x9e3779b97f4a7c15ULL));
    seed(value);
    return value;
}

void Rng::seed(std::uint64_t seed_value, std::uint64_t stream) {
    state_ = 0;
    // The increment must be odd for the state to run through all 2^64 values.
    inc_ = (stream << 1u) | 1u;
    randi();
    // The seed is added between two steps so that it is already stirred into the state before the
    // first number is drawn.
    state_ += seed_value;
    randi();
}

std::uint32_t Rng::randi() {
    const std::uint64_t old = state_;
    state_ = old * MULTIPLIER + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The top five bits choose a right rotation; the mask keeps the left shift at 0, not 32, when
    // rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::int64_t Rng::randi_range(std::int64_t from, std::int64_t to) {
    if (from > to) {
        std::swap(from, to);
    }
    // Unsigned arithmetic: the span of [INT64_MIN, INT64_MAX] does not fit a signed number.
    const std::uint64_t span = static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
    std::uint64_t offset = 0;
    if (span < 0xffffffffULL) {
        const auto bound = static_cast<std::uint32_t>(span + 1);
        // Equals 2^32 mod bound. For bound 6 that is 4, so draws 0 to 3 are retried and the
        // remaining count divides evenly by 6, which keeps the modulo unbiased.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
        std::uint32_t r = randi();
        while (r < threshold) {
            r = randi();
        }
        offset = r % bound;
    } else if (span == 0xffffffffULL) {
        offset = randi();
    } else {
        auto draw64 = [this] {
            const std::uint64_t high = randi();
            return (high << 32u) | randi();
        };
        // Here span + 1 would wrap to 0 and divide by zero, so the full range takes the raw draw.
        if (span == ~0ULL) {
            offset = draw64();
        } else {
            const std::uint64_t bound = span + 1;
            const std::uint64_t threshold = (0 - bound) % bound;
            std::uint64_t r = draw64();
            while (r < threshold) {
                r = draw64();
            }
            offset = r % bound;
        }
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(from) + offset);
}

double Rng::randf() {
    // Dividing by 2^32 gives 0 up to just below 1, exactly representable in a double.
    return static_cast<double>(randi()) * (1.0 / 4294967296.0);
}

}  // namespace mv
