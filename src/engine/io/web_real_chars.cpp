#include "engine/io/web_real_chars.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace mv {

namespace {

constexpr int MAX_DIGITS = 17;  // always enough for a double to read back exactly

// Writes value with `digits` significant digits; false when that does not read back as value.
bool format_exact(char (&buffer)[40], int digits, double value) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return std::strtod(buffer, nullptr) == value;
}

}  // namespace

std::to_chars_result real_to_chars(char* first, char* last, double value) {
    char text[40] = {};
    int digits = 1;
    while (digits < MAX_DIGITS && !format_exact(text, digits, value))
        ++digits;

    // Like std::to_chars: the shortest digits, in fixed or scientific notation, whichever is
    // shorter (fixed on a tie).
    char scientific[40] = {};
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    std::memcpy(text, scientific, sizeof text);
    if (exponent > -MAX_DIGITS && exponent < MAX_DIGITS + 8) {
        char fixed[64] = {};
        const int decimals = exponent >= digits - 1 ? 0 : digits - 1 - exponent;
        std::snprintf(fixed, sizeof fixed, "%.*f", decimals, value);
        if (std::strlen(fixed) <= std::strlen(scientific) && std::strlen(fixed) < sizeof text) {
            std::memcpy(text, fixed, std::strlen(fixed) + 1);
        }
    }
    const std::size_t length = std::strlen(text);
    if (length > static_cast<std::size_t>(last - first))
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

std::from_chars_result real_from_chars(const char* first, const char* last, double& value) {
    // strtod takes more forms than from_chars (spaces, '+', hex, inf, nan): allow only a decimal
    // number's characters through.
    const char* end = first;
    if (end != last && *end == '-')
        ++end;
    while (end != last) {
        const bool exponent_sign =
            (*end == '-' || *end == '+') && end != first && (end[-1] == 'e' || end[-1] == 'E');
        if (*end == '\0' || (std::strchr("0123456789.eE", *end) == nullptr && !exponent_sign))
            break;
        ++end;
    }
    const std::string text(first, end);
    char* parsed_end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &parsed_end);
    const auto used = parsed_end - text.c_str();
    if (used == 0)
        return {first, std::errc::invalid_argument};
    if (errno == ERANGE)
        return {first + used, std::errc::result_out_of_range};
    value = parsed;
    return {first + used, std::errc()};
}

}  // namespace mv
