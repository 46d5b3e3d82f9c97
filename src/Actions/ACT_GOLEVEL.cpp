/*
 * Turns the action's first parameter into a frame request, left in rhQuit and rhQuitParam for the
 * run loop. A parameter that yields no usable frame leaves both fields as they were.
 */
#include "Actions/ACT_GOLEVEL.h"

#include "Application/CRunApp.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Params/CParamExpression.h"
#include "Params/PARAM_SHORT.h"
#include "RunLoop/CRun.h"

void ACT_GOLEVEL::execute(CRun* rhPtr) {
    if (evtParams.empty() || !evtParams[0]) return;
    CParam* param = evtParams[0].get();
    if (param->code == PARAM_FRAME) {
        const auto* handle = dynamic_cast<const PARAM_SHORT*>(param);
        if (handle == nullptr || rhPtr->rhApp->HCellToNCell(handle->value) == -1) return;
        rhPtr->rhQuit = CRun::LOOPEXIT_GOTOLEVEL;
        rhPtr->rhQuitParam = handle->value;
        return;
    }
    auto* expression = dynamic_cast<CParamExpression*>(param);
    if (expression == nullptr) return;
    const int32_t number = rhPtr->evaluator->get_EventExpressionInt(expression);
    if (number < 1 || number > MAX_FRAMES) return;
    int index = number - 1;
    // An application that numbers its frames from 0 takes the number itself.
    if (rhPtr->rhApp->bShiftFrameNumber) ++index;
    rhPtr->rhQuit = CRun::LOOPEXIT_GOTOLEVEL;
    // Bit 15 marks a frame index as opposed to a handle. Number 3 gives 0x8002, or 0x8003 with the
    // shift flag; MAX_FRAMES keeps the index below that bit.
    rhPtr->rhQuitParam = index | 0x8000;
}
