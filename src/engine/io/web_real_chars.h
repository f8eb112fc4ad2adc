#pragma once

#include <charconv>

namespace mv {

// Floating-point text conversion for the browser build, whose C++ library lacks the
// floating-point std::to_chars and std::from_chars. Same contract as those two for a double in
// the default (general, shortest round-trip) form; the desktop keeps the standard ones.

// The shortest text that reads back as exactly `value` (finite values only), in fixed notation
// unless scientific notation is shorter.
std::to_chars_result real_to_chars(char* first, char* last, double value);

// Parses a decimal floating-point number at the start of [first, last) ("inf" and "nan" are not
// numbers here). On overflow or underflow it reports result_out_of_range and leaves `value`
// alone, as std::from_chars does.
std::from_chars_result real_from_chars(const char* first, const char* last, double& value);

}  // namespace mv
