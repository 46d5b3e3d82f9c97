/*
 * Checks the shared static helpers: packing colours and 16-bit halves, clamping, comparing text
 * without regard to case, turning numbers into text and replacing a colour in a bitmap. The
 * helpers are called without any set-up, and most tests run a table of inputs and expected
 * results. The number formatting has the most rules, as one integer of flags carries the digit
 * count, the decimals and the padding.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "Host/Bitmap.h"
#include "Services/CServices.h"

namespace {

using S = CServices;

TEST(CServices, ColourPacking) {
    // Each part is cut to its low 8 bits: 0x112 becomes 0x12 and -1 becomes 0xFF.
    EXPECT_EQ(S::RGBDisplay(0x112, 0x34, -1), 0x1234FF);
    const int32_t c = static_cast<int32_t>(0xFF123456u);
    EXPECT_EQ(S::getRValueDisplay(c), 0x12);
    EXPECT_EQ(S::getGValueDisplay(c), 0x34);
    EXPECT_EQ(S::getBValueDisplay(c), 0x56);
    EXPECT_EQ(S::swapRGB(0x112233), 0x332211);
    // The top byte is dropped, so swapping twice gives back the start value only for a colour of
    // 24 bits.
    EXPECT_EQ(S::swapRGB(static_cast<int32_t>(0xFF112233u)), 0x332211);
    EXPECT_EQ(S::swapRGB(S::swapRGB(0x0A0B0C)), 0x0A0B0C);
}

TEST(CServices, WordHalves) {
    // The high half is signed and the low half is not: 0xFFFF0000 gives -1 above, while -1 gives
    // 65535 below.
    EXPECT_EQ(S::HIWORD(-65536), -1);
    EXPECT_EQ(S::HIWORD(0x7FFF1234), 0x7FFF);
    EXPECT_EQ(S::HIWORD(INT_MIN), -32768);
    EXPECT_EQ(S::LOWORD(-1), 65535);
    EXPECT_EQ(S::LOWORD(0x12345678), 0x5678);
    EXPECT_EQ(S::MAKELONG(-1, 2), 2 * 65536 + 65535);
    // Only the low 16 bits of each argument are used, and the high half sets the sign: -1 * 65536
    // + 5 = -65531.
    EXPECT_EQ(S::MAKELONG(5, -1), -65531);
    EXPECT_EQ(S::MAKELONG(0, 0x8000), INT_MIN);
}

TEST(CServices, ClampAndNot) {
    // In the last case the limits are crossed, and the upper one wins: 5 between 10 and 0 gives 0.
    struct Case {
        int v, lo, hi, out;
    } cases[] = {{5, 0, 10, 5}, {-3, 0, 10, 0}, {11, 0, 10, 10}, {5, 10, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(S::clamp(c.v, c.lo, c.hi), c.out) << c.v << " " << c.lo << " " << c.hi;
    EXPECT_TRUE(S::tildBoolean(false));
    EXPECT_FALSE(S::tildBoolean(true));
}

// Accented letters such as U+00C9 and U+00E9 match. The signs U+00D7 and U+00F7, like the two
// brackets, also lie 32 apart as letter pairs do, so folding by that distance alone would wrongly
// make them equal.
TEST(CServices, CompareStringsIgnoreCase) {
    struct Case {
        std::u16string a, b;
        bool same;
    } cases[] = {
        {u"Arial", u"aRIAL", true},    {u"Ab", u"Abc", false},
        {u"Abc", u"Ab", false},        {u"", u"", true},
        {u"a1", u"A2", false},         {u"\u00C9COLE", u"\u00E9cole", true},
        {u"\u00D7", u"\u00F7", false}, // multiplication and division signs are not letters
        {u"[", u"{", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S::compareStringsIgnoreCase(c.a, c.b), c.same);
    // The same rule lowers a whole string; signs and brackets stay.
    EXPECT_EQ(S::toLower(u"\u00C9COLE \u00D7 [Z]"), u"\u00E9cole \u00D7 [z]");
}

TEST(CServices, CharArrayToString) {
    // Units keep their low 16 bits, so 0x10041 becomes 0x41, the letter A. A zero unit does not
    // end the text, which is why the expected string is built with an explicit length of 4.
    const std::vector<int> units = {72, 0x10041, 0xFFFF, 0};
    EXPECT_EQ(S::charArrayToString(units), std::u16string(u"HA\uFFFF\0", 4));
    EXPECT_EQ(S::charArrayToString({}), u"");
}

// A digit count of 0 leaves the number whole. Otherwise the text gets exactly that many
// characters, with the sign taking one of them: -5 in 3 is padded to "-05". Longer text keeps its
// end, so -123 in 2 loses its sign and becomes "23". INT_MIN needs care because its magnitude does
// not fit in 32 bits.
TEST(CServices, IntToString) {
    struct Case {
        int32_t v;
        int flags;
        std::u16string out;
    } cases[] = {
        {7, 0, u"7"},
        {-7, 0, u"-7"},
        {123, 2, u"23"},
        {-123, 2, u"23"},
        {-5, 3, u"-05"},
        {5, 3, u"005"},
        {-5, 2, u"-5"},
        {-5, 1, u"5"},
        {0, 4, u"0000"},
        {42, 0x7F3, u"042"}, // only the low four bits count digits
        {INT_MIN, 0, u"-2147483648"},
        {INT_MIN, 15, u"-00002147483648"},
        {INT_MAX, 3, u"647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S::intToString(c.v, c.flags), c.out) << c.v << " flags " << c.flags;
}

TEST(CServices, DoubleToStringDefaultForm) {
    struct Case {
        double d;
        std::u16string out;
    } cases[] = {
        {3.0, u"3"},
        {-3.0, u"-3"},
        {0.0, u"0"},
        {-0.0, u"0"},
        {0.1, u"0.1"},
        {-2.5, u"-2.5"},
        {1.0 / 3.0, u"0.3333333333333333"},
        {123456789012.0, u"123456789012"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S::doubleToString(c.d, 0), c.out) << c.d;
        // Digit and padding options only apply with the format flag.
        EXPECT_EQ(
            S::doubleToString(c.d, S::CPTDISPFLAG_FLOAT_PADD | 0x10 | S::CPTDISPFLAG_FLOAT_USENDECIMALS),
            c.out);
    }
}

// Builds the flags for the tests below. The digit count is stored less one, so 16 digits are
// stored as 15. Leaving decimals at -1 omits their flag, and the formatter then uses two. Digits
// must be at least 1, or the shifted value would be negative.
int formatFlags(int digits, int decimals = -1, bool pad = false) {
    int f = S::CPTDISPFLAG_FLOAT_FORMAT | ((digits - 1) << S::CPTDISPFLAG_FLOATNDIGITS_SHIFT);
    if (decimals >= 0)
        f |= S::CPTDISPFLAG_FLOAT_USENDECIMALS | (decimals << S::CPTDISPFLAG_FLOATNDECIMALS_SHIFT);
    if (pad) f |= S::CPTDISPFLAG_FLOAT_PADD;
    return f;
}

// Rounding works on the decimal text of the number. The double nearest to 2.675 lies slightly
// below it and would round to 2.67 in binary, yet 2.68 is expected.
TEST(CServices, DoubleToStringFixedDecimals) {
    struct Case {
        double d;
        int decimals; // -1: the formatter's default, two
        std::u16string out;
    } cases[] = {
        {3.0, -1, u"3.00"},
        {-0.5, -1, u"-0.50"},
        {0.5, 0, u"1"}, // halves round away from zero
        {1.5, 0, u"2"},
        {2.5, 0, u"3"},
        {-2.5, 0, u"-3"},
        {0.125, 2, u"0.13"},
        {-0.125, 2, u"-0.13"},
        {2.675, 2, u"2.68"}, // the decimal value, not its binary neighbour
        {1.005, 2, u"1.01"},
        {2.674999, 2, u"2.67"},
        {9.995, 2, u"10.00"},
        {99.96, 1, u"100.0"},
        {0.001234, 5, u"0.00123"},
        {5e-4, 3, u"0.001"},
        {4e-4, 3, u"0.000"},
        {1e-10, 3, u"0.000"},
        {-0.04, 1, u"0.0"}, // rounds to zero: no sign
        {-0.0, 2, u"0.00"},
        {1234567.891, 2, u"1234567.89"}, // no grouping
        {0.1, 15, u"0.100000000000000"},
        {-12.5, 1, u"-12.5"},
    };
    for (const auto& c : cases) {
        // Sixteen digits keep every digit of these texts.
        EXPECT_EQ(S::doubleToString(c.d, formatFlags(16, c.decimals)), c.out)
            << c.d << " with " << c.decimals;
    }
}

// The digit count covers both sides of the point, but not the sign. Leading digits beyond it are
// cut: 12.5 with 2 digits and 1 decimal leaves "2.5". Padding fills up to it, so 4 digits give
// "012.5". Rounding comes first: 99.96 becomes 100.0 and then, with 3 digits, "00.0".
TEST(CServices, DoubleToStringDigitCountAndPadding) {
    struct Case {
        double d;
        int digits, decimals;
        bool pad;
        std::u16string out;
    } cases[] = {
        {12.5, 2, 1, false, u"2.5"},     {12.5, 4, 1, true, u"012.5"},
        {-12.5, 2, 1, false, u"-2.5"},   {-12.5, 4, 1, true, u"-012.5"},
        {1234.56, 2, -1, false, u".56"}, {1234.56, 3, -1, true, u"4.56"},
        {7.0, 1, 0, false, u"7"},        {7.0, 3, 0, true, u"007"},
        {0.5, 3, 1, true, u"00.5"},      {-0.5, 3, 1, true, u"-00.5"},
        {99.96, 3, 1, false, u"00.0"},   {1e20, 16, 1, false, u"000000000000000.0"},
        {-1e300, 4, 0, true, u"-0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S::doubleToString(c.d, formatFlags(c.digits, c.decimals, c.pad)), c.out)
            << c.d << " digits " << c.digits;
}

// Pixels match on their low 24 bits and keep their own alpha, so the half-transparent red turns
// into a half-transparent blue. The pixel 0x00FF0001 differs in its last bit and stays. The result
// is a new bitmap; the source must be unchanged.
TEST(CServices, ReplaceColorKeepsAlpha) {
    host::Bitmap src(2, 2);
    src.setPixel32(0, 0, 0x80FF0000);
    src.setPixel32(1, 0, 0xFFFF0000);
    src.setPixel32(0, 1, 0xFF00FF00);
    src.setPixel32(1, 1, 0x00FF0001);
    auto out = S::replaceColor(nullptr, src, 0xFF0000, 0x0000FF);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->width(), 2);
    EXPECT_EQ(out->height(), 2);
    EXPECT_EQ(out->getPixel32(0, 0), 0x800000FFu);
    EXPECT_EQ(out->getPixel32(1, 0), 0xFF0000FFu);
    EXPECT_EQ(out->getPixel32(0, 1), 0xFF00FF00u);
    EXPECT_EQ(out->getPixel32(1, 1), 0x00FF0001u);
    EXPECT_EQ(src.getPixel32(0, 0), 0x80FF0000u);
}

} // namespace
