/*
 * Tests counters against an expression by walking the selection itself instead of through
 * evaExpObject, which would evaluate the expression as an int. Here both operands are CValue
 * objects handed to compareTo. eva1 ignores the raising object and works on the selection as eva2
 * does.
 */
#include "Conditions/CND_CCOUNTER.h"

#include "Events/CEventProgram.h"
#include "Expressions/CExpressionEvaluator.h"
#include "OI/COI.h"
#include "Objects/CCounter.h"
#include "Params/CParamExpression.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"

bool CND_CCOUNTER::eva1(CRun* rhPtr, CObject*) {
    return eva2(rhPtr);
}

bool CND_CCOUNTER::eva2(CRun* rhPtr) {
    CEventProgram& prog = *rhPtr->rhEvtProg;
    CParamExpression* expression = paramvalue::expression(*this, 0);
    CObject* object = prog.evt_FirstObject(evtOiList);
    int n = prog.evtNSelectedObjects;
    for (; object != nullptr; object = prog.evt_NextObject()) {
        // An object of another kind under a counter's handle holds no value.
        auto* counter =
            object->hoType == COI::OBJ_COUNTER ? dynamic_cast<CCounter*>(object) : nullptr;
        if (counter != nullptr) {
            CValue value = counter->cpt_GetValue();
            CValue other = rhPtr->evaluator->get_EventExpressionAny(expression);
            if (CExpressionEvaluator::compareTo(value, other, expression->comparaison)) continue;
        }
        --n;
        prog.evt_DeleteCurrentObject();
    }
    return n != 0;
}

// eva2 uses the expression without a null check, so a record lacking one must be refused here.
bool CND_CCOUNTER::specialise() {
    return paramvalue::expression(*this, 0) != nullptr;
}
