#include "Actions/ACT_EXTSETTEXTCOLOR.h"

#include "Events/CEventProgram.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Params/PARAM_COLOUR.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"
#include "Services/CServices.h"

// Brings both parameter forms to one colour order before setting it. An expression's value has its
// red and blue swapped, so 0x000000FF becomes 0x00FF0000, while a colour parameter is used as
// stored.
void ACT_EXTSETTEXTCOLOR::execute(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this);
    if (object == nullptr) return;
    int colour;
    if (evtParams[0]->code == CParam::PARAM_EXPRESSIONNUM)
        colour =
            CServices::swapRGB(rhPtr->evaluator->get_EventExpressionInt(paramvalue::expression(*this, 0)));
    else
        colour = static_cast<const PARAM_COLOUR&>(*evtParams[0]).color;
    CRun::setObjectTextColor(object, colour);
}

// The code picks the form in the same way as execute, so the unchecked cast there meets a real
// PARAM_COLOUR.
bool ACT_EXTSETTEXTCOLOR::specialise() {
    const CParam* p = paramvalue::at(*this, 0);
    if (p == nullptr) return false;
    if (p->code == CParam::PARAM_EXPRESSIONNUM) return paramvalue::expression(*this, 0) != nullptr;
    return dynamic_cast<const PARAM_COLOUR*>(p) != nullptr;
}
