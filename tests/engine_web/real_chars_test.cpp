// The browser build's real-number text conversion must agree with the desktop's standard one, so
// that settings and progress files read and write the same on both.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/rng.h"
#include "engine/io/web_real_chars.h"

namespace {

std::string standard_text(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string web_text(double value) {
    char buffer[64];
    const auto result = mv::real_to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

TEST(RealChars, WritesTheSameTextAsTheStandardConversion) {
    const std::vector<double> values = {0.0,
                                        -0.0,
                                        1.0,
                                        -1.0,
                                        0.6,
                                        0.55,
                                        0.7,
                                        1.0 / 3.0,
                                        0.1 + 0.2,
                                        100.0,
                                        123456789.0,
                                        1e15,
                                        1e16,
                                        1e17,
                                        1e20,
                                        1e21,
                                        0.001,
                                        0.0001,
                                        1e-5,
                                        1.5e-7,
                                        2.5e-300,
                                        1.7976931348623157e308,
                                        std::numeric_limits<double>::denorm_min(),
                                        std::numeric_limits<double>::min(),
                                        65536.5,
                                        -273.15,
                                        9007199254740993.0};
    for (double value : values) {
        EXPECT_EQ(web_text(value), standard_text(value)) << "value " << value;
    }
}

TEST(RealChars, RandomValuesReadBackExactlyAndMatchTheStandardText) {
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
        EXPECT_EQ(text, standard_text(value));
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
    struct Case {
        const char* text;
    };
    const Case cases[] = {{"0.6"}, {"-2.5e3"}, {"1e400"}, {"-1e400"},   {"1e-400"}, {".5"},
                          {"7."},  {"1e"},     {"1e+"},   {"12abc"},    {"abc"},    {"-"},
                          {"+1"},  {" 1"},     {"0x10"},  {"3.25e-2x"}, {"-0"},     {"00012.50"}};
    for (const Case& c : cases) {
        const char* first = c.text;
        const char* last = c.text + std::strlen(c.text);
        double expected = -99.0;
        double actual = -99.0;
        const auto standard = std::from_chars(first, last, expected);
        const auto web = mv::real_from_chars(first, last, actual);
        EXPECT_EQ(web.ec, standard.ec) << c.text;
        EXPECT_EQ(web.ptr - first, standard.ptr - first) << c.text;
        EXPECT_EQ(actual, expected) << c.text;
    }
}

}  // namespace
