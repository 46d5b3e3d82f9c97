#include "Values/CRVal.h"

#include "OI/CDefStrings.h"
#include "OI/CDefValues.h"
#include "OI/CObjectCommon.h"

void CRVal::init(CObject* /*object*/, const CObjectCommon* common, const CCreateObjectInfo* /*cob*/) {
    rvNumberOfValues = VALUES_NUMBEROF_ALTERABLE;
    rvValueFlags = 0;
    rvValues.assign(VALUES_NUMBEROF_ALTERABLE, std::nullopt);
    rvStrings.assign(STRINGS_NUMBEROF_ALTERABLE, std::nullopt);
    if (common == nullptr) return;

    // A definition may start with more values than are usable at first;
    // they stay in the list, and extendValues makes them usable.
    if (const CDefValues* values = common->ocValues.get()) {
        if (values->values.size() > rvValues.size()) rvValues.resize(values->values.size());
        for (size_t i = 0; i < values->values.size(); ++i)
            rvValues[i] = CValue(values->values[i]);
    }
    if (const CDefStrings* strings = common->ocStrings.get()) {
        if (strings->strings.size() > rvStrings.size()) rvStrings.resize(strings->strings.size());
        for (size_t i = 0; i < strings->strings.size(); ++i)
            rvStrings[i] = strings->strings[i];
    }
}

void CRVal::kill(bool /*fast*/) {
    for (size_t i = 0; i < rvValues.size() && i < static_cast<size_t>(rvNumberOfValues); ++i)
        rvValues[i].reset();
    for (size_t i = 0; i < rvStrings.size() && i < STRINGS_NUMBEROF_ALTERABLE; ++i)
        rvStrings[i].reset();
}

CValue& CRVal::getValue(int index) {
    // An index no list could hold answers a scratch 0 instead of growing.
    if (index < 0 || index >= VALUES_MAX_EXTENDED) {
        scratchValue_.forceInt(0);
        return scratchValue_;
    }
    const size_t i = static_cast<size_t>(index);
    if (i >= rvValues.size()) rvValues.resize(i + 1);
    if (!rvValues[i]) rvValues[i] = CValue(0);
    return *rvValues[i];
}

const std::u16string& CRVal::getString(int index) {
    static const std::u16string empty;
    if (index < 0 || index >= VALUES_MAX_EXTENDED) return empty;
    const size_t i = static_cast<size_t>(index);
    if (i >= rvStrings.size()) rvStrings.resize(i + 1);
    if (!rvStrings[i]) rvStrings[i] = std::u16string();
    return *rvStrings[i];
}

void CRVal::setString(int index, std::u16string_view text) {
    if (index < 0 || index >= VALUES_MAX_EXTENDED) return;
    const size_t i = static_cast<size_t>(index);
    if (i >= rvStrings.size()) rvStrings.resize(i + 1);
    rvStrings[i] = std::u16string(text);
}

// Measured against the usable count, not the list's length: a list that a
// definition's start values or a read made longer must not make the raise
// fail, or the write that asked for it would be lost.
bool CRVal::extendValues(int n) {
    // Indices come from expressions: a bound keeps one write from asking for
    // gigabytes.
    if (n <= rvNumberOfValues || n > VALUES_MAX_EXTENDED) return false;
    if (rvValues.size() < static_cast<size_t>(n)) rvValues.resize(static_cast<size_t>(n));
    rvNumberOfValues = n;
    return true;
}
