/*
 * Does arithmetic, bitwise logic, conversion and comparison on a value whose type tag says which
 * of three fields is live. The binary operations first align an int with a real through
 * getCompatibleTypes, then switch on the receiver's type, read the argument through a getter and
 * leave the result in the receiver. Aligning may turn the argument itself into a real, which is
 * why these methods take it by non-const reference. The comparisons all pass through three
 * templates that receive the operator as a lambda.
 */
#include "Expressions/CValue.h"

#include <cmath>

#include "Services/Int32.h"

// Mixing a string with a number is never meaningful in the event language.
// Operations follow the receiver's type and read the other side through the
// getters, so it counts as 0 or "" (never stale field contents); comparisons
// between a string and a number answer false, as a string does against a
// plain int or real.

namespace {

// A static object, because getString returns a reference that must outlive the call.
const std::u16string& emptyString() {
    static const std::u16string empty;
    return empty;
}

} // namespace

int32_t CValue::realToInt(double d) {
    return int32::wrapTruncate(d);
}

void CValue::forceInt(int32_t i) {
    type = TYPE_INT;
    intValue = i;
}

void CValue::forceDouble(double d) {
    type = TYPE_DOUBLE;
    doubleValue = d;
}

void CValue::forceString(std::u16string_view s) {
    type = TYPE_STRING;
    stringValue.assign(s.begin(), s.end());
}

// Takes over both type and content, unlike setValue. Only the live field of v is copied, so a
// number never pays for a string copy.
void CValue::forceValue(const CValue& v) {
    switch (v.type) {
    case TYPE_INT:
        forceInt(v.intValue);
        break;
    case TYPE_DOUBLE:
        forceDouble(v.doubleValue);
        break;
    case TYPE_STRING:
        forceString(v.stringValue);
        break;
    default:
        break;
    }
}

// An int receiver given the real 2.7 stores 2 and stays an int; given a string it stores 0.
void CValue::setValue(const CValue& v) {
    switch (type) {
    case TYPE_INT:
        intValue = v.getInt();
        break;
    case TYPE_DOUBLE:
        doubleValue = v.getDouble();
        break;
    case TYPE_STRING:
        stringValue = v.getString();
        break;
    default:
        break;
    }
}

// Digits in a string are not parsed: the string "12" reads as 0, here and in getDouble.
int32_t CValue::getInt() const {
    switch (type) {
    case TYPE_INT:
        return intValue;
    case TYPE_DOUBLE:
        return realToInt(doubleValue);
    default:
        return 0;
    }
}

double CValue::getDouble() const {
    switch (type) {
    case TYPE_INT:
        return intValue;
    case TYPE_DOUBLE:
        return doubleValue;
    default:
        return 0;
    }
}

const std::u16string& CValue::getString() const {
    return type == TYPE_STRING ? stringValue : emptyString();
}

void CValue::convertToInt() {
    if (type == TYPE_DOUBLE) forceInt(realToInt(doubleValue));
}

void CValue::convertToDouble() {
    if (type == TYPE_INT) forceDouble(intValue);
}

// After this call the types still differ only if exactly one side is a string. The methods below
// rely on that.
void CValue::getCompatibleTypes(CValue& v) {
    if (type == TYPE_INT && v.type == TYPE_DOUBLE)
        convertToDouble();
    else if (type == TYPE_DOUBLE && v.type == TYPE_INT)
        v.convertToDouble();
}

// Int 2 plus real 0.5 becomes the real 2.5. Two ints stay an int, and INT_MAX + 1 wraps to
// INT_MIN. A string receiver appends, and a number argument adds nothing to it.
void CValue::add(CValue& v) {
    if (type != v.type) getCompatibleTypes(v);
    switch (type) {
    case TYPE_INT:
        intValue = int32::wrappingAdd(intValue, v.getInt());
        break;
    case TYPE_DOUBLE:
        doubleValue += v.getDouble();
        break;
    case TYPE_STRING:
        stringValue += v.getString();
        break;
    default:
        break;
    }
}

// A string receiver is left as it was; of the arithmetic operations only add has a meaning for
// strings.
void CValue::sub(CValue& v) {
    if (type != v.type) getCompatibleTypes(v);
    switch (type) {
    case TYPE_INT:
        intValue = int32::wrappingSub(intValue, v.getInt());
        break;
    case TYPE_DOUBLE:
        doubleValue -= v.getDouble();
        break;
    default:
        break;
    }
}

void CValue::mul(CValue& v) {
    if (type != v.type) getCompatibleTypes(v);
    switch (type) {
    // Through a 64-bit real, as the event language always has: exact modulo
    // 2^32 below 2^53, wrapped from the rounded product above.
    case TYPE_INT:
        // For example 65536 * 65536 is 2^32 as a real, which wraps to 0.
        intValue = realToInt(static_cast<double>(intValue) * static_cast<double>(v.getInt()));
        break;
    case TYPE_DOUBLE:
        doubleValue *= v.getDouble();
        break;
    default:
        break;
    }
}

void CValue::div(CValue& v) {
    if (type != v.type) getCompatibleTypes(v);
    switch (type) {
    case TYPE_INT: {
        const int32_t b = v.getInt();
        // Zero is tested first because integer division by it is undefined, and -1 because INT_MIN
        // / -1 overflows. A string divisor reads as 0 and so gives 0 too. Other quotients truncate
        // toward zero: -7 / 2 is -3.
        if (b == 0)
            intValue = 0;
        else if (b == -1)
            intValue = int32::wrappingSub(0, intValue); // INT_MIN / -1 wraps to INT_MIN
        else
            intValue /= b;
        break;
    }
    case TYPE_DOUBLE: {
        const double b = v.getDouble();
        // A zero divisor gives 0.0, so no infinity or NaN arises from it.
        doubleValue = b == 0 ? 0.0 : doubleValue / b;
        break;
    }
    default:
        break;
    }
}

void CValue::mod(CValue& v) {
    if (type != v.type) getCompatibleTypes(v);
    switch (type) {
    case TYPE_INT: {
        const int32_t b = v.getInt();
        // INT_MIN % -1 is undefined in C++, and any int modulo -1 is 0 anyway. Otherwise the sign
        // follows the dividend: -7 % 3 is -1.
        intValue = (b == 0 || b == -1) ? 0 : intValue % b;
        break;
    }
    case TYPE_DOUBLE: {
        const double b = v.getDouble();
        doubleValue = b == 0 ? 0.0 : std::fmod(doubleValue, b);
        break;
    }
    default:
        break;
    }
}

void CValue::pow(CValue& v) {
    if (type != v.type) getCompatibleTypes(v);
    switch (type) {
    case TYPE_INT:
        // The receiver changes type here: the int 2 to the power 3 ends as the real 8.0. This also
        // leaves room for negative exponents, such as 2 to the power -1 giving 0.5.
        forceDouble(std::pow(static_cast<double>(intValue), v.getDouble()));
        break;
    case TYPE_DOUBLE:
        doubleValue = std::pow(doubleValue, v.getDouble());
        break;
    default:
        break;
    }
}

void CValue::andLog(CValue& v) {
    if (type != v.type) getCompatibleTypes(v);
    // The result is an int even for reals: 6.9 and 3 give 6 & 3 = 2. An int argument that was just
    // made a real comes back unchanged, since a double holds every 32-bit int exactly.
    if (type == TYPE_INT || type == TYPE_DOUBLE) forceInt(getInt() & v.getInt());
}

void CValue::orLog(CValue& v) {
    if (type != v.type) getCompatibleTypes(v);
    if (type == TYPE_INT || type == TYPE_DOUBLE) forceInt(getInt() | v.getInt());
}

void CValue::xorLog(CValue& v) {
    if (type != v.type) getCompatibleTypes(v);
    if (type == TYPE_INT || type == TYPE_DOUBLE) forceInt(getInt() ^ v.getInt());
}

// Subtracting from 0 with wrapping keeps INT_MIN defined: it negates to itself.
void CValue::negate() {
    if (type == TYPE_INT)
        intValue = int32::wrappingSub(0, intValue);
    else if (type == TYPE_DOUBLE)
        doubleValue = -doubleValue;
}

void CValue::addInt(int32_t i) {
    if (type == TYPE_INT)
        intValue = int32::wrappingAdd(intValue, i);
    else if (type == TYPE_DOUBLE)
        doubleValue += i;
}

void CValue::subInt(int32_t i) {
    if (type == TYPE_INT)
        intValue = int32::wrappingSub(intValue, i);
    else if (type == TYPE_DOUBLE)
        doubleValue -= i;
}

// An int receiver becomes a real even when d is whole: int 1 plus 2.0 is the real 3.0.
void CValue::addDouble(double d) {
    if (type == TYPE_STRING) return;
    convertToDouble();
    doubleValue += d;
}

void CValue::subDouble(double d) {
    if (type == TYPE_STRING) return;
    convertToDouble();
    doubleValue -= d;
}

namespace {

// Two values of one type compare as that type; anything else is false.
template <typename Op> bool compareValues(CValue& a, CValue& b, Op op) {
    // Comparing can change an operand: an int that meets a real stays a real afterwards.
    if (a.type != b.type) a.getCompatibleTypes(b);
    // This holds for every operator, so a string and a number are neither equal nor different.
    if (a.type != b.type) return false;
    switch (a.type) {
    case CValue::TYPE_INT:
        return op(a.intValue, b.intValue);
    case CValue::TYPE_DOUBLE:
        return op(a.doubleValue, b.doubleValue);
    case CValue::TYPE_STRING:
        return op(a.stringValue, b.stringValue); // by 16-bit code units
    default:
        return false;
    }
}

// An int against an int, anything else as reals; a string is never compared.
template <typename Op> bool compareInt(const CValue& a, int32_t i, Op op) {
    // With an int on both sides no conversion is needed; a real is compared unrounded, so 3.5 is
    // greater than the int 3.
    if (a.type == CValue::TYPE_INT) return op(a.intValue, i);
    if (a.type == CValue::TYPE_DOUBLE) return op(a.doubleValue, static_cast<double>(i));
    return false;
}

template <typename Op> bool compareDouble(const CValue& a, double d, Op op) {
    if (a.type == CValue::TYPE_INT) return op(static_cast<double>(a.intValue), d);
    if (a.type == CValue::TYPE_DOUBLE) return op(a.doubleValue, d);
    return false;
}

// Generic lambdas, so one object serves ints, reals and strings alike. With a NaN on either side
// only ne answers true.
constexpr auto eq = [](const auto& x, const auto& y) { return x == y; };
constexpr auto ne = [](const auto& x, const auto& y) { return x != y; };
constexpr auto le = [](const auto& x, const auto& y) { return x <= y; };
constexpr auto lt = [](const auto& x, const auto& y) { return x < y; };
constexpr auto ge = [](const auto& x, const auto& y) { return x >= y; };
constexpr auto gt = [](const auto& x, const auto& y) { return x > y; };

} // namespace

bool CValue::equal(CValue& v) {
    return compareValues(*this, v, eq);
}
bool CValue::notEqual(CValue& v) {
    return compareValues(*this, v, ne);
}
bool CValue::lower(CValue& v) {
    return compareValues(*this, v, le);
}
bool CValue::lowerThan(CValue& v) {
    return compareValues(*this, v, lt);
}
bool CValue::greater(CValue& v) {
    return compareValues(*this, v, ge);
}
bool CValue::greaterThan(CValue& v) {
    return compareValues(*this, v, gt);
}

bool CValue::equalInt(int32_t i) const {
    return compareInt(*this, i, eq);
}
bool CValue::notEqualInt(int32_t i) const {
    return compareInt(*this, i, ne);
}
bool CValue::lowerInt(int32_t i) const {
    return compareInt(*this, i, le);
}
bool CValue::lowerThanInt(int32_t i) const {
    return compareInt(*this, i, lt);
}
bool CValue::greaterInt(int32_t i) const {
    return compareInt(*this, i, ge);
}
bool CValue::greaterThanInt(int32_t i) const {
    return compareInt(*this, i, gt);
}

bool CValue::equalDouble(double d) const {
    return compareDouble(*this, d, eq);
}
bool CValue::notEqualDouble(double d) const {
    return compareDouble(*this, d, ne);
}
bool CValue::lowerDouble(double d) const {
    return compareDouble(*this, d, le);
}
bool CValue::lowerThanDouble(double d) const {
    return compareDouble(*this, d, lt);
}
bool CValue::greaterDouble(double d) const {
    return compareDouble(*this, d, ge);
}
bool CValue::greaterThanDouble(double d) const {
    return compareDouble(*this, d, gt);
}
