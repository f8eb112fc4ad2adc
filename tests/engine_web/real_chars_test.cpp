// The browser build's real-number text conversion must agree with the desktop's standard one, so
// that settings and progress files read and write the same on both. The tables hold what the
// standard conversion gives; this suite also runs in the web build, under Node.js.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "engine/base/rng.h"
#include "engine/io/web_real_chars.h"

namespace {

std::string web_text(double value) {
    char buffer[64];
    const auto result = mv::real_to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

TEST(RealChars, WritesTheShortestTextInTheStandardForm) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-1.0, "-1"},
        {0.6, "0.6"},
        {0.55, "0.55"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100.0, "100"},
        {123456789.0, "123456789"},
        {1e15, "1e+15"},
        {1e21, "1e+21"},
        {0.001, "0.001"},
        {0.0001, "1e-04"},
        {1.5e-7, "1.5e-07"},
        {2.5e-300, "2.5e-300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {65536.5, "65536.5"},
        {-273.15, "-273.15"},
        {9007199254740993.0, "9007199254740992"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(web_text(c.value), c.text) << "value " << c.value;
}

TEST(RealChars, RandomValuesReadBackExactly) {
    mv::Rng rng;
    rng.seed(20261231);
    for (int i = 0; i < 2000; ++i) {
        const double mantissa = static_cast<double>(rng.randi()) / 4294967296.0 + 0.5;
        const int exponent = rng.randi_range(-40, 40);
        const double value = std::ldexp(mantissa, exponent) * (rng.randi() % 2 ? 1.0 : -1.0);
        const std::string text = web_text(value);
        double back = 0.0;
        const auto result = mv::real_from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(result.ec, std::errc()) << text;
        EXPECT_EQ(back, value) << text;
#ifndef __EMSCRIPTEN__
        char standard[64];
        const auto written = std::to_chars(standard, standard + sizeof standard, value);
        EXPECT_EQ(text, std::string(standard, written.ptr));
#endif
    }
}

TEST(RealChars, ReportsAShortBufferWithoutWritingPastIt) {
    char buffer[4];
    std::memset(buffer, 'x', sizeof buffer);
    const auto result = mv::real_to_chars(buffer, buffer + 3, 1.0 / 3.0);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(buffer[3], 'x');
}

TEST(RealChars, ParsesLikeTheStandardConversion) {
    constexpr double UNTOUCHED = -99.0;
    struct Case {
        const char* text;
        std::errc error;
        int consumed;
        double value;
    };
    const Case cases[] = {
        {"0.6", std::errc(), 3, 0.6},
        {"-2.5e3", std::errc(), 6, -2500.0},
        {"1e400", std::errc::result_out_of_range, 5, UNTOUCHED},
        {"-1e400", std::errc::result_out_of_range, 6, UNTOUCHED},
        {"1e-400", std::errc::result_out_of_range, 6, UNTOUCHED},
        {".5", std::errc(), 2, 0.5},
        {"7.", std::errc(), 2, 7.0},
        {"1e", std::errc(), 1, 1.0},
        {"1e+", std::errc(), 1, 1.0},
        {"12abc", std::errc(), 2, 12.0},
        {"abc", std::errc::invalid_argument, 0, UNTOUCHED},
        {"-", std::errc::invalid_argument, 0, UNTOUCHED},
        {"+1", std::errc::invalid_argument, 0, UNTOUCHED},
        {" 1", std::errc::invalid_argument, 0, UNTOUCHED},
        {"0x10", std::errc(), 1, 0.0},
        {"3.25e-2x", std::errc(), 7, 0.0325},
        {"00012.50", std::errc(), 8, 12.5},
    };
    for (const Case& c : cases) {
        double value = UNTOUCHED;
        const auto result = mv::real_from_chars(c.text, c.text + std::strlen(c.text), value);
        EXPECT_EQ(result.ec, c.error) << c.text;
        EXPECT_EQ(result.ptr - c.text, c.consumed) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

}  // namespace
