#pragma once

#include <cstdint>

#include "engine/base/rng.h"

namespace mirre {

// The two kinds of draw a match setup makes. new_game draws from a seeded mv::Rng; tests put a
// counting source in its place to see the kind, range and order of every draw.
class DrawSource {
public:
    virtual ~DrawSource() = default;
    // Uniform in the closed range [from, to].
    virtual std::int64_t randi_range(std::int64_t from, std::int64_t to) = 0;
    // One unsigned 32-bit draw.
    virtual std::uint32_t randi() = 0;
};

class RngDrawSource final : public DrawSource {
public:
    explicit RngDrawSource(std::uint64_t seed) : rng_(seed) {}
    std::int64_t randi_range(std::int64_t from, std::int64_t to) override {
        return rng_.randi_range(from, to);
    }
    std::uint32_t randi() override { return rng_.randi(); }

private:
    mv::Rng rng_;
};

}  // namespace mirre
