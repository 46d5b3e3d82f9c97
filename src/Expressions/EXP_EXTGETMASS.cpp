#include "Expressions/EXP_EXTGETMASS.h"

#include "RunLoop/CRun.h"

void EXP_EXTGETMASS::evaluate(CRun* rhPtr) {
    // Nothing starts a physics object, so no movement can answer.
    rhPtr->getCurrentResult().forceDouble(0.0);
}
