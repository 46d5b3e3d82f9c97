#include "Expressions/EXP_ZERO.h"

#include "RunLoop/CRun.h"

void EXP_ZERO::evaluate(CRun* rhPtr) {
    rhPtr->getCurrentResult().forceInt(0);
}
