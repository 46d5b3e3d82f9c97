#include "Expressions/EXP_EXTVARSTRINGBYINDEX.h"

#include "Events/CEventProgram.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

void EXP_EXTVARSTRINGBYINDEX::evaluate(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg ? rhPtr->rhEvtProg->get_ExpressionObjects(oiList) : nullptr;
    rhPtr->rh4CurToken++;
    const int index = rhPtr->get_ExpressionInt();
    if (object == nullptr || !object->rov || index < 0 || index >= CRVal::STRINGS_NUMBEROF_ALTERABLE) {
        rhPtr->getCurrentResult().forceString(u"");
        return;
    }
    rhPtr->getCurrentResult().forceString(object->rov->getString(index));
}
