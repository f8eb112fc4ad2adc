/*
 * Reads the monotonic and wall clocks in microseconds, each through a replaceable function that is
 * asked first and falls back to std::chrono when empty. The overrides are plain process-wide state
 * with no lock around them.
 */
#include "engine/base/clock.h"

#include <chrono>
#include <utility>

namespace mv {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Taken during static initialisation, so "since start" means since the program started rather than
// since the first reading.
const SteadyClock::time_point g_start = SteadyClock::now();

// A function-local static is built on first use, so an override can be set or read even during
// another file's static initialisation.
std::function<std::uint64_t()>& ticks_override() {
    static std::function<std::uint64_t()> override_fn;
    return override_fn;
}

std::function<std::uint64_t()>& wall_override() {
    static std::function<std::uint64_t()> override_fn;
    return override_fn;
}

}  // namespace

std::uint64_t ticks_usec() {
    if (const auto& fn = ticks_override()) {
        return fn();
    }
    const auto elapsed = SteadyClock::now() - g_start;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

std::uint64_t ticks_msec() {
    // Goes through ticks_usec so an override applies here too; it rounds down, so 1999 gives 1.
    return ticks_usec() / 1000u;
}

std::uint64_t wall_clock_usec() {
    if (const auto& fn = wall_override()) {
        return fn();
    }
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto usec = std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count();
    // A system clock set before 1970 reads as 0 instead of wrapping to a huge unsigned number.
    return usec < 0 ? 0 : static_cast<std::uint64_t>(usec);
}

void set_clock_override(std::function<std::uint64_t()> usec) {
    ticks_override() = std::move(usec);
}

void set_wall_clock_override(std::function<std::uint64_t()> usec) {
    wall_override() = std::move(usec);
}

}  // namespace mv
