#pragma once

#include <cstdint>

namespace mv {

// PCG32 (XSH RR, 64-bit state). Every draw is defined by integer arithmetic alone, so one seed
// gives the same sequence on every platform and compiler; the rules engine relies on that for
// matches.
class Rng {
public:
    static constexpr std::uint64_t DEFAULT_STREAM = 0xda3e39cb94b95bdbULL;

    Rng() { seed(0); }
    explicit Rng(std::uint64_t seed_value, std::uint64_t stream = DEFAULT_STREAM) {
        seed(seed_value, stream);
    }

    void seed(std::uint64_t seed_value, std::uint64_t stream = DEFAULT_STREAM);

    // Seeds from a random source (the device's entropy mixed with the wall clock and a counter,
    // so that two reseeds never agree even where the device source is weak), for throws that
    // must differ between runs. Returns the seed used: seed(it) replays the same draws.
    std::uint64_t reseed_randomly();

    // One unsigned 32-bit draw.
    std::uint32_t randi();

    // Uniform in the closed range [from, to] (the ends may come in either order), without modulo
    // bias: draws that would favour low values are rejected and drawn again.
    std::int64_t randi_range(std::int64_t from, std::int64_t to);

    // Uniform in [0, 1).
    double randf();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 1;
};

}  // namespace mv
