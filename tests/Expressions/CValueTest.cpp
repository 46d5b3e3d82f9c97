/*
 * Checks the arithmetic, conversion and comparison rules of CValue, a value that keeps an int, a
 * real and a string field side by side with a tag saying which one counts. Most tests run tables
 * of operands through pointers to the member operations and compare both the result and the type
 * left behind. Binary operations write their result into the receiver and may promote the argument
 * in place, so operands are built afresh for each row. Two rules recur throughout: a value read as
 * a type it cannot supply counts as zero or empty, and int results wrap at 32 bits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "Expressions/CValue.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Goes through forceDouble, which sets the type as well as the field; the tests pass only ints to
// the constructor directly.
CValue real(double d) {
    CValue v;
    v.forceDouble(d);
    return v;
}

CValue str(std::u16string_view s) {
    CValue v;
    v.forceString(s);
    return v;
}

using BinaryOp = void (CValue::*)(CValue&);

// The real field starts as NaN rather than 0, so code that reads doubleValue directly without
// checking the type gets NaN from an int value.
TEST(CValue, NewValueHoldsIntAndNaN) {
    CValue v(5);
    EXPECT_EQ(v.getType(), CValue::TYPE_INT);
    EXPECT_EQ(v.intValue, 5);
    EXPECT_TRUE(std::isnan(v.doubleValue));
    EXPECT_TRUE(v.stringValue.empty());
}

// The force calls replace one field and the type, leaving the other two fields stale. The getters
// therefore have to go by the type: after forceString the int field still holds 5, yet getInt
// answers 0.
TEST(CValue, TypeChangeKeepsOtherFields) {
    CValue v(5);
    v.forceString(u"text");
    EXPECT_EQ(v.intValue, 5);
    EXPECT_EQ(v.getInt(), 0);
    EXPECT_EQ(v.getDouble(), 0);
    v.forceDouble(2.5);
    EXPECT_EQ(v.stringValue, u"text");
    EXPECT_EQ(v.intValue, 5);
    EXPECT_EQ(v.getString(), u"");
    v.forceInt(9);
    EXPECT_EQ(v.doubleValue, 2.5);
    EXPECT_EQ(v.getString(), u"");
    // Comes from the int 9, not from the 2.5 still stored in the real field.
    EXPECT_EQ(v.getDouble(), 9.0);
}

// The fraction is cut toward zero, then the whole part is reduced modulo 2^32 into the signed
// range. 3e9 exceeds INT_MAX, so it becomes 3000000000 - 4294967296 = -1294967296, and -2147483649
// comes round to INT_MAX. 1e300 gives 0 because a double that large is a multiple of 2^32. NaN and
// the infinities give 0 too.
TEST(CValue, RealToIntTruncatesAndWraps) {
    struct Case {
        double in;
        int32_t out;
    } cases[] = {
        {-2.7, -2},
        {2.7, 2},
        {-0.5, 0},
        {3e9, -1294967296},
        {4294967296.0, 0},
        {2147483648.0, INT_MIN},
        {-2147483648.0, INT_MIN},
        {-2147483649.0, INT_MAX},
        {1099511627781.0, 5}, // 2^40 + 5
        {-1099511627781.0, -5},
        {1e300, 0},
        {NaN, 0},
        {Inf, 0},
        {-Inf, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CValue::realToInt(c.in), c.out) << c.in;
        // The static helper, the getter and the in-place conversion must agree; only convertToInt
        // changes the type.
        CValue v = real(c.in);
        EXPECT_EQ(v.getInt(), c.out) << c.in;
        v.convertToInt();
        EXPECT_EQ(v.getType(), CValue::TYPE_INT);
        EXPECT_EQ(v.intValue, c.out) << c.in;
    }
}

// Products are formed as doubles and then wrapped. 100000 * 90000000 = 9e12 is below 2^53, so it
// is exact and leaves 2043514880 modulo 2^32. INT_MAX squared is 2^62 - 2^32 + 1, which rounds to
// 2^62 - 2^32 and wraps to 0, where exact integer arithmetic would give 1. Division by zero and
// INT_MIN by -1 have defined answers here, though the built-in int operators leave them undefined.
TEST(CValue, IntArithmetic) {
    struct Case {
        const char* name;
        BinaryOp op;
        int32_t a, b, out;
    } cases[] = {
        {"add", &CValue::add, 2, 3, 5},
        {"add wraps", &CValue::add, INT_MAX, 1, INT_MIN},
        {"sub wraps", &CValue::sub, INT_MIN, 1, INT_MAX},
        {"mul", &CValue::mul, -6, 7, -42},
        {"mul exact mod 2^32", &CValue::mul, 100000, 90000000, 2043514880},
        {"mul 2^16 squared", &CValue::mul, 65536, 65536, 0},
        // Beyond 2^53 the rounded real product wraps, not the exact one.
        {"mul rounded", &CValue::mul, 123456789, 987654321, -67153024},
        {"mul max squared", &CValue::mul, INT_MAX, INT_MAX, 0},
        {"div truncates", &CValue::div, -7, 2, -3},
        {"div negative divisor", &CValue::div, 7, -2, -3},
        {"div by zero", &CValue::div, 5, 0, 0},
        {"div min by -1", &CValue::div, INT_MIN, -1, INT_MIN},
        {"div by -1", &CValue::div, 9, -1, -9},
        {"mod left sign", &CValue::mod, -7, 2, -1},
        {"mod right negative", &CValue::mod, 7, -2, 1},
        {"mod by zero", &CValue::mod, 5, 0, 0},
        {"mod min by -1", &CValue::mod, INT_MIN, -1, 0},
        {"and", &CValue::andLog, 12, 10, 8},
        {"or", &CValue::orLog, 12, 10, 14},
        {"xor", &CValue::xorLog, 12, 10, 6},
        {"and negative", &CValue::andLog, -1, 0x1234, 0x1234},
    };
    for (const auto& c : cases) {
        CValue a(c.a), b(c.b);
        (a.*c.op)(b);
        EXPECT_EQ(a.getType(), CValue::TYPE_INT) << c.name;
        EXPECT_EQ(a.intValue, c.out) << c.name;
        // An int argument meeting an int receiver is not promoted.
        EXPECT_EQ(b.getType(), CValue::TYPE_INT) << c.name;
    }
}

// Division and modulo by either zero give 0 instead of the infinity or NaN of IEEE arithmetic. A
// NaN divisor is not caught by that rule and passes through to the result. Modulo takes the sign
// of the left operand, as with ints.
TEST(CValue, RealArithmetic) {
    struct Case {
        const char* name;
        BinaryOp op;
        double a, b, out;
    } cases[] = {
        {"add", &CValue::add, 1.25, 2.5, 3.75},
        {"sub", &CValue::sub, 1.25, 2.5, -1.25},
        {"mul", &CValue::mul, 1.5, -4, -6},
        {"div", &CValue::div, 5, 2, 2.5},
        {"div by zero", &CValue::div, 5.5, 0.0, 0},
        {"div by minus zero", &CValue::div, 5.5, -0.0, 0},
        {"div by NaN", &CValue::div, 5.5, NaN, NaN},
        {"mod", &CValue::mod, 7.5, 2, 1.5},
        {"mod left sign", &CValue::mod, -7.5, 2, -1.5},
        {"mod right negative", &CValue::mod, 7.5, -2, 1.5},
        {"mod by zero", &CValue::mod, 7.5, 0, 0},
        {"pow", &CValue::pow, 9, 0.5, 3},
    };
    for (const auto& c : cases) {
        CValue a = real(c.a), b = real(c.b);
        (a.*c.op)(b);
        EXPECT_EQ(a.getType(), CValue::TYPE_DOUBLE) << c.name;
        // NaN is unequal to itself, so EXPECT_EQ could not confirm an expected NaN.
        if (std::isnan(c.out))
            EXPECT_TRUE(std::isnan(a.doubleValue)) << c.name;
        else
            EXPECT_EQ(a.doubleValue, c.out) << c.name;
    }
}

// Both sides are cut to ints before the bits are combined: 5.9 becomes 5, and 5 & 3 = 1 while 5 |
// 3 = 7. The 3e9 row shows that this step wraps as realToInt does.
TEST(CValue, LogicalOperationsOnRealsGiveInts) {
    struct Case {
        BinaryOp op;
        double a;
        int32_t b, out;
    } cases[] = {
        {&CValue::andLog, 5.9, 3, 1},
        {&CValue::orLog, 5.9, 3, 7},
        {&CValue::xorLog, -5.9, 3, -5 ^ 3},
        {&CValue::andLog, 3e9, -1, -1294967296},
    };
    for (const auto& c : cases) {
        CValue a = real(c.a), b(c.b);
        (a.*c.op)(b);
        EXPECT_EQ(a.getType(), CValue::TYPE_INT) << c.a;
        EXPECT_EQ(a.intValue, c.out) << c.a;
        // The int argument was promoted in place first.
        EXPECT_EQ(b.getType(), CValue::TYPE_DOUBLE);
    }
    // With the int on the left, the receiver still ends as an int: 3.7 is cut to 3, and 5 & 3 = 1.
    CValue i(5), r = real(3.7);
    i.andLog(r);
    EXPECT_EQ(i.getType(), CValue::TYPE_INT);
    EXPECT_EQ(i.intValue, 1);
}

// When an int meets a real, the int side becomes a real, whichever side it is on. For the argument
// this is a lasting change that the caller can see: seven stays a real after the addition.
TEST(CValue, IntMeetsRealPromotion) {
    CValue i(7), half = real(0.5);
    i.add(half);
    EXPECT_EQ(i.getType(), CValue::TYPE_DOUBLE);
    EXPECT_EQ(i.doubleValue, 7.5);
    EXPECT_EQ(half.getType(), CValue::TYPE_DOUBLE);

    CValue r = real(0.5), seven(7);
    r.add(seven);
    EXPECT_EQ(r.doubleValue, 7.5);
    EXPECT_EQ(seven.getType(), CValue::TYPE_DOUBLE);
    EXPECT_EQ(seven.doubleValue, 7.0);

    // Power differs from the other operations: two ints give a real result, and the argument keeps
    // its int type.
    CValue two(2), ten(10);
    two.pow(ten);
    EXPECT_EQ(two.getType(), CValue::TYPE_DOUBLE);
    EXPECT_EQ(two.doubleValue, 1024.0);
    EXPECT_EQ(ten.getType(), CValue::TYPE_INT);

    CValue n(7), d = real(2);
    n.div(d);
    EXPECT_EQ(n.getType(), CValue::TYPE_DOUBLE);
    EXPECT_EQ(n.doubleValue, 3.5);
}

TEST(CValue, StringsOnlyConcatenate) {
    CValue s = str(u"ab"), t = str(u"cd");
    s.add(t);
    EXPECT_EQ(s.getString(), u"abcd");
    // The receiver is its own argument here, so appending must cope with both sides sharing one
    // string.
    s.add(s);
    EXPECT_EQ(s.getString(), u"abcdabcd");

    // Between strings, all operations other than add leave the receiver as it was, rather than
    // clearing it or changing its type.
    for (BinaryOp op : {&CValue::sub, &CValue::mul, &CValue::div, &CValue::mod, &CValue::pow, &CValue::andLog,
                        &CValue::orLog, &CValue::xorLog}) {
        CValue a = str(u"x"), b = str(u"y");
        (a.*op)(b);
        EXPECT_EQ(a.getType(), CValue::TYPE_STRING);
        EXPECT_EQ(a.getString(), u"x");
    }
    CValue a = str(u"x");
    a.negate();
    a.addInt(1);
    a.subInt(1);
    a.addDouble(1.5);
    a.subDouble(1.5);
    EXPECT_EQ(a.getType(), CValue::TYPE_STRING);
    EXPECT_EQ(a.getString(), u"x");
}

TEST(CValue, StringWithNumberReadsOtherSideAsZeroOrEmpty) {
    // Stale fields of the other side must not leak into the result.
    CValue s = str(u"x");
    // Plants 40 in the int field before turning the value back into a string. If add read that
    // field directly, the sum below would be 42 instead of 2.
    s.forceInt(40);
    s.forceString(u"x");
    CValue i(2);
    i.add(s);
    EXPECT_EQ(i.getType(), CValue::TYPE_INT);
    EXPECT_EQ(i.intValue, 2);
    // The string counts as 0, so this is a division by zero, which gives 0.
    i.div(s);
    EXPECT_EQ(i.intValue, 0);
    EXPECT_EQ(s.getString(), u"x");

    CValue r = real(2.5);
    r.mul(s);
    EXPECT_EQ(r.getType(), CValue::TYPE_DOUBLE);
    EXPECT_EQ(r.doubleValue, 0);

    // The same trap the other way round: the number carries a stale "old", but appending it to a
    // string adds nothing. Numbers are not formatted into text.
    CValue n(3);
    n.forceString(u"old");
    n.forceInt(3);
    CValue t = str(u"ab");
    t.add(n);
    EXPECT_EQ(t.getString(), u"ab");
}

// The plain-number forms follow the same rules as the CValue forms: ints wrap, and a real operand
// turns an int receiver into a real. Negating INT_MIN gives INT_MIN, since its positive
// counterpart does not fit in 32 bits.
TEST(CValue, PlainNumberArithmetic) {
    CValue v(INT_MAX);
    v.addInt(1);
    EXPECT_EQ(v.getType(), CValue::TYPE_INT);
    EXPECT_EQ(v.intValue, INT_MIN);
    v.subInt(1);
    EXPECT_EQ(v.intValue, INT_MAX);
    CValue m(INT_MIN);
    m.negate();
    EXPECT_EQ(m.intValue, INT_MIN);
    m.forceInt(4);
    m.negate();
    EXPECT_EQ(m.intValue, -4);

    // An int operand does not pull a real receiver back to int.
    CValue r = real(1.5);
    r.addInt(2);
    EXPECT_EQ(r.getType(), CValue::TYPE_DOUBLE);
    EXPECT_EQ(r.doubleValue, 3.5);
    r.subInt(4);
    EXPECT_EQ(r.doubleValue, -0.5);
    r.negate();
    EXPECT_EQ(r.doubleValue, 0.5);

    CValue i(3);
    i.addDouble(0.25);
    EXPECT_EQ(i.getType(), CValue::TYPE_DOUBLE);
    EXPECT_EQ(i.doubleValue, 3.25);
    CValue j(3);
    j.subDouble(0.25);
    EXPECT_EQ(j.getType(), CValue::TYPE_DOUBLE);
    EXPECT_EQ(j.doubleValue, 2.75);
}

// setValue keeps the receiver's type and converts the incoming value to it, so 2.9 becomes 2 in an
// int, and a number given to a string leaves it empty. forceValue takes over the type of the
// source instead.
TEST(CValue, SetAndForceValue) {
    CValue i(1), r = real(2.9);
    i.setValue(r);
    EXPECT_EQ(i.getType(), CValue::TYPE_INT);
    EXPECT_EQ(i.intValue, 2);

    CValue d = real(0), three(3);
    d.setValue(three);
    EXPECT_EQ(d.getType(), CValue::TYPE_DOUBLE);
    EXPECT_EQ(d.doubleValue, 3.0);

    CValue s = str(u"keep"), n(4);
    s.setValue(n);
    EXPECT_EQ(s.getType(), CValue::TYPE_STRING);
    EXPECT_EQ(s.getString(), u"");
    CValue t = str(u"copied");
    s.setValue(t);
    EXPECT_EQ(s.getString(), u"copied");

    CValue target(8);
    target.forceValue(t);
    EXPECT_EQ(target.getType(), CValue::TYPE_STRING);
    EXPECT_EQ(target.getString(), u"copied");
    // forceValue copies just the field that the source's type selects; the int from before
    // remains.
    EXPECT_EQ(target.intValue, 8);
    // Changing the source afterwards must not reach the target, which holds its own copy of the
    // text.
    t.forceString(u"changed");
    EXPECT_EQ(target.getString(), u"copied");
    target.forceValue(r);
    EXPECT_EQ(target.getType(), CValue::TYPE_DOUBLE);
    EXPECT_EQ(target.doubleValue, 2.9);
}

// Conversions act between int and real only. A string is left unconverted, and repeating a
// conversion changes nothing.
TEST(CValue, ConversionsLeaveOtherTypesAlone) {
    CValue s = str(u"s");
    s.convertToInt();
    s.convertToDouble();
    EXPECT_EQ(s.getType(), CValue::TYPE_STRING);
    CValue i(3);
    i.convertToInt();
    EXPECT_EQ(i.getType(), CValue::TYPE_INT);
    i.convertToDouble();
    EXPECT_EQ(i.getType(), CValue::TYPE_DOUBLE);
    EXPECT_EQ(i.doubleValue, 3.0);
    i.convertToDouble();
    EXPECT_EQ(i.doubleValue, 3.0);
}

// Expected answers in the order equal, notEqual, lower, lowerThan, greater, greaterThan.
struct Answers {
    // lower and greater include equality, while lowerThan and greaterThan are strict; that is why
    // le and ge are both true in Same.
    bool eq, ne, le, lt, ge, gt;
};

constexpr Answers Less{false, true, true, true, false, false};
constexpr Answers Same{true, false, true, false, true, false};
constexpr Answers More{false, true, false, false, true, true};
// For NaN on either side, only notEqual holds, as in IEEE comparison.
constexpr Answers Unordered{false, true, false, false, false, false};
// For a string against a number even notEqual is false, so notEqual cannot be replaced by the
// negation of equal.
constexpr Answers Never{false, false, false, false, false, false};

void expectAnswers(const CValue& a, const CValue& b, Answers want, const std::string& name) {
    using Cmp = bool (CValue::*)(CValue&);
    const std::pair<Cmp, bool> tests[] = {{&CValue::equal, want.eq},   {&CValue::notEqual, want.ne},
                                          {&CValue::lower, want.le},   {&CValue::lowerThan, want.lt},
                                          {&CValue::greater, want.ge}, {&CValue::greaterThan, want.gt}};
    int k = 0;
    for (auto [cmp, expected] : tests) {
        // Each test gets new copies, because a comparison can promote its operands in place and
        // the next one would then see two reals instead of the int and real of the row.
        CValue x = a, y = b;
        EXPECT_EQ((x.*cmp)(y), expected) << name << " test " << k++;
    }
}

// Strings are ordered by their unsigned 16-bit code units, without regard to language or case: "B"
// (66) comes before "a" (97), and U+FFFF comes after both. A string never matches a number, not
// even the empty string against 0.
TEST(CValue, CompareValues) {
    struct Case {
        std::string name;
        CValue a, b;
        Answers want;
    } cases[] = {
        {"ints less", CValue(1), CValue(2), Less},
        {"ints same", CValue(-3), CValue(-3), Same},
        {"ints more", CValue(INT_MAX), CValue(INT_MIN), More},
        {"reals", real(1.5), real(0.5), More},
        {"zero and minus zero", real(0.0), real(-0.0), Same},
        {"NaN", real(NaN), real(1), Unordered},
        {"NaN itself", real(NaN), real(NaN), Unordered},
        {"int with real", CValue(2), real(2.5), Less},
        {"real with int", real(2.0), CValue(2), Same},
        {"int with NaN", CValue(0), real(NaN), Unordered},
        {"upper B before lower a", str(u"B"), str(u"a"), Less},
        {"prefix first", str(u"ab"), str(u"abc"), Less},
        {"strings same", str(u"abc"), str(u"abc"), Same},
        {"empty first", str(u""), str(u"a"), Less},
        {"code units unsigned", str(u"\uFFFF"), str(u"a"), More},
        {"string with int", str(u""), CValue(0), Never},
        {"int with string", CValue(0), str(u""), Never},
        {"real with string", real(1), str(u"1"), Never},
    };
    for (const auto& c : cases)
        expectAnswers(c.a, c.b, c.want, c.name);
}

// Comparing is not free of side effects: an int on either side of a real stays a real after the
// call, just as it does after an addition.
TEST(CValue, CompareValuesPromotesLikeOperations) {
    CValue i(2), r = real(2.5);
    EXPECT_TRUE(i.lowerThan(r));
    EXPECT_EQ(i.getType(), CValue::TYPE_DOUBLE);
    CValue r2 = real(2.0), i2(2);
    EXPECT_TRUE(r2.equal(i2));
    EXPECT_EQ(i2.getType(), CValue::TYPE_DOUBLE);
    EXPECT_EQ(i2.doubleValue, 2.0);
}

// These forms work on const values, so unlike the CValue comparisons they cannot promote the
// receiver.
TEST(CValue, CompareWithPlainNumbers) {
    struct Case {
        std::string name;
        CValue a;
        double d; // compared as an int too when integral
        Answers want;
    } cases[] = {
        {"int less", CValue(1), 2, Less},    {"int same", CValue(2), 2, Same},
        {"real more", real(2.5), 2, More},   {"real same", real(2.0), 2, Same},
        {"minus zero", real(-0.0), 0, Same}, {"NaN", real(NaN), 0, Unordered},
        {"string", str(u"3"), 3, Never},
    };
    for (const auto& c : cases) {
        const CValue& a = c.a;
        // Both sets of calls are checked against one set of answers, so d in the table has to be a
        // whole number; 2.5 would be cut to 2 here and could give different answers.
        const int32_t i = static_cast<int32_t>(c.d);
        const bool gotInt[] = {a.equalInt(i),     a.notEqualInt(i), a.lowerInt(i),
                               a.lowerThanInt(i), a.greaterInt(i),  a.greaterThanInt(i)};
        const bool gotReal[] = {a.equalDouble(c.d),     a.notEqualDouble(c.d), a.lowerDouble(c.d),
                                a.lowerThanDouble(c.d), a.greaterDouble(c.d),  a.greaterThanDouble(c.d)};
        const bool want[] = {c.want.eq, c.want.ne, c.want.le, c.want.lt, c.want.ge, c.want.gt};
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(gotInt[k], want[k]) << c.name << " int test " << k;
            EXPECT_EQ(gotReal[k], want[k]) << c.name << " real test " << k;
        }
        EXPECT_EQ(a.getType(), c.a.getType());
    }
    // An int value widens against a real.
    CValue two(2);
    // If the real were cut to an int instead, 2 would equal 2 and both of these checks would fail.
    EXPECT_TRUE(two.lowerThanDouble(2.5));
    EXPECT_FALSE(two.equalDouble(2.5));
    EXPECT_EQ(two.getType(), CValue::TYPE_INT);
    // Even a comparison with its own stored NaN must report unequal.
    CValue nan = real(NaN);
    EXPECT_FALSE(nan.equalDouble(nan.doubleValue));
    EXPECT_TRUE(nan.notEqualDouble(nan.doubleValue));
}

} // namespace
