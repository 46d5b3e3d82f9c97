// Sets, adds to or subtracts from the value of each counter (OBJ_COUNTER
// actions 80, 81 and 82) by expression parameter 0 of any type: a real
// operand makes an int counter real; the result is clamped to the counter's
// bounds, and the counter is redrawn only when its value changes.
#pragma once

#include "Actions/CAct.h"
#include "Events/CEventProgram.h"
#include "Expressions/CExpressionEvaluator.h"
#include "OI/COI.h"
#include "Objects/CCounter.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"
#include "Expressions/CValue.h"

namespace cvalue {
enum Operation { SET, ADD, SUB };
} // namespace cvalue

template <cvalue::Operation OP> class ACT_CVALUE : public CAct {
public:
    void execute(CRun* rhPtr) override {
        CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this);
        auto* counter = object != nullptr && object->hoType == COI::OBJ_COUNTER ? dynamic_cast<CCounter*>(object)
                                                                                : nullptr;
        if (counter == nullptr) return;
        CValue v = rhPtr->evaluator->get_EventExpressionAny(paramvalue::expression(*this, 0));
        if constexpr (OP == cvalue::SET) {
            counter->cpt_ToFloat(v);
            counter->cpt_Change(v);
        }
        if constexpr (OP == cvalue::ADD) counter->cpt_Add(v);
        if constexpr (OP == cvalue::SUB) counter->cpt_Sub(v);
    }
    bool specialise() override { return paramvalue::expression(*this, 0) != nullptr; }
};

using ACT_CSETVALUE = ACT_CVALUE<cvalue::SET>;
using ACT_CADDVALUE = ACT_CVALUE<cvalue::ADD>;
using ACT_CSUBVALUE = ACT_CVALUE<cvalue::SUB>;
