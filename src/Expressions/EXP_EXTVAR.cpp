/*
 * Copies the alterable value with the token's fixed number, type included, from the object found
 * through oiList into the current result.
 */
#include "Expressions/EXP_EXTVAR.h"

#include "Events/CEventProgram.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void EXP_EXTVAR::loadMore(CFile& file, size_t end) {
    records::need(file, end, 2, "alterable value token");
    number = file.readAShort();
}

void EXP_EXTVAR::evaluate(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg ? rhPtr->rhEvtProg->get_ExpressionObjects(oiList) : nullptr;
    // An object without rov counts as no object, and the result is then the int 0.
    if (object == nullptr || !object->rov) {
        rhPtr->evaluator->getCurrentResult().forceInt(0);
        return;
    }
    rhPtr->evaluator->getCurrentResult().forceValue(object->rov->getValue(number));
}
