// Sets, adds to or subtracts from an alterable value of each object by a
// constant (actions 31, 32 and 33 of any kind; the class by the constant's
// kind). The maker takes the value number and the constant out of the
// parameters at load time. A number beyond the object's values first
// extends them to the number + 10; an object without alterable values does
// not change.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Actions/CAct.h"
#include "Events/CEventProgram.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "Expressions/CValue.h"

namespace extvar {
enum Operation { SET, ADD, SUB };
} // namespace extvar

template <class T, extvar::Operation OP> class ACT_EXTVAR : public CAct {
public:
    void execute(CRun* rhPtr) override {
        CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this);
        if (object == nullptr || !object->rov) return;
        if (num >= object->rov->rvNumberOfValues && !object->rov->extendValues(num + 10)) return;
        CValue& v = object->rov->getValue(num);
        if constexpr (std::is_same_v<T, int32_t>) {
            if constexpr (OP == extvar::SET) v.forceInt(value);
            if constexpr (OP == extvar::ADD) v.addInt(value);
            if constexpr (OP == extvar::SUB) v.subInt(value);
        } else {
            if constexpr (OP == extvar::SET) v.forceDouble(value);
            if constexpr (OP == extvar::ADD) v.addDouble(value);
            if constexpr (OP == extvar::SUB) v.subDouble(value);
        }
    }

    int num = 0;
    T value{};
};

using ACT_EXTSETVARINT = ACT_EXTVAR<int32_t, extvar::SET>;
using ACT_EXTADDVARINT = ACT_EXTVAR<int32_t, extvar::ADD>;
using ACT_EXTSUBVARINT = ACT_EXTVAR<int32_t, extvar::SUB>;
using ACT_EXTSETVARDBL = ACT_EXTVAR<double, extvar::SET>;
using ACT_EXTADDVARDBL = ACT_EXTVAR<double, extvar::ADD>;
using ACT_EXTSUBVARDBL = ACT_EXTVAR<double, extvar::SUB>;
