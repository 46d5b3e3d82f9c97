// The alterable values and strings of an object (field rov), with its 32
// value flags. Slots stay empty until first read; reading or writing past
// the end of a list grows it up to the slot.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Expressions/CValue.h"
#include "Objects/RecordPool.h"

class CCreateObjectInfo;
class CObject;
class CObjectCommon;

class CRVal : public PooledRecord {
public:
    static constexpr int VALUES_NUMBEROF_ALTERABLE = 26;
    static constexpr int STRINGS_NUMBEROF_ALTERABLE = 10;

    // Empty slots, then the definition's start values and strings.
    void init(CObject* object, const CObjectCommon* common, const CCreateObjectInfo* cob);
    void kill(bool fast);

    // The live value; an empty slot first becomes an integer 0. index >= 0.
    CValue& getValue(int index);
    // The text; an empty slot first becomes "". index >= 0.
    const std::u16string& getString(int index);
    void setString(int index, std::u16string_view text);
    // Raises the number of usable values to n (the list grows to hold them)
    // and answers true; false, and nothing changes, when n does not exceed
    // that number.
    // The most values a raise may reach.
    static constexpr int VALUES_MAX_EXTENDED = 65536;
    bool extendValues(int n);

    // In the records' memory: an object's lists lie with its records.
    std::vector<std::optional<CValue>, PoolAllocator<std::optional<CValue>>> rvValues;
    std::vector<std::optional<std::u16string>, PoolAllocator<std::optional<std::u16string>>> rvStrings;
    int rvNumberOfValues = VALUES_NUMBEROF_ALTERABLE;
    int rvValueFlags = 0;

private:
    // Answered for indices outside every list.
    CValue scratchValue_;
};
