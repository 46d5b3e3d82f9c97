// The tagged value of the event language: a 32-bit wrapping int, a real or
// a 16-bit string. Values are passed by reference and changed in place;
// an owner whose value must stay put hands out a copy.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

class CValue {
public:
    static constexpr int TYPE_INT = 0;
    static constexpr int TYPE_DOUBLE = 1;
    static constexpr int TYPE_STRING = 2;

    explicit CValue(int32_t v = 0) : intValue(v) {}

    // Only the new type's field is written; the others keep old contents.
    void forceInt(int32_t i);
    void forceDouble(double d);
    void forceString(std::u16string_view s);
    void forceValue(const CValue& v);
    // Keeps this value's type and reads v as that type.
    void setValue(const CValue& v);

    int getType() const { return type; }
    int32_t getInt() const;
    double getDouble() const;
    // "" for a number.
    const std::u16string& getString() const;

    void convertToInt();
    void convertToDouble();
    // Int with real: the int side becomes a real. When this is the real, the
    // argument itself is converted and stays a real afterwards.
    void getCompatibleTypes(CValue& v);

    void add(CValue& v);
    void sub(CValue& v);
    void mul(CValue& v);
    void div(CValue& v);
    void mod(CValue& v);
    void pow(CValue& v);
    void andLog(CValue& v);
    void orLog(CValue& v);
    void xorLog(CValue& v);

    void negate();
    void addInt(int32_t i);
    void subInt(int32_t i);
    void addDouble(double d);
    void subDouble(double d);

    // lower / greater include equality; lowerThan / greaterThan do not.
    bool equal(CValue& v);
    bool notEqual(CValue& v);
    bool lower(CValue& v);
    bool lowerThan(CValue& v);
    bool greater(CValue& v);
    bool greaterThan(CValue& v);

    bool equalInt(int32_t i) const;
    bool notEqualInt(int32_t i) const;
    bool lowerInt(int32_t i) const;
    bool lowerThanInt(int32_t i) const;
    bool greaterInt(int32_t i) const;
    bool greaterThanInt(int32_t i) const;

    bool equalDouble(double d) const;
    bool notEqualDouble(double d) const;
    bool lowerDouble(double d) const;
    bool lowerThanDouble(double d) const;
    bool greaterDouble(double d) const;
    bool greaterThanDouble(double d) const;

    // A real truncated toward zero and wrapped into 32 bits; NaN and the
    // infinities give 0.
    static int32_t realToInt(double d);

    int type = TYPE_INT;
    int32_t intValue;
    double doubleValue = std::numeric_limits<double>::quiet_NaN();
    std::u16string stringValue;
};
