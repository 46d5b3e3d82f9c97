/*
 * Checks the two printf-based number writers against std::to_chars by comparing exact strings, in
 * the shortest and in the scientific form. A fixed table supplies limits, powers of ten and signs,
 * then 2000 random doubles widen the range.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "Services/RealChars.h"

namespace {

// std::to_chars writes no terminating null, so the string must be cut at the returned end pointer.
std::string toChars(double d, bool scientific) {
    char buf[400];
    auto res = scientific ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific)
                          : std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

// The printf forms stand in for std::to_chars in the WebAssembly build, so
// they must write the very same text.
TEST(RealChars, PrintfFormsWriteWhatToCharsWrites) {
    const double table[] = {
        1,    -1,    0.1,   0.5,    2.675,  1e20, 1.5e-7, 123456789012345680000.0, 1e21, 1e22, 1e-5,
        3.14, 100,   1e15,  1e16,   1e17,   0.001, 0.0001, 123.456, -0.000123, 5e-324,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::min(), 2147483647, -2147483648.0,
    };
    for (double d : table) {
        SCOPED_TRACE(d);
        EXPECT_EQ(realchars::shortestByPrintf(d), toChars(d, false));
        EXPECT_EQ(realchars::shortestScientificByPrintf(d), toChars(d, true));
    }
    std::mt19937_64 random(7);
    // ldexp scales a value from [-1, 1) by 2^-80 to 2^80, so magnitudes stay at or below about
    // 1.2e24.
    for (int i = 0; i < 2000; ++i) {
        const double d = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                    std::uniform_int_distribution<int>(-80, 80)(random));
        ASSERT_EQ(realchars::shortestByPrintf(d), toChars(d, false)) << d;
        ASSERT_EQ(realchars::shortestScientificByPrintf(d), toChars(d, true)) << d;
    }
}

} // namespace
