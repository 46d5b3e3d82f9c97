#include "Expressions/EXP_EMPTY.h"

#include "RunLoop/CRun.h"

void EXP_EMPTY::evaluate(CRun* rhPtr) {
    rhPtr->getCurrentResult().forceString(u"");
}
