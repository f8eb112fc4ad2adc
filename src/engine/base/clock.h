#pragma once

#include <cstdint>
#include <functional>

namespace mv {

// Monotonic time since the program started.
std::uint64_t ticks_usec();
std::uint64_t ticks_msec();

// Microseconds since the Unix epoch; it jumps when the system clock is set, so use it only where
// runs must differ from each other (seeds), never to measure time.
std::uint64_t wall_clock_usec();

// Replaces the monotonic clock (both ticks_usec and ticks_msec) with `usec`; an empty function
// restores the real clock. Meant for tests; set it from the main thread only.
void set_clock_override(std::function<std::uint64_t()> usec);

// The same for wall_clock_usec.
void set_wall_clock_override(std::function<std::uint64_t()> usec);

}  // namespace mv
