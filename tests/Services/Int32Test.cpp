/*
 * Checks 32-bit arithmetic at the ends of its range, where plain signed operations would be
 * undefined in C++. Two families are compared: one goes round modulo 2^32, the other stops at the
 * nearest end. Both are tried on sums and differences, on 64-bit values and on doubles, using
 * tables in which most rows sit on or just past a limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "Services/Int32.h"

namespace {

constexpr int32_t MAX = INT32_MAX;
constexpr int32_t MIN = INT32_MIN;

// One pair of operands with the expected sum and difference; the wrapping and the saturating test
// use the same pairs with different results.
struct PairCase {
    const char* what;
    int32_t a, b;
    int32_t add, sub;
};

// MAX + MAX is 2^32 - 2, which comes round to -2. Taking MIN from 0 gives MIN again, since 2^31
// has no positive 32-bit form.
TEST(Int32, WrappingAddAndSubGoRoundModulo2To32) {
    const PairCase cases[] = {
        {"small", 3, 4, 7, -1},
        {"past the top", MAX, 1, MIN, MAX - 1},
        {"past the bottom", MIN, -1, MAX, MIN + 1},
        {"minus the least", 0, MIN, MIN, MIN},
        {"both extremes", MAX, MIN, -1, -1},
        {"both at the top", MAX, MAX, -2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(int32::wrappingAdd(c.a, c.b), c.add) << c.what;
        EXPECT_EQ(int32::wrappingSub(c.a, c.b), c.sub) << c.what;
    }
}

// Here 0 - MIN stops at MAX. MAX + MIN is in range and stays -1, so only results out of range are
// changed.
TEST(Int32, SaturatingAddAndSubStopAtTheEnds) {
    const PairCase cases[] = {
        {"small", 3, 4, 7, -1},
        {"past the top", MAX, 1, MAX, MAX - 1},
        {"past the bottom", MIN, -1, MIN, MIN + 1},
        {"minus the least", 0, MIN, MIN, MAX},
        {"both extremes", MAX, MIN, -1, MAX},
        {"both at the top", MAX, MAX, MAX, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(int32::saturatingAdd(c.a, c.b), c.add) << c.what;
        EXPECT_EQ(int32::saturatingSub(c.a, c.b), c.sub) << c.what;
    }
}

// Wrapping keeps the low 32 bits: 2^32 gives 0 and INT64_MAX, whose low bits are all ones, gives
// -1.
TEST(Int32, WrapAndSaturateOf64BitValues) {
    struct Case {
        int64_t v;
        int32_t wrapped, saturated;
    } cases[] = {
        {0, 0, 0},
        {int64_t{MAX} + 1, MIN, MAX},
        {int64_t{MIN} - 1, MAX, MIN},
        {int64_t{1} << 32, 0, MAX},
        {-(int64_t{1} << 32) - 5, -5, MIN},
        {INT64_MIN, 0, MIN},
        {INT64_MAX, -1, MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(int32::wrap(c.v), c.wrapped) << c.v;
        EXPECT_EQ(int32::saturate(c.v), c.saturated) << c.v;
    }
}

// The fraction goes first, so 2147483647.5 is still MAX. The rest is taken modulo 2^32:
// 21474836470 is 5 * 2^32 - 10 and gives -10. A double as large as 1e300 is a whole multiple of
// 2^32, hence 0; NaN and the infinities give 0 as well.
TEST(Int32, WrapTruncateGoesTowardZeroAndRoundModulo2To32) {
    struct Case {
        double v;
        int32_t out;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {2147483647.5, MAX},
        {2147483648.0, MIN},
        {-2147483649.0, MAX},
        {21474836470.0, -10},
        {-4294967292.0, 4},
        {4294967296.0 * 1e6 + 7, 7},
        {1e300, 0},
        {std::nan(""), 0},
        {INFINITY, 0},
        {-INFINITY, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(int32::wrapTruncate(c.v), c.out) << c.v;
}

// Values beyond the range stop at its ends instead of going round, so 1e300 gives MAX here. NaN
// has no nearest end and gives 0.
TEST(Int32, TruncateGoesTowardZeroAndStopsAtTheEnds) {
    struct Case {
        double v;
        int32_t out;
    } cases[] = {
        {2.9, 2},     {-2.9, -2},           {2147483646.9, MAX - 1}, {2147483647.5, MAX},
        {1e300, MAX}, {-2147483648.7, MIN}, {-1e300, MIN},           {std::nan(""), 0},
        {-0.5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(int32::truncate(c.v), c.out) << c.v;
}

} // namespace
