/*
 * Makes the current result a string, whatever type it held before.
 */
#include "Expressions/EXP_EMPTY.h"

#include "Expressions/CExpressionEvaluator.h"
#include "RunLoop/CRun.h"

void EXP_EMPTY::evaluate(CRun* rhPtr) {
    rhPtr->evaluator->getCurrentResult().forceString(u"");
}
