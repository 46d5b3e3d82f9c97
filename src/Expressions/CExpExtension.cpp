#include "Expressions/CExpExtension.h"

#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "RunLoop/CRun.h"

int CExpExtension::extensionNumber() const {
    return codes::number(code) - CEventProgram::EVENTS_EXTBASE;
}

void CExpExtension::evaluate(CRun* rhPtr) {
    // The object is asked for even though no extension kind answers yet:
    // asking fixes the action cursor's walk for the rest of the pass.
    if (rhPtr->rhEvtProg) rhPtr->rhEvtProg->get_ExpressionObjects(oiList);
    rhPtr->getCurrentResult().forceInt(0);
}
