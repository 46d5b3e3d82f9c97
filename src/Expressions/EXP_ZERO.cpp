/*
 * Overwrites the current result with the int 0.
 */
#include "Expressions/EXP_ZERO.h"

#include "Expressions/CExpressionEvaluator.h"
#include "RunLoop/CRun.h"

void EXP_ZERO::evaluate(CRun* rhPtr) {
    rhPtr->evaluator->getCurrentResult().forceInt(0);
}
